#pragma once

// Values written to a profile file, and what a read gives back: the value as it was, less the
// white space around it that every read drops. A value in quotes is written inside one more
// pair, which the read removes. Shared by the unit test of our writer and reader and by the Wine
// check, which reads what we write with Windows' own GetPrivateProfileStringA.

#include <string>
#include <vector>

struct IniWriteRow {
    const char* name;
    std::string value;
    std::string written;  // the text after "k=" in the file
    std::string readBack;
};

inline const std::vector<IniWriteRow> kIniWriteRows = {
    {"a plain command", "C:\\Apps Dir\\rec.exe -a", "C:\\Apps Dir\\rec.exe -a", "C:\\Apps Dir\\rec.exe -a"},
    {"a browsed program in a folder with a blank", "\"C:\\Apps Dir\\rec.exe\"", "\"\"C:\\Apps Dir\\rec.exe\"\"",
     "\"C:\\Apps Dir\\rec.exe\""},
    {"quoted program and quoted parameter", "\"C:\\A B\\x.exe\" -t \"two words\"",
     "\"\"C:\\A B\\x.exe\" -t \"two words\"\"", "\"C:\\A B\\x.exe\" -t \"two words\""},
    {"quoted program, parameters after it", "\"C:\\A B\\x.exe\" -t", "\"C:\\A B\\x.exe\" -t", "\"C:\\A B\\x.exe\" -t"},
    {"single quotes", "'/opt/a b/x'", "''/opt/a b/x''", "'/opt/a b/x'"},
    {"blanks and tabs around quotes", " \t\"/opt/a b/x\" \t", "\"\"/opt/a b/x\"\"", "\"/opt/a b/x\""},
    {"two quoted words", "\"a\" \"b\"", "\"\"a\" \"b\"\"", "\"a\" \"b\""},
    {"empty quotes", "\"\"", "\"\"\"\"", "\"\""},
    {"one quote alone", "\"", "\"", "\""},
    {"quotes that do not match", "\"mixed'", "\"mixed'", "\"mixed'"},
    {"blanks around an unquoted value", "  spaced  ", "  spaced  ", "spaced"},
    {"bytes that are not UTF-8", "/opt/\xE9" "diteur/view", "/opt/\xE9" "diteur/view", "/opt/\xE9" "diteur/view"},
};
