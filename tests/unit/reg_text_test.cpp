/*
 * Tests text functions for registry export files. RegStringLiteral quotes a value.
 * WithRegDefaultValue writes or replaces the `@=` line under one key, matched without regard to
 * case. WithoutRegDefaultValue takes that line out again. The two edits must touch no other line
 * and keep the file's own line breaks, and removal after setting must give back the original text.
 */
#include "platform/posix/desktop/posix_reg_text.h"

#include <gtest/gtest.h>

namespace {

constexpr char kKey[] = "HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command";
constexpr char kCommand[] = "/opt/k/bin/korvlink \"%1\"";
// The exact line WithRegDefaultValue is expected to write for kCommand: `@=` followed by kCommand
// with its quotes escaped.
constexpr char kLine[] = "@=\"/opt/k/bin/korvlink \\\"%1\\\"\"";

// Backslashes are doubled and quotes escaped. CR and LF each become one space, so "\r\n" gives two
// spaces. A NUL ends the value; the std::string is built with an explicit length so the NUL and
// "here" reach the function.
TEST(RegText, StringsEscapeBackslashesAndQuotes) {
    const struct {
        std::string data;
        std::string literal;
    } cases[] = {
        {"", "\"\""},
        {"\"C:\\Program Files\\k.exe\" \"%1\"", "\"\\\"C:\\\\Program Files\\\\k.exe\\\" \\\"%1\\\"\""},
        {"ends in \\", "\"ends in \\\\\""},
        {"two\r\nlines", "\"two  lines\""},
        {std::string("cut\0here", 8), "\"cut\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(RegStringLiteral(c.data), c.literal);
    }
}

// An absent key is added at the end, after a blank line, and an empty file first gets the REGEDIT4
// header. A missing `@=` goes directly under the key line and an existing one is replaced where it
// stands. A line already equal to the new one, even with trailing spaces, leaves the file
// unchanged. A parent key such as "...\shell\open" does not count as the key.
TEST(RegText, SettingTheDefaultValueChangesOnlyItsOwnLine) {
    const std::string key = std::string("[") + kKey + "]";
    const std::string line = kLine;
    const struct {
        const char* name;
        std::string file;
        std::string expected;
    } cases[] = {
        {"new file", "", "REGEDIT4\n\n" + key + "\n" + line + "\n"},
        {"other keys", "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"b\"\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"b\"\n\n" + key + "\n" + line + "\n"},
        {"other keys, CRLF, no final line break", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\x]",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n\r\n" + key + "\r\n" + line + "\r\n"},
        {"ends in a blank line", "REGEDIT4\n\n", "REGEDIT4\n\n" + key + "\n" + line + "\n"},
        {"old value, key spelt in other case",
         "REGEDIT4\n\n[hkey_classes_root\\UNKNOWN\\Shell\\Open\\Command]\n\"x\"=\"y\"\n@=\"old\"\n\n[HKEY_CURRENT_USER\\z]\n@=\"keep\"\n",
         "REGEDIT4\n\n[hkey_classes_root\\UNKNOWN\\Shell\\Open\\Command]\n\"x\"=\"y\"\n" + line +
             "\n\n[HKEY_CURRENT_USER\\z]\n@=\"keep\"\n"},
        {"key without a default value", "REGEDIT4\r\n\r\n" + key + "\r\n\"x\"=\"y\"\r\n",
         "REGEDIT4\r\n\r\n" + key + "\r\n" + line + "\r\n\"x\"=\"y\"\r\n"},
        {"key line ends the file", "REGEDIT4\n\n" + key, "REGEDIT4\n\n" + key + "\n" + line + "\n"},
        {"same value again", "REGEDIT4\n\n" + key + "\n" + line + "  \n",
         "REGEDIT4\n\n" + key + "\n" + line + "  \n"},
        // Each new line ends as the line before it: an LF after a lone CR would read as one CR LF,
        // and the line between them would be lost.
        {"mixed breaks, the last line ending in a lone CR", "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\r",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\r\r" + key + "\n" + line + "\n"},
        {"mixed breaks, an empty line after the key", "REGEDIT4\r" + key + "\n\n[HKEY_CURRENT_USER\\x]\r",
         "REGEDIT4\r" + key + "\n" + line + "\n\n[HKEY_CURRENT_USER\\x]\r"},
        {"a parent key is another key", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Unknown\\shell\\open]\n@=\"x\"\n",
         "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Unknown\\shell\\open]\n@=\"x\"\n\n" + key + "\n" + line + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // kKey uses single backslashes, while the file text shows the key inside brackets exactly
        // as written.
        EXPECT_EQ(WithRegDefaultValue(c.file, kKey, kCommand), c.expected);
    }
}

// Taking the value out gives back the file as it was before it was set, whatever else it holds,
// and leaves every other line alone.
TEST(RegText, RemovingTheDefaultValueGivesBackTheFileBeforeItWasSet) {
    // Round trip: for each starting file, setting then removing the value must return that file
    // byte for byte, including CRLF breaks, comments and other keys.
    const std::string key = std::string("[") + kKey + "]";
    const std::string line = kLine;
    const std::string before[] = {
        "",
        "REGEDIT4\n",
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"b\"\n",
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\x]\r\n",
        "REGEDIT4\r\n\r\n" + key + "\r\n\"x\"=\"y\"\r\n",
        "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Unknown\\shell\\open]\n@=\"x\"\n",
        "; a comment\nREGEDIT4\n",
    };
    for (const std::string& file : before) {
        SCOPED_TRACE(file);
        const std::string set = WithRegDefaultValue(file, kKey, kCommand);
        // Guards the round trip: if setting changed nothing, removal would trivially give the file
        // back.
        ASSERT_NE(set, file);
        // A key that held nothing but the value, in a file of nothing else, goes with the file.
        const bool onlyOurs = file.empty() || file == "REGEDIT4\n";
        EXPECT_EQ(WithoutRegDefaultValue(set, kKey), onlyOurs ? "" : file);
    }

    // Removing the only value of a key drops the key line and the blank line before it, so
    // neighbouring keys stay one blank line apart. A key with other values keeps them. Only the
    // first key of that name is changed, and a file without the value is returned unchanged.
    const struct {
        const char* name;
        std::string file;
        std::string expected;
    } cases[] = {
        {"a key between two others keeps them apart",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\a]\n\n" + key + "\n" + line + "\n\n[HKEY_CURRENT_USER\\b]\n",
         "REGEDIT4\n\n[HKEY_CURRENT_USER\\a]\n\n[HKEY_CURRENT_USER\\b]\n"},
        {"key spelt in other case", "REGEDIT4\n\n[hkey_classes_root\\UNKNOWN\\Shell\\Open\\Command]\n@=\"other\"\n", ""},
        {"no value", "REGEDIT4\n\n" + key + "\n\"x\"=\"y\"\n", "REGEDIT4\n\n" + key + "\n\"x\"=\"y\"\n"},
        {"only the first key of the name", "REGEDIT4\n\n" + key + "\n\"x\"=\"y\"\n" + line + "\n" + key + "\n@=\"2\"\n",
         "REGEDIT4\n\n" + key + "\n\"x\"=\"y\"\n" + key + "\n@=\"2\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithoutRegDefaultValue(c.file, kKey), c.expected);
    }
}

}  // namespace
