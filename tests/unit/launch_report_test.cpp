// A dry run through the whole program: the application object on the headless backends, with
// the same start-up, settings reads and plan as launcher mode, told on standard output.

#include "launcher/launch_report.h"

#include <gtest/gtest.h>

#include "app/launcher_app.h"
#include "platform/headless/headless_system.h"
#include "platform/headless/headless_ui.h"

namespace {

const std::string kData = "/home/ann/Mac/Report";
const std::string kFork = "/home/ann/Mac/%Report";
const std::string kCommands = "[Setup]\nKorvo path=korvo -keyboard Suomi\nViewer path=less\n";

class DryRunTest : public ::testing::Test {
protected:
    DryRunTest() {
        // Dry-run mode makes the application tell its plan on standardOutput instead of acting on
        // it. The checks below, that no "start" or "write" event is recorded, depend on this.
        system.dryRun = true;
        // POSIX paths with case-sensitive matching, so kData and kFork must match the entries of
        // presentPaths byte for byte to count as present.
        system.style = PathStyle::kPosix;
        system.ignoreCase = false;
        system.moduleFileName = "/usr/bin/korvlink";
        // Maps a command's first word to the program file the report names, so 'korvo' gives
        // /opt/korvo/bin/korvo. A word missing from the map, such as 'nano', gives the "not found
        // on PATH" case.
        system.programFiles = {{"korvo", "/opt/korvo/bin/korvo"}, {"less", "/usr/bin/less"}};
    }
    // Runs the whole application once, as a launch with the document as its only argument, and
    // returns its exit code. Each call replaces the profile and command line, so the fixture can
    // serve several cases in turn.
    int Run(const std::string& profile, const std::string& document) {
        system.profileFiles["korvlink.INI"] = profile;
        // Both the program and the document are quoted, so a document path with blanks still
        // reaches the application as one argument.
        system.commandLine = "\"/usr/bin/korvlink\" \"" + document + "\"";
        return AfxWinMain(app, system, ui);
    }

    HeadlessSystem system;
    HeadlessUi ui;
    CLauncherApp app;
};

// Builds the report's first three lines. The two arguments are the " (present)" or " (missing)"
// suffixes for the data file and the resource fork, in that order.
std::string Head(const std::string& data, const std::string& fork) {
    return "Document: " + kData + "\nData file: " + kData + data + "\nResource fork: " + kFork + fork + "\n";
}

TEST_F(DryRunTest, TellsTheRuleAndWhatWouldStart) {
    const std::string present = " (present)", missing = " (missing)";
    struct Case {
        const char* name;
        std::string profile;
        std::set<std::string> present;
        std::string handedBack;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        {"both files", kCommands, {kData, kFork}, "", 0,
         Head(present, present) + "Rule: both files exist: the Korvo command opens the data file\n"
             "Command: korvo -keyboard Suomi\nWould start /opt/korvo/bin/korvo with these arguments:\n"
             "'korvo' \\\n'-keyboard' \\\n'Suomi' \\\n'" + kData + "'\n"},
        {"only the data file", kCommands, {kData}, "", 0,
         Head(present, missing) + "Rule: only the data file exists: the viewer command opens it\n"
             "Command: less\nWould start /usr/bin/less with these arguments:\n'less' \\\n'" + kData + "'\n"},
        {"only the resource fork", kCommands, {kFork}, "", 0,
         Head(missing, present) + "Rule: only the resource fork exists: the viewer command opens it\n"
             "Command: less\nWould start /usr/bin/less with these arguments:\n'less' \\\n'" + kFork + "'\n"},
        {"neither file", kCommands, {}, "", 1,
         Head(missing, missing) + "Rule: neither file exists\nNothing would start: Cannot find file " + kData + "\n"},
        {"handed back: the start decided is refused", kCommands, {kData}, kData, 1,
         "Document: " + kData + "\nRule: a loop: the program korvlink started for this document handed it back, "
             "or it was started too often in a row\nNothing would start: The program less started for " + kData +
             " handed it back, and opening it again would start it again and again. Choose another viewer in "
             "the setup dialog.\n"},
        {"program not found on PATH", "[Setup]\nViewer path=nano -v\n", {kData}, "", 1,
         Head(present, missing) + "Rule: only the data file exists: the viewer command opens it\n"
             "Command: nano -v\nNothing would start: Could not start nano -v \"" + kData + "\"\n"
             "No program 'nano' is found on PATH, or it may not be executed.\n"},
        {"empty command: not defined", "[Setup]\nKorvo path=\nViewer path=less\n", {kData, kFork}, "", 1,
         Head(present, present) + "Rule: both files exist: the Korvo command opens the data file\n"
             "Nothing would start: Korvo path is not defined!\n"},
        {"a command of blanks names no program", "[Setup]\nViewer path=\"  \"\n", {kData}, "", 1,
         Head(present, missing) + "Rule: only the data file exists: the viewer command opens it\n"
             "Command:   \nNothing would start: Could not start    \"" + kData + "\"\n"
             "No program '' is found on PATH, or it may not be executed.\n"},
    };
    // The table's exit codes: 0 when a start would happen, 1 when the report ends in "Nothing
    // would start".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by every case, so output and events are cleared; otherwise each
        // case's text would be appended to the earlier ones.
        system.standardOutput.clear();
        system.events.clear();
        system.presentPaths = c.present;
        // A non-empty handedBack makes the loop rule win before any probe. That is why its
        // expected report has no data-file or fork line.
        system.handedBackDocument = c.handedBack;
        EXPECT_EQ(Run(c.profile, kData), c.exitCode);
        EXPECT_EQ(system.standardOutput, c.output);
        // Told, not done: nothing starts, is shown or is written.
        for (const std::string& event : system.events) {
            // rfind(prefix, 0) returns 0 only when the event begins with the prefix, so this fails
            // on any recorded start or write.
            EXPECT_NE(event.rfind("start", 0), 0u) << event;
            EXPECT_NE(event.rfind("write", 0), 0u) << event;
        }
        // ui is never cleared between cases, so these also show that no earlier case left a
        // message box or a dialog run.
        EXPECT_TRUE(ui.messageBoxes.empty());
        EXPECT_TRUE(ui.dialogRuns.empty());
    }
}

// The same reads and probes as launcher mode, in the same order; only the start is asked about
// instead of made.
TEST_F(DryRunTest, ReadsAndProbesAsLauncherModeDoes) {
    system.presentPaths = {kData, kFork};
    EXPECT_EQ(Run(kCommands, kData), 0);
    // Critical errors are quieted first, and both keys are read before any probe. The data file is
    // probed before the fork, and the run ends by asking for the program and the document instead
    // of starting it.
    const std::vector<std::string> expected = {
        "quiet critical errors", "read Setup/Korvo path", "read Setup/Viewer path", "probe " + kData,
        "probe " + kFork,        "find korvo -keyboard Suomi | " + kData,
    };
    EXPECT_EQ(system.events, expected);
}

TEST_F(DryRunTest, AReportThatCannotBeWrittenIsAFailure) {
    system.presentPaths = {kData, kFork};
    // Both files are present, so the plan would start Korvo. A report that cannot be written must
    // still turn the run into kExitNothingStarts.
    system.failStandardOutput = true;
    EXPECT_EQ(Run(kCommands, kData), kExitNothingStarts);
}

}  // namespace
