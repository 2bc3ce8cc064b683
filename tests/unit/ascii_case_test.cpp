// The ASCII case rules every backend and the core compare names by: only A-Z meets a-z.

#include "platform/common/ascii_case.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Equality is checked both ways round, since the order of the two texts must not matter; the
// prefix test goes one way only.
TEST(AsciiCase, FoldsOnlyAsciiLetters) {
    struct Case {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
        // False when b is longer than a.
        bool startsWith;  // a begins with b
    };
    // '@' and '`', '[' and '{', 0xC9 and 0xE9 differ by 0x20 like a case pair; none of them may
    // match, so a fold that flips that bit for any byte fails here. A NUL counts as an ordinary
    // byte: "ab\0" begins with "AB" but is one byte longer, so it is not equal.
    const Case cases[] = {
        {"capitals meet small letters", "NOTEPAD.EXE", "notepad.exe", true, true},
        {"mixed", "Notepad.Exe", "nOTEPAD.eXE", true, true},
        {"empty", "", "", true, true},
        {"a prefix", "Wordpad.exe", "WORD", false, true},
        {"longer than the text", "Word", "wordpad", false, false},
        {"'@' and '`' beside the letters", "@", "`", false, false},
        {"'[' and '{' beside the letters", "[", "{", false, false},
        {"'Z' and 'z'", "Z", "z", true, true},
        {"cp1252 E and e with acute", "\xC9", "\xE9", false, false},
        {"UTF-8 E and e with acute", "\xC3\x89", "\xC3\xA9", false, false},
        {"bytes after a NUL count", std::string("a\0B", 3), std::string("A\0b", 3), true, true},
        {"a NUL against the end", std::string("ab\0", 3), "AB", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal);
        EXPECT_EQ(StartsWithIgnoringAsciiCase(c.a, c.b), c.startsWith);
    }
}

// Bytes above 0x7F are negative as char and must pass through unchanged, as the last four do.
TEST(AsciiCase, LowersEachByteByItself) {
    const std::string in = "AZaz@[`{09\xC9\xE9\x80\xFF";
    const std::string out = "azaz@[`{09\xC9\xE9\x80\xFF";
    for (std::size_t i = 0; i < in.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(AsciiLower(in[i]), out[i]);
    }
}

}  // namespace
