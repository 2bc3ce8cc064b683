#include "platform/posix/desktop/posix_mime_apps_text.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/common/ascii_case.h"
#include "platform/common/utf8.h"

namespace {

using Entries = std::vector<std::string>;
// An edit of one line's value, as text.
using ValueEdit = std::function<std::string(std::string_view)>;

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

// One entry of a value, as spelt, and where it lies: from `begin` to `end`, past its ';' when it
// has one.
struct EntrySpan {
    std::string text;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The entries of a value, as spelt: split at each ';' that no backslash escapes. Text after the
// last ';' is one more entry.
std::vector<EntrySpan> EntrySpans(std::string_view value) {
    std::vector<EntrySpan> spans;
    EntrySpan span;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            span.text += value.substr(i, 2);
            ++i;
        } else if (value[i] == ';') {
            span.end = i + 1;
            spans.push_back(std::move(span));
            span = EntrySpan();
            span.begin = i + 1;
        } else {
            span.text += value[i];
        }
    }
    if (!span.text.empty()) {
        span.end = value.size();
        spans.push_back(std::move(span));
    }
    return spans;
}

Entries ParseEntries(std::string_view value) {
    Entries entries;
    for (EntrySpan& span : EntrySpans(value)) entries.push_back(std::move(span.text));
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

// Whether the value can be edited as text, every byte of the entries it keeps staying as it is:
// GLib reads all its entries, and no CR in it could read as a line end another time.
bool IsPlainValue(std::string_view value, const Entries& entries) {
    return value.find('\r') == std::string_view::npos && std::all_of(entries.begin(), entries.end(), IsReadableEntry);
}

// `value` when it holds `entries` already, else `entries` written anew. A form feed cannot begin
// a value (GLib skips it, and has no escape for it): an entry that would begin so names nothing
// GLib could read back.
std::string ValueOf(std::string_view value, Entries entries) {
    while (!entries.empty() && !entries.front().empty() && entries.front()[0] == '\f') entries.erase(entries.begin());
    return entries == ParseEntries(value) ? std::string(value) : JoinEntries(entries);
}

// Install puts its entry in front of the value as it is spelt, so that taking it out again gives
// back the value as the user wrote it ("a.desktop" without its ';' too).
std::string WithFirst(std::string_view value, const std::string& id) {
    const Entries entries = ParseEntries(value);
    if (IsPlainValue(value, entries)) {
        const auto count = std::count(entries.begin(), entries.end(), id);
        if (count == 0) return id + ";" + std::string(value);
        if (count == 1 && entries.front() == id) return std::string(value);
    }
    Entries edited = ReadableWithout(entries, id);
    edited.insert(edited.begin(), id);
    return ValueOf(value, edited);
}

// `id` among the entries: where it already is, it stays; else it goes first.
std::string WithAmong(std::string_view value, const std::string& id) {
    Entries entries = ParseEntries(value);
    const bool among = std::find(entries.begin(), entries.end(), id) != entries.end();
    if (IsPlainValue(value, entries)) return among ? std::string(value) : id + ";" + std::string(value);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const std::string& entry) { return entry != id && !IsReadableEntry(entry); }),
                  entries.end());
    if (!among) entries.insert(entries.begin(), id);
    return ValueOf(value, entries);
}

// The value without `id`: the text of every other entry kept as spelt, unless what is left would
// begin with white space, which GLib would skip.
std::string WithoutEntry(std::string_view value, const std::string& id) {
    const Entries entries = ParseEntries(value);
    if (IsPlainValue(value, entries)) {
        std::string kept;
        for (const EntrySpan& span : EntrySpans(value)) {
            if (span.text != id) kept += value.substr(span.begin, span.end - span.begin);
        }
        if (kept.empty() || !IsSpace(kept.front())) return kept;
    }
    return ValueOf(value, ReadableWithout(entries, id));
}

// --- Install's groups --------------------------------------------------------------------------

// The comment under a group heading Install added, which tells --unregister that it may take the
// group out again once it is empty, and how many line breaks Install put before it (one that
// ended a last line without one, a blank line that sets the group apart). Kept in the file
// itself, it goes wherever the file goes. A desktop tool that rewrites the list through GLib
// drops every comment, this one too: the group then stays, as an older Install's does, which
// costs nothing, as GLib reads nothing from an empty group.
const char* const kInstallMarks[] = {
    "# Added by korvlink Install; korvlink --unregister takes it out.",
    "# Added by korvlink Install after a line break; korvlink --unregister takes them out.",
    "# Added by korvlink Install after 2 line breaks; korvlink --unregister takes them out.",
};

// The line break that ends `text` before `at`: its length, 0 when there is none.
std::size_t BreakBefore(std::string_view text, std::size_t at) {
    if (at == 0 || text[at - 1] != '\n') return 0;
    return at >= 2 && text[at - 2] == '\r' ? 2 : 1;
}

// Applies `edit` to the value of every `key` line in every `group` group. A line whose value
// stays the same keeps its bytes; a line left with none goes, when it is the only one. When
// there is no such line, `add` is set, and `edit` gives a value for none, it goes on a new line
// after the last non-blank line of the first `group` group, or in a new group at the end of the
// file, under Install's mark.
std::string EditEntries(std::string_view file, std::string_view group, std::string_view key, const ValueEdit& edit,
                        bool add = true) {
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
        const std::string_view old = file.substr(valueBegin, valueLength);
        const std::string updated = edit(old);
        if (updated == old) continue;
        // GLib takes the last of several lines of a key: an emptied line where there are others
        // stays, or one before it would count again.
        if (updated.empty() && keyLines.size() == 1) {
            // A last line without a line break takes the one before it along: Install put it
            // there with the line, and the file ends as it did.
            const std::size_t from = line.begin - (line.contentEnd == line.end ? BreakBefore(result, line.begin) : 0);
            result.erase(from, line.end - from);
        } else {
            // The line before its value stays, but for CRs in the white space GLib skips there:
            // left in a line that has changed, they could read as line ends another time.
            std::string head(file.substr(line.begin, line.text.valueBegin));
            head.erase(std::remove(head.begin(), head.end(), '\r'), head.end());
            result.replace(line.begin, line.text.valueEnd, head + updated);
        }
    }
    if (!keyLines.empty() || !add) return result;
    const std::string added = edit({});
    if (added.empty()) return result;

    const bool unterminated = !lines.empty() && lines.back().contentEnd == lines.back().end;
    // A last line without a line break gets one before lines go after it. GLib takes a CR
    // before an LF as part of the break: a line that ends in a CR keeps it with a CR LF.
    const std::string lastBreak = unterminated && file.back() == '\r' ? "\r\n" : lineBreak;
    const std::string newLine = std::string(key) + "=" + added + lineBreak;
    if (firstGroupLast != kNone) {
        const std::size_t at = lines[firstGroupLast].end;
        // At the end of a file without a last line break, the file still ends so, and the line
        // goes with the break before it.
        if (at == file.size() && unterminated) return result + lastBreak + std::string(key) + "=" + added;
        return result.insert(at, newLine);
    }
    // A new group follows a blank line, as groups are usually set apart.
    std::string tail;
    int breaks = 0;
    if (unterminated) {
        tail += lastBreak;
        ++breaks;
    }
    if (!lines.empty() && !lines.back().text.blank) {
        tail += lineBreak;
        ++breaks;
    }
    return result + tail + "[" + std::string(group) + "]" + lineBreak + kInstallMarks[breaks] + lineBreak + newLine;
}

// The file without the last group that Install added (under its mark) and that holds nothing
// but blank lines again, and without the line breaks Install put before it; the file as it is
// when there is none. Where the group is not the last, the line before it keeps its own break.
std::string WithoutLastEmptyInstallGroup(std::string_view file) {
    const std::vector<FileLine> lines = FileLines(file);
    for (std::size_t n = lines.size(); n-- > 1;) {
        const FileLine& heading = lines[n - 1];
        if (heading.text.kind != Kind::kGroup || (heading.text.name != kDefaultGroup && heading.text.name != kAddedGroup)) {
            continue;
        }
        const std::string_view mark = file.substr(lines[n].begin, lines[n].contentEnd - lines[n].begin);
        const auto found = std::find(std::begin(kInstallMarks), std::end(kInstallMarks), mark);
        if (found == std::end(kInstallMarks)) continue;
        std::size_t next = n + 1;
        while (next < lines.size() && lines[next].text.kind == Kind::kComment && lines[next].text.blank) ++next;
        if (next < lines.size() && lines[next].text.kind != Kind::kGroup) continue;
        const bool last = next == lines.size();
        std::size_t from = heading.begin;
        for (auto breaks = found - std::begin(kInstallMarks); breaks > 0; --breaks) {
            const std::size_t length = BreakBefore(file, from);
            if (length == 0 || (!last && from > length && BreakBefore(file, from - length) == 0)) break;
            from -= length;
        }
        std::string result(file);
        return result.erase(from, lines[n].end - from);
    }
    return std::string(file);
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
    std::string result = EditEntries(WithReadableLineEnds(file), kDefaultGroup, contentType,
                                     [&](std::string_view value) { return WithFirst(value, id); });
    result = EditEntries(result, kAddedGroup, contentType, [&](std::string_view value) { return WithAmong(value, id); });
    return EditEntries(result, kRemovedGroup, contentType, [&](std::string_view value) {
        const Entries entries = ParseEntries(value);
        return ValueOf(value, ReadableWithout(entries, id));
    });
}

std::string WithoutDefaultApplication(std::string_view file, std::string_view contentType,
                                      std::string_view desktopId) {
    const std::string id(desktopId);
    const ValueEdit remove = [&](std::string_view value) { return WithoutEntry(value, id); };
    return EditEntries(EditEntries(WithReadableLineEnds(file), kDefaultGroup, contentType, remove), kAddedGroup,
                       contentType, remove);
}

std::string WithoutEmptyInstallGroups(std::string_view file) {
    std::string result(file);
    for (std::string next = WithoutLastEmptyInstallGroup(result); next != result; next = WithoutLastEmptyInstallGroup(result)) {
        result = std::move(next);
    }
    return result;
}

std::string WithDesktopListDefault(std::string_view file, std::string_view contentType, std::string_view desktopId) {
    const std::string id(desktopId);
    return EditEntries(file, kDefaultGroup, contentType, [&](std::string_view value) { return WithFirst(value, id); },
                       false);
}

std::string WithoutDesktopListDefault(std::string_view file, std::string_view contentType,
                                      std::string_view desktopId) {
    const std::string id(desktopId);
    return EditEntries(file, kDefaultGroup, contentType, [&](std::string_view value) { return WithoutEntry(value, id); },
                       false);
}

std::string WhyDesktopCannotRead(std::string_view file) {
    Reading reading;
    std::size_t number = 0;
    for (const FileLine& line : FileLines(file)) {
        ++number;
        const std::string_view content = file.substr(line.begin, line.contentEnd - line.begin);
        const bool grouped = reading.grouped;
        if (reading.Reads(line.text, content)) continue;
        // A byte order mark is no white space to GLib: its first line is then no line it reads.
        if (number == 1 && content.rfind("\xEF\xBB\xBF", 0) == 0) return "it begins with a byte order mark";
        const std::string where = "line " + std::to_string(number);
        switch (line.text.kind) {
            case Kind::kGroup: return where + " names a group in a way the desktop refuses";
            case Kind::kKey:
                return where + (grouped ? " names an encoding other than UTF-8" : " is a key before the first group");
            default: return where + " is neither a group, a key nor a comment";
        }
    }
    return std::string();
}
