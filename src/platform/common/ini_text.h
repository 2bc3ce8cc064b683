#pragma once

// The text of a Windows initialization (profile) file, read exactly as Windows' own profile
// functions read it, and edited one line at a time. Pure functions on the file's bytes.
//
// Reading:
//  - lines end in LF, CRLF or CR; a line ends at its first NUL byte; a UTF-8 byte-order mark
//    at the start is skipped;
//  - white space (blank, tab, LF, VT, FF, CR and ^Z) around names and values is dropped, then
//    one pair of matching double or single quotes around the whole value;
//  - section and key names match regardless of ASCII letter case;
//  - a line that starts with '[' and holds a ']' is a section line, named by the text up to its
//    last ']'; a section with an empty name is never found;
//  - only the first section of a name is searched, and the first matching key in it wins;
//  - ';' and '#' lines are ordinary lines: there are no comments and no inline comments;
//  - a line without '=' holds no value.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common/ascii_case.h"

// The longest value a read returns: Windows fills a 4096-byte buffer, terminator included.
inline constexpr std::size_t kProfileValueLimit = 4095;

// Walks the lines of a file one at a time and tells what each is, copying nothing: the one
// scanner behind every read and every edit, so that what a read finds is what a write changes.
// Reading a key costs one pass over the lines before it, with no object made for a line.
class IniScanner {
public:
    explicit IniScanner(std::string_view file);

    // Moves to the next line (the first, on the first call); false when there is none.
    bool Next();

    // The line, as offsets into the file: its first byte, its end before its line break, and
    // its end after it.
    std::size_t Begin() const { return m_begin; }
    std::size_t ContentEnd() const { return m_contentEnd; }
    std::size_t End() const { return m_end; }
    // Its own line break: empty for a last line without one.
    std::string_view LineBreak() const { return m_file.substr(m_contentEnd, m_end - m_contentEnd); }

    // Nothing but white space (or nothing before a NUL).
    bool IsBlank() const { return m_first == m_contentEnd || m_file[m_first] == '\0'; }
    // A section line's name, trimmed; nothing for any other line.
    std::optional<std::string_view> SectionName() const {
        // Most lines are told apart by their first byte: inline, it costs a scan nearly nothing.
        if (m_first == m_contentEnd || m_file[m_first] != '[') return std::nullopt;
        return NameInBrackets();
    }

    // A key line's parts, as views into the file.
    struct KeyText {
        std::string_view name;   // trimmed
        std::size_t valueBegin;  // the byte after the first '='
        std::string_view value;  // trimmed and unquoted, not yet cut
    };
    // For a line that is not a section line: its key, or nothing when it holds no '='.
    std::optional<KeyText> Key() const;
    // For a line that is not a section line: whether it is the line of `key`, which must be
    // trimmed already and hold neither '=' nor NUL (no key line's name does). The same answer
    // as comparing Key()'s name, without finding the line's '=' when its first bytes differ.
    bool HoldsKey(std::string_view key) const {
        if (!key.empty() && (m_first == m_contentEnd || AsciiLower(m_file[m_first]) != AsciiLower(key.front()))) {
            return false;
        }
        return HoldsKeyFrom(key);
    }

private:
    std::optional<std::string_view> NameInBrackets() const;
    bool HoldsKeyFrom(std::string_view key) const;
    // The end of the line's text: its first NUL, or its content's end.
    std::size_t TextEnd(std::size_t from) const;

    std::string_view m_file;
    std::size_t m_begin = 0;
    std::size_t m_contentEnd = 0;
    std::size_t m_end = 0;
    std::size_t m_first = 0;  // the line's first byte that is not white space, or its content's end
    // The next LF and CR at or after the line, each looked for again only once the scan is past
    // it: one search per line break, however the file's lines end.
    std::size_t m_nextLf = 0;
    std::size_t m_nextCr = 0;
};

// Where a key of a section is in a file, or where a write would put it: what one scan finds,
// for reading and for writing alike.
struct IniKeySpot {
    bool sectionFound = false;  // the first section of the name
    bool keyFound = false;      // the first line of the key in it
    // keyFound: the value's bytes (after the '=' up to the line break) and the value as read,
    // trimmed and unquoted, not yet cut to kProfileValueLimit.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    std::string_view value;
    // sectionFound, not keyFound: where a new key line goes, after the section's last line that
    // is not blank (its section line when none is), and that line's own line break (empty when
    // it ends the file without one).
    std::size_t insertAt = 0;
    std::string_view insertBreak;
};

// Section and key are compared trimmed, ignoring ASCII case. A section named "" finds a "[]"
// line, which only a write asks for; a read never finds one (see FindIniValue).
IniKeySpot FindIniKey(std::string_view file, std::string_view section, std::string_view key);

// Every line of the file as an object, for editors that rework a file's structure (the
// registry text). Reading and writing a key use FindIniKey instead.
struct IniLine {
    enum class Kind { kOther, kSection, kKey };
    Kind kind = Kind::kOther;
    std::size_t begin = 0;        // first byte of the line
    std::size_t contentEnd = 0;   // the line's end, before its line break
    std::size_t end = 0;          // after its line break
    std::size_t valueBegin = 0;   // kKey: the byte after the first '='
    std::string name;             // kSection: the section's name; kKey: the key, both trimmed
    std::string value;            // kKey: the value, trimmed and unquoted
    bool blank = false;           // nothing but white space (or nothing before a NUL)
};

std::vector<IniLine> ParseIniLines(std::string_view file);

bool IniNamesEqual(std::string_view a, std::string_view b);
// The file's own line break, for the lines an edit adds: its first one, LF when it has none.
std::string_view LineBreakOf(std::string_view file);
std::string_view TrimIniSpace(std::string_view text);

// The value of `key` in the first section `section`, or nothing when either is missing.
// The value is not yet cut to kProfileValueLimit.
std::optional<std::string> FindIniValue(std::string_view file, std::string_view section,
                                        std::string_view key);

// What a profile read returns: the stored value, or the default less its trailing blanks (but
// never its first character), either cut to kProfileValueLimit bytes.
std::string ReadProfileValue(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue);
// The same for a stored value found, and for a key no file holds.
std::string ProfileStoredValue(std::string_view value);
std::string ProfileDefaultValue(std::string_view defaultValue);

// A value as one line of the file: CR and LF are written as blanks (written raw, they would
// inject keys or sections), and the value ends at a NUL as a C text does.
std::string OneLineIniValue(std::string_view value);

// A value as it is written after the '=', so that a read gives it back: its one line, and when
// that line, less the white space a read drops around it, begins and ends with the same quote
// character (double or single), that part inside one more pair of it, since a read removes one
// pair. `"C:\A B\x.exe" -a "b c"` is written `""C:\A B\x.exe" -a "b c""`. A read then gives
// the value back less the outer white space every read drops; a value in no such quotes is
// written as it is, so files written before read as they always did.
std::string IniValueToWrite(std::string_view value);

// Whether a section and key can be written: neither may be empty after trimming or hold a line
// break or NUL, a section may not hold ']' and a key may not hold '=' nor begin with '[' (with a
// ']' anywhere after it, its line would read as a section and the key would be lost).
bool IsWritableIniName(std::string_view section, std::string_view key);

// The file after writing `value` as `key` of `section`. Only that key's line changes: its text
// after '=' is replaced and the key keeps its spelling; a new key goes after the last non-blank
// line of its section, with that line's line break; a missing section is added at the end, with
// the file's own line break (LF for a file that has none). Every other byte stays. Writing the
// value that is already stored (one that reads back the same) gives back the file unchanged.
// The value is written as IniValueToWrite makes it.
std::string WithIniValue(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view value);
