/*
 * Converts between UTF-16 file bytes, led by a byte-order mark, and UTF-8 text. Utf16OrderOf reads
 * the byte order from that mark. Utf8FromUtf16File decodes the units after it in that order,
 * joining surrogate pairs. It puts U+FFFD for any unpaired surrogate or a leftover odd byte, and
 * clears exact when it does. Utf16FileFromUtf8 writes a mark and then each code point as one unit
 * or a surrogate pair. It gives nothing when Utf8SequenceLength rejects a sequence.
 */
#include "platform/common/utf16_text.h"

#include "platform/common/utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t UnitAt(std::string_view file, std::size_t at, Utf16Order order) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(file[i])); };
    // Reads the bytes at and after at, so at + 1 must be inside the file: bytes 41 00 read
    // little-endian give 0x0041.
    return order == Utf16Order::kLittleEndian ? byte(at) | byte(at + 1) << 8 : byte(at) << 8 | byte(at + 1);
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUnit(std::string& file, char32_t unit, Utf16Order order) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    file += order == Utf16Order::kLittleEndian ? low : high;
    file += order == Utf16Order::kLittleEndian ? high : low;
}

// The code point of a valid UTF-8 sequence of `length` bytes.
char32_t CodePointOf(std::string_view sequence, std::size_t length) {
    // Indexed by sequence length 1 to 4, each entry keeps the lead byte's payload bits; index 0 is
    // not used. Example: C3 A9 gives (0xC3 & 0x1F) = 3, then 3 << 6 | 0x29 = 0xE9.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(sequence[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return c;
}

}  // namespace

std::optional<Utf16Order> Utf16OrderOf(std::string_view file) {
    if (file.substr(0, 2) == "\xFF\xFE") return Utf16Order::kLittleEndian;
    if (file.substr(0, 2) == "\xFE\xFF") return Utf16Order::kBigEndian;
    return std::nullopt;
}

Utf16Text Utf8FromUtf16File(std::string_view file, Utf16Order order) {
    Utf16Text text;
    text.utf8.reserve(file.size());
    // Starting at offset 2 means the first two bytes, the mark, are never decoded.
    std::size_t at = 2;
    while (at + 1 < file.size()) {
        const char32_t unit = UnitAt(file, at, order);
        at += 2;
        if (IsHighSurrogate(unit) && at + 1 < file.size() && IsLowSurrogate(UnitAt(file, at, order))) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(text.utf8, 0x10000 + ((unit - 0xD800) << 10) + (UnitAt(file, at, order) - 0xDC00));
            at += 2;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(text.utf8, kReplacement);
            text.exact = false;
        } else {
            AppendUtf8(text.utf8, unit);
        }
    }
    // An odd byte count leaves one byte that forms no unit.
    if (at < file.size()) {
        AppendUtf8(text.utf8, kReplacement);
        text.exact = false;
    }
    return text;
}

std::optional<std::string> Utf16FileFromUtf8(std::string_view utf8, Utf16Order order) {
    std::string file;
    file.reserve(2 + utf8.size() * 2);
    // The unit 0xFEFF comes out as FF FE little-endian and FE FF big-endian, the two marks
    // Utf16OrderOf reads.
    AppendUnit(file, 0xFEFF, order);
    while (!utf8.empty()) {
        const std::size_t length = Utf8SequenceLength(utf8);
        // On a rejected sequence, nothing of the partly built file is returned.
        if (length == 0) return std::nullopt;
        const char32_t c = CodePointOf(utf8, length);
        utf8.remove_prefix(length);
        if (c < 0x10000) {
            AppendUnit(file, c, order);
        } else {
            // Example: 0x1F600 less 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives D83D, and 0xF600
            // & 0x3FF = 0x200 gives DE00.
            AppendUnit(file, 0xD800 + ((c - 0x10000) >> 10), order);
            AppendUnit(file, 0xDC00 + ((c - 0x10000) & 0x3FF), order);
        }
    }
    return file;
}
