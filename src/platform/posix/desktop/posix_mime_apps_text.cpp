#include "platform/posix/desktop/posix_mime_apps_text.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/common/ascii_case.h"
#include "platform/common/utf8.h"

namespace {

using Entries = std::vector<std::string>;
using EntriesEdit = std::function<Entries(Entries)>;

constexpr char kDefaultGroup[] = "Default Applications";
constexpr char kAddedGroup[] = "Added Associations";
constexpr char kRemovedGroup[] = "Removed Associations";

// --- Lines as GLib's key-file reader sees them ---------------------------------------------

// GLib's white space (g_ascii_isspace), which is not C's: no vertical tab.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

enum class Kind { kComment, kGroup, kKey, kUnreadable };

// One line's text, without its line break.
struct LineText {
    Kind kind = Kind::kUnreadable;
    std::string name;  // kGroup: the group's name (which GLib may refuse); kKey: the key
    // kKey: the value, as offsets in the text: after '=' and the white space after it, up to a
    // NUL or the end.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool blank = false;  // nothing but white space
};

bool IsGroupName(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return c == '[' || c == ']' || byte < 0x20 || byte == 0x7F;
    });
}

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A key, and optionally a locale in brackets after it ("Name[fi]"); no blank at the key's ends.
bool IsKeyName(std::string_view key) {
    const std::size_t bracket = std::min(key.find_first_of("[]"), key.size());
    const std::string_view base = key.substr(0, bracket);
    if (base.empty() || base.front() == ' ' || base.back() == ' ') return false;
    if (bracket == key.size()) return true;
    if (key[bracket] == ']') return false;
    std::size_t i = bracket + 1;
    while (i < key.size() && key[i] != ']') {
        if (static_cast<unsigned char>(key[i]) >= 0x80) {
            // Letters and digits of other scripts; GLib asks Unicode, valid UTF-8 is close enough.
            const std::size_t length = Utf8SequenceLength(key.substr(i));
            if (length == 0) return false;
            i += length;
        } else if (IsAsciiAlnum(key[i]) || key[i] == '-' || key[i] == '_' || key[i] == '.' || key[i] == '@') {
            ++i;
        } else {
            return false;
        }
    }
    return i + 1 == key.size();
}

LineText ReadLineText(std::string_view whole) {
    LineText line;
    const std::string_view text = whole.substr(0, whole.find('\0'));
    std::size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) ++start;
    const std::string_view rest = text.substr(start);
    line.blank = rest.empty();
    if (rest.empty() || rest[0] == '#') {
        line.kind = Kind::kComment;
        return line;
    }
    if (rest[0] == '[') {
        // Blanks and tabs may follow the ']'. GLib steps through the line by UTF-8 characters,
        // so it also passes over bytes that can only continue a character (0x80 to 0xBF).
        const std::size_t close = rest.find(']');
        const auto trailing = [](char c) {
            const unsigned char byte = static_cast<unsigned char>(c);
            return c == ' ' || c == '\t' || (byte >= 0x80 && byte <= 0xBF);
        };
        if (close != std::string_view::npos && std::all_of(rest.begin() + close + 1, rest.end(), trailing)) {
            // It ends the group before it even when GLib refuses its name (and the file). GLib
            // takes the name up to the line's last ']', bytes after a NUL included: with
            // another ']' there, the name holds a ']' and is refused.
            const std::size_t last = whole.rfind(']');
            line.name = std::string(whole.substr(start + 1, last - start - 1));
            line.kind = Kind::kGroup;
            return line;
        }
    }
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos || equals == 0) return line;
    std::size_t keyEnd = equals;
    while (keyEnd > 0 && IsSpace(rest[keyEnd - 1])) --keyEnd;
    if (!IsKeyName(rest.substr(0, keyEnd))) return line;
    line.kind = Kind::kKey;
    line.name = std::string(rest.substr(0, keyEnd));
    line.valueBegin = start + equals + 1;
    while (line.valueBegin < text.size() && IsSpace(text[line.valueBegin])) ++line.valueBegin;
    line.valueEnd = text.size();
    return line;
}

// A line of the file: it ends after an LF; a CR right before the LF belongs to the line break.
struct FileLine {
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
    LineText text;
};

std::vector<FileLine> FileLines(std::string_view file) {
    std::vector<FileLine> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        FileLine line;
        line.begin = pos;
        const std::size_t lf = file.find('\n', pos);
        if (lf == std::string_view::npos) {
            line.contentEnd = line.end = file.size();
        } else {
            line.end = lf + 1;
            line.contentEnd = (lf > pos && file[lf - 1] == '\r') ? lf - 1 : lf;
        }
        line.text = ReadLineText(file.substr(pos, line.contentEnd - pos));
        lines.push_back(std::move(line));
        pos = line.end;
    }
    return lines;
}

// The file's own line break, for the lines an edit adds: its first one, LF when it has none.
std::string LineBreakOf(std::string_view file) {
    const std::size_t lf = file.find('\n');
    return lf != std::string_view::npos && lf > 0 && file[lf - 1] == '\r' ? "\r\n" : "\n";
}

// Whether GLib reads the file's lines so far and then `line` (of `text`): a key before any
// group, or an encoding other than UTF-8 in the first group, makes the file unreadable too.
struct Reading {
    bool grouped = false;
    std::string firstGroup;
    std::string group;

    bool Reads(const LineText& line, std::string_view text) {
        switch (line.kind) {
            case Kind::kComment: return true;
            case Kind::kGroup:
                if (!IsGroupName(line.name)) return false;
                if (!grouped) firstGroup = line.name;
                grouped = true;
                group = line.name;
                return true;
            case Kind::kKey:
                if (!grouped) return false;
                // GLib checks this value to the line's end, bytes after a NUL included.
                return group != firstGroup || line.name != "Encoding" ||
                       EqualIgnoringAsciiCase(text.substr(line.valueBegin), "UTF-8");
            case Kind::kUnreadable: return false;
        }
        return false;
    }
};

// --- Entries ---------------------------------------------------------------------------------

// The entries of a value, as spelt: split at each ';' that no backslash escapes. Text after the
// last ';' is one more entry.
Entries ParseEntries(std::string_view value) {
    Entries entries;
    std::string entry;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            entry += value.substr(i, 2);
            ++i;
        } else if (value[i] == ';') {
            entries.push_back(std::move(entry));
            entry.clear();
        } else {
            entry += value[i];
        }
    }
    if (!entry.empty()) entries.push_back(std::move(entry));
    return entries;
}

// The entries as a value. A CR inside an entry is written as GLib's escape for it, which GLib
// reads as the same entry: left raw, it could read as a line end another time. So are a blank
// or a tab that begin the value, which GLib would skip with the white space after '='.
std::string JoinEntries(const Entries& entries) {
    std::string value;
    for (const std::string& entry : entries) {
        for (const char c : entry) {
            if (c == '\r') {
                value += "\\r";
            } else if (value.empty() && c == ' ') {
                value += "\\s";
            } else if (value.empty() && c == '\t') {
                value += "\\t";
            } else {
                value += c;
            }
        }
        value += ';';
    }
    return value;
}

// An entry GLib can read: UTF-8, and only the escapes it knows.
bool IsReadableEntry(std::string_view entry) {
    if (!IsValidUtf8(entry)) return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (entry[i] != '\\') continue;
        if (i + 1 == entry.size() || std::string_view("sntr\\;").find(entry[i + 1]) == std::string_view::npos) {
            return false;
        }
        ++i;
    }
    return true;
}

Entries ReadableWithout(Entries entries, std::string_view id) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const std::string& entry) { return entry == id || !IsReadableEntry(entry); }),
                  entries.end());
    return entries;
}

// Applies `edit` to the entries of every `key` line in every `group` group. A line whose
// entries stay the same keeps its bytes; a line left with none goes, when it is the only one.
// When there is no such
// line and `edit` gives entries for none, they go on a new line after the last non-blank line
// of the first `group` group, or in a new group at the end of the file.
std::string EditEntries(std::string_view file, std::string_view group, std::string_view key,
                        const EntriesEdit& edit) {
    const std::vector<FileLine> lines = FileLines(file);
    const std::string lineBreak = LineBreakOf(file);

    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> keyLines;
    std::size_t firstGroup = kNone;
    std::size_t firstGroupLast = kNone;  // the last non-blank line of the first group
    std::size_t currentGroup = kNone;    // the group line over this line, when it is `group`
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const LineText& line = lines[n].text;
        if (line.kind == Kind::kGroup) {
            currentGroup = line.name == group ? n : kNone;
            if (currentGroup != kNone && firstGroup == kNone) firstGroup = firstGroupLast = n;
        } else if (currentGroup != kNone) {
            if (currentGroup == firstGroup && !line.blank) firstGroupLast = n;
            if (line.kind == Kind::kKey && line.name == key) keyLines.push_back(n);
        }
    }

    std::string result(file);
    // From the last line back, so that the offsets of earlier lines stay valid.
    for (auto n = keyLines.rbegin(); n != keyLines.rend(); ++n) {
        const FileLine& line = lines[*n];
        const std::size_t valueBegin = line.begin + line.text.valueBegin;
        const std::size_t valueLength = line.text.valueEnd - line.text.valueBegin;
        const Entries old = ParseEntries(file.substr(valueBegin, valueLength));
        Entries updated = edit(old);
        // A form feed cannot begin a value (GLib skips it, and has no escape for it): an entry
        // that would begin so names nothing GLib could read back.
        while (!updated.empty() && !updated.front().empty() && updated.front()[0] == '\f') {
            updated.erase(updated.begin());
        }
        if (updated == old) continue;
        // GLib takes the last of several lines of a key: an emptied line where there are others
        // stays, or one before it would count again.
        if (updated.empty() && keyLines.size() == 1) {
            result.erase(line.begin, line.end - line.begin);
        } else {
            // The line before its value stays, but for CRs in the white space GLib skips there:
            // left in a line that has changed, they could read as line ends another time.
            std::string head(file.substr(line.begin, line.text.valueBegin));
            head.erase(std::remove(head.begin(), head.end(), '\r'), head.end());
            result.replace(line.begin, line.text.valueEnd, head + JoinEntries(updated));
        }
    }
    if (!keyLines.empty()) return result;
    const Entries added = edit({});
    if (added.empty()) return result;

    const bool unterminated = !lines.empty() && lines.back().contentEnd == lines.back().end;
    // A last line without a line break gets one before lines go after it. GLib takes a CR
    // before an LF as part of the break: a line that ends in a CR keeps it with a CR LF.
    const std::string lastBreak = unterminated && file.back() == '\r' ? "\r\n" : lineBreak;
    const std::string newLine = std::string(key) + "=" + JoinEntries(added) + lineBreak;
    if (firstGroupLast != kNone) {
        const std::size_t at = lines[firstGroupLast].end;
        const bool breakFirst = at == file.size() && unterminated;
        return result.insert(at, (breakFirst ? lastBreak : "") + newLine);
    }
    // A new group follows a blank line, as groups are usually set apart.
    std::string tail;
    if (unterminated) tail += lastBreak;
    if (!lines.empty() && !lines.back().text.blank) tail += lineBreak;
    return result + tail + "[" + std::string(group) + "]" + lineBreak + newLine;
}

}  // namespace

std::string WithReadableLineEnds(std::string_view file) {
    if (file.find('\r') == std::string_view::npos) return std::string(file);
    std::string result;
    result.reserve(file.size());
    Reading reading;
    for (const FileLine& line : FileLines(file)) {
        const std::string_view content = file.substr(line.begin, line.contentEnd - line.begin);
        // Every CR left in a line is one without an LF after it. Only those GLib reads can end
        // a line: those after a NUL are of no line, and stay with the NUL.
        const std::size_t nul = std::min(content.find('\0'), content.size());
        bool split = false;
        if (content.substr(0, nul).find('\r') != std::string_view::npos) {
            Reading trial = reading;
            std::vector<std::string_view> parts;
            for (std::size_t start = 0;;) {
                const std::size_t cr = content.find('\r', start);
                if (cr == std::string_view::npos || cr > nul) {
                    parts.push_back(content.substr(start));
                    break;
                }
                parts.push_back(content.substr(start, cr - start));
                start = cr + 1;
            }
            split = std::all_of(parts.begin(), parts.end(),
                                [&](std::string_view part) { return trial.Reads(ReadLineText(part), part); });
            if (split) {
                reading = trial;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    if (i > 0) result += '\n';
                    result += parts[i];
                }
            }
        }
        if (!split) {
            reading.Reads(line.text, content);
            result += content;
        }
        result += file.substr(line.contentEnd, line.end - line.contentEnd);
    }
    return result;
}

std::string WithDefaultApplication(std::string_view file, std::string_view contentType,
                                   std::string_view desktopId) {
    const std::string id(desktopId);
    std::string result = EditEntries(WithReadableLineEnds(file), kDefaultGroup, contentType, [&](Entries entries) {
        entries = ReadableWithout(std::move(entries), id);
        entries.insert(entries.begin(), id);
        return entries;
    });
    result = EditEntries(result, kAddedGroup, contentType, [&](Entries entries) {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::string& entry) { return entry != id && !IsReadableEntry(entry); }),
                      entries.end());
        // Where korvlink already is, it stays; else it goes first.
        if (std::find(entries.begin(), entries.end(), id) == entries.end()) entries.insert(entries.begin(), id);
        return entries;
    });
    return EditEntries(result, kRemovedGroup, contentType,
                       [&](Entries entries) { return ReadableWithout(std::move(entries), id); });
}

std::string WithoutDefaultApplication(std::string_view file, std::string_view contentType,
                                      std::string_view desktopId) {
    const std::string id(desktopId);
    const EntriesEdit remove = [&](Entries entries) { return ReadableWithout(std::move(entries), id); };
    return EditEntries(EditEntries(WithReadableLineEnds(file), kDefaultGroup, contentType, remove), kAddedGroup,
                       contentType, remove);
}
