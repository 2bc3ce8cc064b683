/*
 * Tests the launch decision. DecideLaunch takes the document paths, whether the data and companion
 * files exist, and the emulator and viewer commands. It then either starts a command on a path or
 * reports a message. NamingUnreadSettings takes such a decision, the ProfileValue of the command
 * and the settings files' ProfileRead results, and may add lines to the message.
 * LaunchedCommandLine builds the line that is run from a command and a path.
 */
#include "launcher/launch_decision.h"

#include <gtest/gtest.h>

namespace {

// Both constants share their data and companion paths; they differ only in the first, the path
// that was opened.
const DocumentPaths kReport{"c:\\mac\\report", "c:\\mac\\report", "c:\\mac\\%report"};
const DocumentPaths kCompanionOpened{"c:\\mac\\%report", "c:\\mac\\report", "c:\\mac\\%report"};

TEST(LaunchDecision, ChoosesByWhichFilesArePresent) {
    using Action = LaunchDecision::Action;
    struct Case {
        const char* name;
        DocumentPaths paths;
        bool data, companion;
        std::string emulator, viewer;
        Action action;
        std::string commandOrMessage;
        std::string argument;
    };
    // With both files present the emulator starts on the data path; with exactly one, the viewer
    // starts on the file that exists; with neither, 'Cannot find file' names the opened path. An
    // empty command that is needed is reported as not defined, while an empty one that is not
    // needed is ignored. Blanks count as a set command and pass through unchanged.
    const Case cases[] = {
        {"both: emulator on the data path", kReport, true, true, "emu.exe -a", "view.exe",
         Action::kStart, "emu.exe -a", "c:\\mac\\report"},
        {"companion opened: emulator still on the data path", kCompanionOpened, true, true, "emu.exe", "view.exe",
         Action::kStart, "emu.exe", "c:\\mac\\report"},
        {"data only: viewer on the data path", kReport, true, false, "emu.exe", "view.exe",
         Action::kStart, "view.exe", "c:\\mac\\report"},
        {"companion only: viewer on the file that exists", kCompanionOpened, false, true, "emu.exe", "view.exe",
         Action::kStart, "view.exe", "c:\\mac\\%report"},
        {"neither", kReport, false, false, "emu.exe", "view.exe",
         Action::kReport, "Cannot find file c:\\mac\\report", ""},
        {"neither, companion opened: the opened path", kCompanionOpened, false, false, "", "",
         Action::kReport, "Cannot find file c:\\mac\\%report", ""},
        {"both, emulator empty, viewer set", kReport, true, true, "", "view.exe",
         Action::kReport, "Korvo path is not defined!", ""},
        {"one, viewer empty, emulator set", kReport, true, false, "emu.exe", "",
         Action::kReport, "Viewer path is not defined!", ""},
        {"one, emulator empty does not matter", kReport, false, true, "", "view.exe",
         Action::kStart, "view.exe", "c:\\mac\\%report"},
        {"a command of blanks counts as set", kReport, true, true, "   ", "",
         Action::kStart, "   ", "c:\\mac\\report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchDecision decision = DecideLaunch(c.paths, c.data, c.companion, c.emulator, c.viewer);
        EXPECT_EQ(decision.action, c.action);
        // Only the fields of the chosen action are compared: command and argument for kStart, the
        // message otherwise.
        if (c.action == Action::kStart) {
            EXPECT_EQ(decision.command, c.commandOrMessage);
            EXPECT_EQ(decision.argument, c.argument);
        } else {
            EXPECT_EQ(decision.message, c.commandOrMessage);
        }
    }
}

// Several files are read on Windows (the user's, then older copies): each one not read is named,
// unless the user's own file holds the command (left empty by the user).
TEST(LaunchDecision, NotDefinedNamesTheSettingsFilesThatWereNotRead) {
    using Source = ProfileValue::Source;
    // Each file is either read, refused with a reason, or missing. Only a refused file adds a
    // line.
    const ProfileRead own{"C:\\u\\KORVLINK.INI", ProfileRead::Outcome::kRefused, "Locked"};
    const ProfileRead ownRead{"C:\\u\\KORVLINK.INI", ProfileRead::Outcome::kRead, ""};
    const ProfileRead older{"C:\\WINDOWS\\KORVLINK.INI", ProfileRead::Outcome::kRefused, "Access is denied."};
    const ProfileRead olderMissing{"C:\\WINDOWS\\KORVLINK.INI", ProfileRead::Outcome::kMissing, ""};
    struct Case {
        const char* name;
        bool data, companion;
        Source source;
        std::vector<ProfileRead> reads;
        std::string message;
    };
    // Refused files add 'path: reason' lines in the order given. A kUserFile source adds none at
    // all. A 'Cannot find file' decision is left as it is.
    const Case cases[] = {
        {"own file not read", true, true, Source::kDefault, {own, olderMissing},
         "Korvo path is not defined!\nC:\\u\\KORVLINK.INI: Locked"},
        {"both not read, a line each", true, false, Source::kDefault, {own, older},
         "Viewer path is not defined!\nC:\\u\\KORVLINK.INI: Locked\nC:\\WINDOWS\\KORVLINK.INI: Access is denied."},
        {"an older copy holds it empty, the own file not read", true, true, Source::kOtherFile, {own, olderMissing},
         "Korvo path is not defined!\nC:\\u\\KORVLINK.INI: Locked"},
        {"the user's own file holds it empty", true, true, Source::kUserFile, {ownRead, older},
         "Korvo path is not defined!"},
        {"every file read", true, true, Source::kDefault, {ownRead, olderMissing}, "Korvo path is not defined!"},
        {"neither file: not about settings", false, false, Source::kDefault, {own, older},
         "Cannot find file c:\\mac\\report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileValue empty{"", c.source};
        // Both commands are empty, so any case with a file present yields a not-defined message to
        // extend.
        const LaunchDecision decided = DecideLaunch(kReport, c.data, c.companion, "", "");
        EXPECT_EQ(NamingUnreadSettings(decided, empty, c.reads).message, c.message);
    }
    // A command that starts is left alone.
    const LaunchDecision start = DecideLaunch(kReport, true, true, "emu.exe", "");
    EXPECT_EQ(NamingUnreadSettings(start, ProfileValue{"emu.exe", Source::kOtherFile}, {own}).message, "");
}

TEST(LaunchDecision, LaunchedCommandLineIsCommandBlankQuotedPath) {
    EXPECT_EQ(LaunchedCommandLine("emu.exe -a", "c:\\mac\\report"), "emu.exe -a \"c:\\mac\\report\"");
    // The command is kept exactly: no quotes added, nothing trimmed.
    EXPECT_EQ(LaunchedCommandLine(" c:\\my emu\\e.exe ", "r"), " c:\\my emu\\e.exe  \"r\"");
    // Even with both inputs empty, the blank and the empty quoted path are written.
    EXPECT_EQ(LaunchedCommandLine("", ""), " \"\"");
}

}  // namespace
