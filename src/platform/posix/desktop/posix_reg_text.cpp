#include "platform/posix/desktop/posix_reg_text.h"

#include <algorithm>
#include <vector>

#include "platform/common/ini_text.h"

std::string RegStringLiteral(std::string_view data) {
    data = data.substr(0, data.find('\0'));
    std::string literal = "\"";
    for (const char c : data) {
        if (c == '\\' || c == '"') literal += '\\';
        literal += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return literal + '"';
}

namespace {

// The line break `line` ends with, or `otherwise` for a last line without one.
std::string OwnBreak(std::string_view file, const IniLine& line, const std::string& otherwise) {
    const std::string_view own = file.substr(line.contentEnd, line.end - line.contentEnd);
    return own.empty() ? otherwise : std::string(own);
}

}  // namespace

std::string WithRegDefaultValue(std::string_view file, std::string_view keyName, std::string_view data) {
    const std::string value = RegStringLiteral(data);
    const std::string lineBreak(LineBreakOf(file));
    const std::string keyLine = "[" + std::string(keyName) + "]" + lineBreak;
    const std::string valueLine = "@=" + value + lineBreak;
    if (file.empty()) return kRegFileHeader + lineBreak + lineBreak + keyLine + valueLine;

    const std::vector<IniLine> lines = ParseIniLines(file);
    std::string result(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != IniLine::Kind::kSection || !IniNamesEqual(lines[i].name, keyName)) continue;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].kind != IniLine::Kind::kSection; ++j) {
            const IniLine& line = lines[j];
            if (line.kind != IniLine::Kind::kKey || line.name != "@") continue;
            const std::string_view old = TrimIniSpace(
                file.substr(line.valueBegin, line.contentEnd - line.valueBegin));
            if (old != value) result.replace(line.valueBegin, line.contentEnd - line.valueBegin, value);
            return result;
        }
        // A key line that ends the file without a line break gets one first. The new line ends
        // as the key line does: in a file of mixed breaks the file's own could be a lone CR, which
        // would read as one CR LF with the LF of an empty line after it, and that line would go.
        const std::string ownBreak = OwnBreak(file, lines[i], lineBreak);
        const bool unterminated = lines[i].contentEnd == lines[i].end;
        return result.insert(lines[i].end, (unterminated ? lineBreak : "") + "@=" + value + ownBreak);
    }

    // Keys are separated by a blank line, as the registry editor writes them; it ends as the last
    // line does, or an LF after a lone CR would make one CR LF of them.
    std::string tail;
    if (!lines.empty() && lines.back().contentEnd == lines.back().end) tail += lineBreak;
    if (!lines.empty() && !lines.back().blank) tail += OwnBreak(file, lines.back(), lineBreak);
    return result + tail + keyLine + valueLine;
}

std::string WithoutRegDefaultValue(std::string_view file, std::string_view keyName) {
    const std::vector<IniLine> lines = ParseIniLines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != IniLine::Kind::kSection || !IniNamesEqual(lines[i].name, keyName)) continue;
        std::size_t value = lines.size();
        bool others = false;
        std::size_t next = i + 1;
        for (; next < lines.size() && lines[next].kind != IniLine::Kind::kSection; ++next) {
            const IniLine& line = lines[next];
            if (value == lines.size() && line.kind == IniLine::Kind::kKey && line.name == "@") {
                value = next;
            } else if (!line.blank) {
                others = true;
            }
        }
        if (value == lines.size()) return std::string(file);

        std::string result(file);
        if (others) return result.erase(lines[value].begin, lines[value].end - lines[value].begin);
        // The key goes whole: from the blank lines before it to the next key (or the end).
        std::size_t from = i;
        while (from > 0 && lines[from - 1].blank) --from;
        const std::size_t begin = lines[from].begin;
        const std::size_t end = next < lines.size() ? lines[next].begin : file.size();
        // A key that followed others is set apart from the next one again.
        const bool keepSeparator = from > 0 && next < lines.size() && from < i;
        const std::size_t keptEnd = keepSeparator ? lines[from].end : begin;
        result.erase(keptEnd, end - keptEnd);

        const std::vector<IniLine> left = ParseIniLines(result);
        const bool onlyHeader = std::all_of(left.begin(), left.end(), [&](const IniLine& line) {
            return line.blank || TrimIniSpace(result.substr(line.begin, line.contentEnd - line.begin)) == kRegFileHeader;
        });
        return onlyHeader ? std::string() : result;
    }
    return std::string(file);
}
