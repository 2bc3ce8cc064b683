#pragma once

// Text files saved in UTF-16 with a byte-order mark, as Notepad saves "Unicode" text, in either
// byte order. Windows' own profile functions read such a settings file in UTF-16 and write it
// back in UTF-16; korvlink reads and edits its text as UTF-8 and writes it back in the file's own
// order, mark first. The conversion goes one character at a time, so a file that converts
// exactly comes back byte for byte: its line breaks (CR LF stays CR LF), its NULs, every line an
// edit does not touch.

#include <optional>
#include <string>
#include <string_view>

enum class Utf16Order { kLittleEndian, kBigEndian };

// The order a file's byte-order mark (FF FE, FE FF) names; nothing for a file without one.
std::optional<Utf16Order> Utf16OrderOf(std::string_view file);

struct Utf16Text {
    std::string utf8;
    // False when a part could not be converted (an unpaired surrogate, an odd last byte), which
    // was read as U+FFFD: written back, the file would not be what it was.
    bool exact = true;
};

// The text of a UTF-16 file after its byte-order mark, as UTF-8.
Utf16Text Utf8FromUtf16File(std::string_view file, Utf16Order order);

// `utf8` as a UTF-16 file in `order`, byte-order mark first; nothing when it is not valid UTF-8.
std::optional<std::string> Utf16FileFromUtf8(std::string_view utf8, Utf16Order order);
