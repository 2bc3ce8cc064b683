/*
 * Turns the command-line tail into a document path and pairs it with a companion path that differs
 * only by a leading '%' on the file name.
 */
#include "launcher/document_names.h"

#include "platform/common/ascii_case.h"
#include "platform/path_split.h"

std::string DocumentFromTail(const std::string& tail) {
    // Leading quotes and blanks go, then one trailing quote: "C:\a b.txt" in quotes becomes C:\a
    // b.txt, but a tail ending in a blank keeps its quote.
    const std::size_t start = tail.find_first_not_of("\" ");
    std::string document = start == std::string::npos ? std::string() : tail.substr(start);
    if (!document.empty() && document.back() == '"') document.pop_back();
    return document;
}

std::string LowerCaseAscii(const std::string& path, IsLeadByteFn isLead) {
    std::string lowered = path;
    // The index advances through NextCharacter with isLead, and only the positions it lands on are
    // lowered; bytes it steps over stay as they are.
    for (std::size_t i = 0; i < lowered.size(); i = NextCharacter(lowered, i, isLead)) {
        lowered[i] = AsciiLower(lowered[i]);
    }
    return lowered;
}

DocumentPaths ComposeDocumentPaths(const std::string& document, PathStyle style, IsLeadByteFn isLead) {
    const PathParts parts = SplitPath(document, style, isLead);
    const std::string folder = parts.drive + parts.directory;
    DocumentPaths paths;
    paths.document = document;
    // A name starting with '%' makes the document the companion: dir\%notes.txt gives data
    // dir\notes.txt, otherwise the companion is dir\%notes.txt.
    if (!parts.name.empty() && parts.name[0] == '%') {
        paths.data = folder + parts.name.substr(1) + parts.extension;
        paths.companion = document;
    } else {
        paths.data = document;
        paths.companion = folder + "%" + parts.name + parts.extension;
    }
    return paths;
}
