// UTF-8 as every backend judges it: the desktop files, the bytes GTK shows, and KORVLINK.EXE's
// settings told from those in the ANSI code page.

#include "platform/common/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(IsValidUtf8, TellsUtf8FromAnsiBytes) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "C:\\Apps\\rec.exe -k", true},
        {"empty", "", true},
        {"two, three and four bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x84", true},
        {"Cyrillic", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82", true},
        {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", true},
        {"cp1252 E with acute", "C:\\\xC9" "diteur\\rec.exe", false},
        {"cp1252 e with acute at the end", "caf\xE9", false},
        {"a lone continuation byte", "a\x80" "b", false},
        {"a sequence cut short", "\xE2\x82", false},
        {"a lead byte before ASCII", "\xC3" "a", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong in three bytes", "\xE0\x80\xAF", false},
        {"a UTF-16 surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"0xFF", "\xFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    }
}

}  // namespace
