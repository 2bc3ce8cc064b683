// Settings files saved as UTF-16 (Notepad's "Unicode"), read as UTF-8 and written back in their
// own byte order, byte for byte.

#include "platform/common/utf16_text.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// The same file in the other byte order: each code unit's two bytes swapped, the mark's too.
std::string Swapped(const std::string& file) {
    std::string swapped = file;
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    return swapped;
}

TEST(Utf16OrderOf, TellsTheOrderByTheMark) {
    EXPECT_EQ(Utf16OrderOf("\xFF\xFE[\0"s), Utf16Order::kLittleEndian);
    EXPECT_EQ(Utf16OrderOf("\xFE\xFF\0["s), Utf16Order::kBigEndian);
    EXPECT_EQ(Utf16OrderOf("\xFF\xFE"), Utf16Order::kLittleEndian);
    for (const std::string& other : {""s, "\xFF"s, "\xEF\xBB\xBF[S]"s, "[S]\r\n"s, "\xFE"s, "\xFF\xFF"s}) {
        EXPECT_EQ(Utf16OrderOf(other), std::nullopt) << other;
    }
}

// Each row read from UTF-16 gives the text, and the text written gives the file back, in both
// orders.
TEST(Utf16Text, ConvertsBothWaysInEitherOrder) {
    struct Case {
        const char* name;
        std::string littleEndian;  // the file, mark first
        std::string utf8;
    };
    const Case cases[] = {
        {"only the mark", "\xFF\xFE"s, ""},
        {"CR LF line breaks stay", "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s, "[S]\r\nk=v\r\n"},
        {"lone CR and LF", "\xFF\xFE" "a\0\r\0b\0\n\0"s, "a\rb\n"},
        {"Latin-1", "\xFF\xFE" "c\0a\0f\0\xE9\0"s, "caf\xC3\xA9"},
        {"Cyrillic", "\xFF\xFE\x1E\x04\x42\x04"s, "\xD0\x9E\xD1\x82"},
        {"three UTF-8 bytes", "\xFF\xFE\xAC\x20"s, "\xE2\x82\xAC"},
        {"a surrogate pair", "\xFF\xFE\x3D\xD8\xC4\xDC"s, "\xF0\x9F\x93\x84"},
        {"U+FFFF", "\xFF\xFE\xFF\xFF"s, "\xEF\xBF\xBF"},
        {"a NUL", "\xFF\xFE" "a\0\0\0b\0"s, "a\0b"s},
        {"a second mark is text", "\xFF\xFE\xFF\xFE" "a\0"s, "\xEF\xBB\xBF" "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Utf16Order order : {Utf16Order::kLittleEndian, Utf16Order::kBigEndian}) {
            const std::string file = order == Utf16Order::kLittleEndian ? c.littleEndian : Swapped(c.littleEndian);
            ASSERT_EQ(Utf16OrderOf(file), order);
            const Utf16Text text = Utf8FromUtf16File(file, order);
            EXPECT_EQ(text.utf8, c.utf8);
            EXPECT_TRUE(text.exact);
            EXPECT_EQ(Utf16FileFromUtf8(c.utf8, order), file);
        }
    }
}

// What is not a character is read as U+FFFD, and the text is marked as not exact: written back
// it would not be the file.
TEST(Utf16Text, ReadsABrokenFileAsFarAsItCan) {
    struct Case {
        const char* name;
        std::string littleEndian;
        std::string utf8;
    };
    const Case cases[] = {
        {"a high surrogate at the end", "\xFF\xFE" "a\0\x3D\xD8"s, "a\xEF\xBF\xBD"},
        {"a high surrogate before a letter", "\xFF\xFE\x3D\xD8" "a\0"s, "\xEF\xBF\xBD" "a"},
        {"a low surrogate alone", "\xFF\xFE\xC4\xDC" "a\0"s, "\xEF\xBF\xBD" "a"},
        {"two high surrogates, then a low one", "\xFF\xFE\x3D\xD8\x3D\xD8\xC4\xDC"s, "\xEF\xBF\xBD\xF0\x9F\x93\x84"},
        {"an odd last byte", "\xFF\xFE" "a\0b"s, "a\xEF\xBF\xBD"},
        {"an odd byte after the mark", "\xFF\xFE" "a"s, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Utf16Text little = Utf8FromUtf16File(c.littleEndian, Utf16Order::kLittleEndian);
        EXPECT_EQ(little.utf8, c.utf8);
        EXPECT_FALSE(little.exact);
        const Utf16Text big = Utf8FromUtf16File(Swapped(c.littleEndian), Utf16Order::kBigEndian);
        // Swapping moves an odd last byte nowhere: it stays one byte too many.
        EXPECT_EQ(big.utf8, c.utf8);
        EXPECT_FALSE(big.exact);
    }
}

TEST(Utf16Text, WritesOnlyUtf8Text) {
    for (const std::string& text : {"caf\xE9"s, "\xED\xA0\x80"s, "a\x80"s, "\xC0\xAF"s}) {
        EXPECT_EQ(Utf16FileFromUtf8(text, Utf16Order::kLittleEndian), std::nullopt) << text;
        EXPECT_EQ(Utf16FileFromUtf8(text, Utf16Order::kBigEndian), std::nullopt) << text;
    }
}

}  // namespace
