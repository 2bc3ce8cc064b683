// Launcher mode through the whole program: the application object on the headless backends.

#include <gtest/gtest.h>

#include "../support/headless_system_fixture.h"
#include "app/launcher_app.h"
#include "platform/headless/headless_ui.h"

namespace {

// Runs the launcher application end to end against the headless system and UI. Run only sets the
// command line, so any state left in `system` and `ui` by an earlier Run in the same test carries
// over unless cleared.
class RunLauncherTest : public ::testing::Test, public HeadlessSystemFixture {
protected:
    int Run(const std::string& commandLine) {
        system.commandLine = commandLine;
        return AfxWinMain(app, system, ui);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : ui.messageBoxes) texts.push_back(box.text);
        return texts;
    }

    HeadlessUi ui;
    CLauncherApp app;
};

// Both profile values are read before any file is probed. The path is lower-cased, and after it
// the same name with "%" before its last part is probed. With both files present, the Korvo
// command starts the plain path, its arguments kept ("emu.exe -a").
TEST_F(RunLauncherTest, ReadsBothCommandsThenProbesBothPathsThenStarts) {
    SetProfile("[Setup]\nKorvo path=emu.exe -a\nViewer path=view.exe\n");
    system.presentPaths = {"c:\\mac\\report", "c:\\mac\\%report"};
    EXPECT_EQ(Run("\"C:\\TOOLS\\KORVLINK.EXE\" \"C:\\Mac\\Report\""), 0);
    const std::vector<std::string> expected = {
        "quiet critical errors",  "read Setup/Korvo path",      "read Setup/Viewer path",
        "probe c:\\mac\\report",  "probe c:\\mac\\%report",     "start emu.exe -a | c:\\mac\\report",
    };
    EXPECT_EQ(system.events, expected);
    EXPECT_TRUE(ui.messageBoxes.empty());
}

// Which command is needed follows from the files present: both need the Korvo path, one needs the
// viewer path, and neither gives "Cannot find file". Run returns 0 even when it reports a failure.
// A start result of 2 makes the start fail; 33 is used elsewhere.
TEST_F(RunLauncherTest, ReportsEachFailureInABoxWithTheTitle) {
    struct Case {
        const char* name;
        std::string profile;
        std::string unreadBecause;  // empty: the profile file was read
        std::set<std::string> present;
        int startResult;
        std::string message;
    };
    const std::string both = "[Setup]\nKorvo path=emu.exe\nViewer path=view.exe\n";
    // An empty value counts as undefined. An unread profile adds its reason as a second line only
    // to the "not defined" messages.
    const Case cases[] = {
        {"neither file, lower-cased path", both, "", {}, 33, "Cannot find file c:\\mac\\report"},
        {"neither file, no profile at all", "", "", {}, 33, "Cannot find file c:\\mac\\report"},
        {"no profile, both files", "", "", {"c:\\mac\\report", "c:\\mac\\%report"}, 33, "Korvo path is not defined!"},
        {"no profile, one file", "", "", {"c:\\mac\\report"}, 33, "Viewer path is not defined!"},
        {"empty value is not defined", "[Setup]\nKorvo path=\nViewer path=v\n", "",
         {"c:\\mac\\report", "c:\\mac\\%report"}, 33, "Korvo path is not defined!"},
        {"start fails", both, "", {"c:\\mac\\report"}, 2, "Could not start view.exe \"c:\\mac\\report\""},
        // A file that could not be read is named under the first line, which stays as it was.
        {"profile not read, both files", both, "Locked", {"c:\\mac\\report", "c:\\mac\\%report"}, 33,
         "Korvo path is not defined!\nKORVLINK.INI: Locked"},
        {"profile not read, one file", both, "Locked", {"c:\\mac\\%report"}, 33,
         "Viewer path is not defined!\nKORVLINK.INI: Locked"},
        {"profile not read, neither file: as before", both, "Locked", {}, 33, "Cannot find file c:\\mac\\report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new HeadlessSystem, because events, present paths and refused
        // profiles from the previous case would otherwise remain.
        HeadlessSystem fresh;
        system = fresh;
        ui.messageBoxes.clear();
        SetProfile(c.profile);
        // Makes reading the profile file fail with this text as its reason.
        if (!c.unreadBecause.empty()) system.refusedProfileFiles["KORVLINK.INI"] = c.unreadBecause;
        system.presentPaths = c.present;
        system.startResult = c.startResult;
        EXPECT_EQ(Run("KORVLINK \"C:\\Mac\\Report\""), 0);
        ASSERT_EQ(ui.messageBoxes.size(), 1u);
        EXPECT_EQ(ui.messageBoxes[0].text, c.message);
        EXPECT_EQ(ui.messageBoxes[0].caption, "KORVLINK");
        EXPECT_EQ(ui.messageBoxes[0].type, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(ui.messageBoxes[0].owner, nullptr);
    }
}

// With no profile, the presets that setup mode offers are not used, so the Korvo path counts as
// undefined.
TEST_F(RunLauncherTest, SetupDefaultsDoNotApplyInLauncherMode) {
    system.presentPaths = {"c:\\mac\\report", "c:\\mac\\%report"};
    Run("KORVLINK c:\\mac\\report");
    EXPECT_EQ(Texts(), std::vector<std::string>{"Korvo path is not defined!"});
}

// A tail of nothing but spaces is treated as no document.
TEST_F(RunLauncherTest, AnEmptyTailProbesNothingAndOpensTheSetupDialog) {
    Run("\"C:\\TOOLS\\KORVLINK.EXE\"   ");
    // rfind with position 0 returns 0 only when the event begins with "probe".
    for (const std::string& event : system.events) EXPECT_NE(event.rfind("probe", 0), 0u) << event;
    ASSERT_EQ(ui.dialogRuns.size(), 1u);
    EXPECT_EQ(ui.dialogRuns[0].templateId, 102);
}

// With POSIX paths and case-sensitive names, the document is probed and started exactly as typed.
// The profile is looked up under "korvlink.INI", the module's file name with ".INI" added. Only
// the "%" file exists, so the viewer command starts it.
TEST_F(RunLauncherTest, LinuxPathsAreNotLowerCased) {
    system.style = PathStyle::kPosix;
    system.ignoreCase = false;
    system.moduleFileName = "/usr/bin/korvlink";
    system.profileFiles["korvlink.INI"] = "[Setup]\nViewer path=view\n";
    system.presentPaths = {"/home/ann/Mac/%Report"};
    Run("\"/usr/bin/korvlink\" \"/home/ann/Mac/%Report\"");
    EXPECT_EQ(system.events.back(), "start view | /home/ann/Mac/%Report");
}

// The message names the program that was started, by the command's first word.
TEST_F(RunLauncherTest, ADocumentHandedBackStartsNothing) {
    const std::pair<std::string, std::string> commands[] = {
        {"xdg-open", "xdg-open"},
        {"\"C:\\Program Files\\View It\\view.exe\" /r", "C:\\Program Files\\View It\\view.exe"},
        {"view.exe\t\"two words\"", "view.exe"},
    };
    for (const auto& [command, program] : commands) {
        SCOPED_TRACE(command);
        system.events.clear();
        ui.messageBoxes.clear();
        SetProfile("[Setup]\nViewer path=" + command + "\n");
        system.presentPaths = {"c:\\mac\\report"};
        system.handedBackDocument = "c:\\mac\\report";
        Run("KORVLINK \"c:\\mac\\report\"");
        // Fails for any event that begins with "start".
        for (const std::string& event : system.events) EXPECT_EQ(event.rfind("start", 0), std::string::npos);
        ASSERT_EQ(ui.messageBoxes.size(), 1u);
        EXPECT_EQ(ui.messageBoxes[0].text,
                  "The program " + program +
                      " started for c:\\mac\\report handed it back, and opening it again would start it again and "
                      "again. Choose another viewer in the setup dialog.");
    }
}

}  // namespace
