/*
 * Tests two startup rules: cutting the tail off a command line the way the Windows runtime does,
 * checked row by row against a shared table, and deriving the executable's names and help-file
 * path from its own path. Each case runs under SCOPED_TRACE so that a failure names its row.
 */
#include "platform/framework/startup_rules.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_system.h"
#include "../tables/command_line_tail_table.h"

namespace {

// The rows' expected tails are the ones the Windows runtime cuts (checked under Wine).
TEST(CommandLineTail, IsCutAsTheWindowsRuntimeCutsIt) {
    for (const CommandLineTailRow& row : kCommandLineTailRows) {
        SCOPED_TRACE(row.name);
        // Rows marked doubleByte are cut with Shift JIS lead bytes; all other rows are cut with
        // none.
        EXPECT_EQ(CutCommandLineTail(row.commandLine, row.doubleByte ? ShiftJisLeadBytes : NoLeadBytes), row.tail);
    }
}

TEST(DerivedNames, ComeFromTheExecutablePath) {
    struct Case {
        std::string modulePath;
        PathStyle style;
        std::string exeName;
        std::string helpFilePath;
        IsLeadByteFn leadBytes = NoLeadBytes;
        // On POSIX the help file lies in this folder: for example, "/usr/bin/korvlink" with
        // "../share/korvlink" gives "/usr/share/korvlink/korvlink.HLP". For "/bin/korvlink" with
        // "../../share/korvlink", the result stops at "/share", never above the root. The Windows
        // rows expect the help file beside the executable.
        std::string dataFolder = "../share/korvlink";  // from the executable's folder
    };
    // The two "\x95" rows differ only in lead bytes. Under Shift JIS, the backslash after 0x95 is
    // that character's second byte, so the name is "\x95\\KORV"; without lead bytes it splits the
    // path, and the name is "KORV".
    const Case cases[] = {
        {"C:\\TOOLS\\KORVLINK.EXE", PathStyle::kWindows, "KORVLINK", "C:\\TOOLS\\KORVLINK.HLP"},
        {"c:\\tools\\korvlink.exe", PathStyle::kWindows, "korvlink", "c:\\tools\\korvlink.HLP"},
        {"C:\\Program Files\\Korvo\\KORVLINK.EXE", PathStyle::kWindows, "KORVLINK",
         "C:\\Program Files\\Korvo\\KORVLINK.HLP"},
        // Only the file's own extension is cut, not a dot in a directory.
        {"C:\\MY.DIR\\KORVLINK", PathStyle::kWindows, "KORVLINK", "C:\\MY.DIR\\KORVLINK.HLP"},
        {"C:KORVLINK.EXE", PathStyle::kWindows, "KORVLINK", "C:KORVLINK.HLP"},
        {"\\\\server\\share\\KORV.LINK.EXE", PathStyle::kWindows, "KORV.LINK", "\\\\server\\share\\KORV.LINK.HLP"},
        {"C:\\DIR\\\x95\\KORV.EXE", PathStyle::kWindows, "\x95\\KORV", "C:\\DIR\\\x95\\KORV.HLP", ShiftJisLeadBytes},
        {"C:\\DIR\\\x95\\KORV.EXE", PathStyle::kWindows, "KORV", "C:\\DIR\\\x95\\KORV.HLP"},
        {"/usr/bin/korvlink", PathStyle::kPosix, "korvlink", "/usr/share/korvlink/korvlink.HLP"},
        {"/home/ann/.local/bin/korvlink", PathStyle::kPosix, "korvlink",
         "/home/ann/.local/share/korvlink/korvlink.HLP"},
        {"/opt/a:b\\c/bin/korv.link", PathStyle::kPosix, "korv", "/opt/a:b\\c/share/korvlink/korv.HLP"},
        {"/korvlink", PathStyle::kPosix, "korvlink", "/share/korvlink/korvlink.HLP"},
        // Other install layouts: an executable two folders below the prefix; never above the root.
        {"/usr/libexec/korvlink/korvlink", PathStyle::kPosix, "korvlink", "/usr/share/korvlink/korvlink.HLP",
         NoLeadBytes, "../../share/korvlink"},
        {"/bin/korvlink", PathStyle::kPosix, "korvlink", "/share/korvlink/korvlink.HLP", NoLeadBytes,
         "../../share/korvlink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modulePath);
        const AppNames names = DeriveAppNames(c.modulePath, c.style, c.leadBytes, c.dataFolder);
        EXPECT_EQ(names.exeName, c.exeName);
        EXPECT_EQ(names.appName, c.exeName);
        // Whatever the name's case, the profile always gets ".INI" and the help file ".HLP".
        EXPECT_EQ(names.profileName, c.exeName + ".INI");
        EXPECT_EQ(names.helpFilePath, c.helpFilePath);
    }
}

}  // namespace
