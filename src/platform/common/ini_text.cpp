#include "platform/common/ini_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsIniSpace(char c) {
    // The C locale's white space, and ^Z, which old editors left at the end of a file.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1A';
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::size_t ByteOrderMarkSize(std::string_view file) {
    return file.substr(0, kUtf8Bom.size()) == kUtf8Bom ? kUtf8Bom.size() : 0;
}

// The first `c` in [from, to), or `to`. memchr, not a loop: most of a large file is skipped so.
std::size_t FindByte(std::string_view text, char c, std::size_t from, std::size_t to) {
    const void* found = std::memchr(text.data() + from, c, to - from);
    return found == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// Whether the file's last line lacks a line break, so that lines added after it need one first.
bool EndsWithoutLineBreak(std::string_view file) {
    return file.size() > ByteOrderMarkSize(file) && file.back() != '\r' && file.back() != '\n';
}

}  // namespace

IniScanner::IniScanner(std::string_view file) : m_file(file) {
    m_end = ByteOrderMarkSize(file);
    m_nextLf = FindByte(file, '\n', m_end, file.size());
    m_nextCr = FindByte(file, '\r', m_end, file.size());
}

bool IniScanner::Next() {
    // Locals, not members: a line costs a few dozen instructions, and a 1 MiB file has tens of
    // thousands of them.
    const char* const data = m_file.data();
    const std::size_t size = m_file.size();
    const std::size_t begin = m_end;
    if (begin >= size) return false;
    if (m_nextLf < begin) m_nextLf = FindByte(m_file, '\n', begin, size);
    if (m_nextCr < begin) m_nextCr = FindByte(m_file, '\r', begin, size);
    const std::size_t contentEnd = std::min(m_nextLf, m_nextCr);
    std::size_t end = contentEnd;
    if (end < size) {
        ++end;
        if (data[contentEnd] == '\r' && end < size && data[end] == '\n') ++end;
    }
    std::size_t first = begin;
    while (first < contentEnd && IsIniSpace(data[first])) ++first;
    m_begin = begin;
    m_contentEnd = contentEnd;
    m_end = end;
    m_first = first;
    return true;
}

std::size_t IniScanner::TextEnd(std::size_t from) const { return FindByte(m_file, '\0', from, m_contentEnd); }

std::optional<std::string_view> IniScanner::NameInBrackets() const {
    const std::string_view inside = m_file.substr(m_first + 1, TextEnd(m_first) - m_first - 1);
    const std::size_t close = inside.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return TrimIniSpace(inside.substr(0, close));
}

std::optional<IniScanner::KeyText> IniScanner::Key() const {
    const std::size_t textEnd = TextEnd(m_begin);
    const std::size_t equals = FindByte(m_file, '=', m_begin, textEnd);
    if (equals == textEnd) return std::nullopt;
    return KeyText{TrimIniSpace(m_file.substr(m_begin, equals - m_begin)), equals + 1,
                   Unquoted(TrimIniSpace(m_file.substr(equals + 1, textEnd - equals - 1)))};
}

bool IniScanner::HoldsKeyFrom(std::string_view key) const {
    // The name runs from the first byte that is not white space to the '=', less the white
    // space before it; a NUL ends the line's text, and matches nothing here.
    std::size_t at = m_first;
    for (const char c : key) {
        if (at == m_contentEnd || AsciiLower(m_file[at]) != AsciiLower(c)) return false;
        ++at;
    }
    while (at < m_contentEnd && IsIniSpace(m_file[at])) ++at;
    return at < m_contentEnd && m_file[at] == '=';
}

IniKeySpot FindIniKey(std::string_view file, std::string_view section, std::string_view key) {
    IniKeySpot spot;
    section = TrimIniSpace(section);
    key = TrimIniSpace(key);
    // No key line's name holds '=' or NUL: a key that does is never found, and never compared.
    const bool keyCanMatch = key.find_first_of(std::string_view("=\0", 2)) == std::string_view::npos;
    IniScanner line(file);
    while (!spot.sectionFound && line.Next()) {
        const std::optional<std::string_view> name = line.SectionName();
        spot.sectionFound = name && EqualIgnoringAsciiCase(*name, section);
    }
    if (!spot.sectionFound) return spot;
    spot.insertAt = line.End();
    spot.insertBreak = line.LineBreak();
    // Its keys run to the next section line of any name, "[]" included.
    while (line.Next() && !line.SectionName()) {
        if (keyCanMatch && line.HoldsKey(key)) {
            const std::optional<IniScanner::KeyText> found = line.Key();
            spot.keyFound = true;
            spot.valueBegin = found->valueBegin;
            spot.valueEnd = line.ContentEnd();
            spot.value = found->value;
            return spot;
        }
        if (!line.IsBlank()) {
            spot.insertAt = line.End();
            spot.insertBreak = line.LineBreak();
        }
    }
    return spot;
}

std::vector<IniLine> ParseIniLines(std::string_view file) {
    std::vector<IniLine> lines;
    IniScanner scanner(file);
    while (scanner.Next()) {
        IniLine line;
        line.begin = scanner.Begin();
        line.contentEnd = scanner.ContentEnd();
        line.end = scanner.End();
        line.blank = scanner.IsBlank();
        if (const std::optional<std::string_view> section = scanner.SectionName()) {
            line.kind = IniLine::Kind::kSection;
            line.name = std::string(*section);
        } else if (const std::optional<IniScanner::KeyText> key = scanner.Key()) {
            line.kind = IniLine::Kind::kKey;
            line.valueBegin = key->valueBegin;
            line.name = std::string(key->name);
            line.value = std::string(key->value);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string_view LineBreakOf(std::string_view file) {
    const std::size_t at = std::min(FindByte(file, '\r', 0, file.size()), FindByte(file, '\n', 0, file.size()));
    if (at == file.size()) return "\n";
    if (file[at] == '\r') return (at + 1 < file.size() && file[at + 1] == '\n') ? "\r\n" : "\r";
    return "\n";
}

std::string_view TrimIniSpace(std::string_view text) {
    while (!text.empty() && IsIniSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsIniSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IniNamesEqual(std::string_view a, std::string_view b) {
    return EqualIgnoringAsciiCase(TrimIniSpace(a), TrimIniSpace(b));
}

std::optional<std::string> FindIniValue(std::string_view file, std::string_view section,
                                        std::string_view key) {
    // A section line "[]" ends the section before it, but no read reaches its keys.
    if (TrimIniSpace(section).empty()) return std::nullopt;
    const IniKeySpot spot = FindIniKey(file, section, key);
    if (!spot.keyFound) return std::nullopt;
    return std::string(spot.value);
}

std::string ReadProfileValue(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
    const std::optional<std::string> value = FindIniValue(file, section, key);
    return value ? ProfileStoredValue(*value) : ProfileDefaultValue(defaultValue);
}

std::string ProfileStoredValue(std::string_view value) { return std::string(value.substr(0, kProfileValueLimit)); }

std::string ProfileDefaultValue(std::string_view defaultValue) {
    // Windows drops the default's trailing blanks (blanks only, not tabs or line breaks) and
    // keeps its leading ones; a default of blanks alone keeps one.
    while (defaultValue.size() > 1 && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
    return ProfileStoredValue(defaultValue);
}

std::string OneLineIniValue(std::string_view value) {
    std::string line(value.substr(0, value.find('\0')));
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

std::string IniValueToWrite(std::string_view value) {
    std::string line = OneLineIniValue(value);
    const std::string_view trimmed = TrimIniSpace(line);
    if (Unquoted(trimmed).size() == trimmed.size()) return line;
    const char quote = trimmed.front();
    return quote + std::string(trimmed) + quote;
}

bool IsWritableIniName(std::string_view section, std::string_view key) {
    const auto hasBreak = [](std::string_view s) {
        return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    const std::string_view trimmedKey = TrimIniSpace(key);
    return !TrimIniSpace(section).empty() && !trimmedKey.empty() && !hasBreak(section) &&
           !hasBreak(key) && section.find(']') == std::string_view::npos &&
           key.find('=') == std::string_view::npos && trimmedKey.front() != '[';
}

std::string WithIniValue(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view value) {
    const std::string newValue = IniValueToWrite(value);
    const std::string_view lineBreak = LineBreakOf(file);
    const IniKeySpot spot = FindIniKey(file, section, key);
    std::string result(file);
    if (spot.keyFound) {
        if (spot.value == Unquoted(TrimIniSpace(newValue))) return result;
        return result.replace(spot.valueBegin, spot.valueEnd - spot.valueBegin, newValue);
    }
    std::size_t at = file.size();
    std::string lines;
    if (spot.sectionFound) {
        // The line break of the line it follows: in a file of mixed breaks, the file's own could
        // be a lone CR that reads as one CRLF with the LF of a blank line after it, and that line
        // would go.
        at = spot.insertAt;
        lines = std::string(key) + "=" + newValue + std::string(spot.insertBreak.empty() ? lineBreak : spot.insertBreak);
    } else {
        lines = "[" + std::string(section) + "]" + std::string(lineBreak) + std::string(key) + "=" + newValue +
                std::string(lineBreak);
    }
    // An unterminated last line gets its line break before lines go after it.
    if (at == file.size() && EndsWithoutLineBreak(file)) lines.insert(0, lineBreak);
    return result.insert(at, lines);
}
