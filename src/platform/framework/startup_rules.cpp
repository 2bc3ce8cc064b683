/*
 * Derives the startup values AfxWinMain needs from raw strings. CutCommandLineTail drops the
 * program's own name from a command line and returns the arguments. DeriveAppNames splits the
 * module path into the executable, title, profile and help-file names. On POSIX it places the help
 * file by joining the executable's folder with a relative data folder, whose ".." steps
 * JoinPosixFolder resolves.
 */
#include "platform/framework/startup_rules.h"

#include "platform/path_split.h"

namespace {

// `folder` (a POSIX path) joined with `relative`, whose ".." components each leave one folder,
// never above the root.
std::string JoinPosixFolder(std::string folder, const std::string& relative) {
    std::size_t at = 0;
    // `<=` keeps the last part, after the final '/', in the loop; `at` moving past the size ends
    // it.
    while (at <= relative.size()) {
        std::size_t end = relative.find('/', at);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(at, end - at);
        if (part == "..") {
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            const std::size_t slash = folder.rfind('/');
            folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
        } else if (!part.empty() && part != ".") {
            if (folder.empty() || folder.back() != '/') folder += '/';
            folder += part;
        }
        at = end + 1;
    }
    return folder;
}

}  // namespace

std::string CutCommandLineTail(const std::string& commandLine, IsLeadByteFn isLead) {
    // Anything after an embedded NUL is ignored.
    const std::string line = commandLine.substr(0, commandLine.find('\0'));
    const auto byteAt = [&line](std::size_t i) { return static_cast<unsigned char>(line[i]); };

    std::size_t i = 0;
    // A quoted name runs to the closing quote and may hold blanks. It is walked with NextCharacter
    // and isLead, a character at a time.
    if (!line.empty() && line[0] == '"') {
        i = 1;
        while (i < line.size() && line[i] != '"') i = NextCharacter(line, i, isLead);
        if (i < line.size()) ++i;  // the closing quote
    } else {
        while (i < line.size() && byteAt(i) > 0x20) ++i;
    }
    while (i < line.size() && byteAt(i) >= 0x01 && byteAt(i) <= 0x20) ++i;
    return line.substr(i);
}

AppNames DeriveAppNames(const std::string& modulePath, PathStyle style, IsLeadByteFn isLead,
                        const std::string& dataFolder) {
    const PathParts parts = SplitPath(modulePath, style, isLead);
    AppNames names;
    names.exeName = parts.name;
    names.appName = parts.name;
    // A module named "KORVLINK" gets "KORVLINK.INI".
    names.profileName = parts.name + ".INI";
    if (style == PathStyle::kWindows) {
        names.helpFilePath = parts.drive + parts.directory + parts.name + kHelpFileExtension;
    } else {
        // <prefix>/bin/korvlink -> <prefix>/share/korvlink/korvlink.HLP
        std::string folder = JoinPosixFolder(parts.directory, dataFolder);
        // An empty folder becomes "/", so the help path is never relative.
        if (folder.empty() || folder.back() != '/') folder += '/';
        names.helpFilePath = folder + parts.name + kHelpFileExtension;
    }
    return names;
}
