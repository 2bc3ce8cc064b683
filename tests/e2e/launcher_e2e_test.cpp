// The real build/bin/korvlink in launcher mode: a temporary HOME and XDG_CONFIG_HOME, no display
// (messages arrive on standard error), and a recorder program as emulator and viewer.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/process.h"
#include "../support/recorded_argv.h"
#include "../support/temp_dir.h"

namespace {

using namespace std::string_literals;

class LauncherE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(home / "config/korvlink");
        std::filesystem::create_directories(home / "docs");
        recorded = home / "recorded";
    }

    std::string Docs(const std::string& name) const { return home / ("docs/" + name); }
    void Touch(const std::string& name) const { std::ofstream(Docs(name)) << "x"; }
    void Profile(const std::string& text) const {
        std::ofstream(home / "config/korvlink/korvlink.INI", std::ios::binary) << text;
    }
    void Commands(const std::string& emulator, const std::string& viewer) const {
        Profile("[Setup]\nKorvo path=" + emulator + "\nViewer path=" + viewer + "\n");
    }
    static std::string Recorder(const std::string& role) { return "\"" RECORDER_BINARY "\" " + role; }

    // Runs korvlink with `args`, in `directory`, with a clean environment plus `extraEnvironment`;
    // through `wrapper` (a command that runs the command after it) when one is given.
    ProcessResult Korvlink(const std::vector<std::string>& args, const std::string& directory = "",
                 const std::vector<std::string>& extraEnvironment = {},
                 const std::vector<std::string>& wrapper = {}) const {
        std::vector<std::string> argv = wrapper;
        argv.push_back(KORVLINK_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> environment = {
            "HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / "config"), "PATH=/usr/bin:/bin",
            "RECORDER_OUT=" + recorded};
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        return RunProcess({argv, environment, directory});
    }

    // The arguments the recorder received, once it has written them (korvlink does not wait).
    std::vector<std::string> Recorded() const {
        std::vector<std::string> parts = WaitForRecording(recorded);
        if (parts.empty()) parts.push_back("nothing started");
        return parts;
    }

    // Nothing was started: after korvlink has exited, a started recorder would already have run.
    bool NothingStarted() const {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return !std::filesystem::exists(recorded);
    }

    TempDir home;
    std::string recorded;
};

TEST_F(LauncherE2E, BothFilesStartTheEmulatorOnTheDataFile) {
    Commands(Recorder("emulator -keyboard Suomi"), Recorder("viewer"));
    Touch("Report");
    Touch("%Report");
    const std::string data = Docs("Report");
    for (const std::string& opened : {Docs("Report"), Docs("%Report")}) {
        SCOPED_TRACE(opened);
        std::filesystem::remove(recorded);
        const ProcessResult run = Korvlink({opened});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(Recorded(), (std::vector<std::string>{"emulator", "-keyboard", "Suomi", data, "marker=" + data}));
    }
}

TEST_F(LauncherE2E, OneFileStartsTheViewerOnTheFileThatExists) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    Touch("letter.txt");
    Touch("%lonely");
    for (const std::string& name : {"letter.txt"s, "lonely"s, "%lonely"s}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(recorded);
        const std::string present = Docs(name == "letter.txt" ? name : "%lonely");
        EXPECT_EQ(Korvlink({Docs(name)}).exitCode, 0);
        EXPECT_EQ(Recorded(), (std::vector<std::string>{"viewer", present, "marker=" + present}));
    }
}

TEST_F(LauncherE2E, FailuresAreReportedWithTheTitleAndExitZero) {
    Touch("both");
    Touch("%both");
    Touch("one");
    const std::string both = Docs("both");
    const std::string one = Docs("one");
    struct Case {
        const char* name;
        std::string profile;
        std::string document;
        std::string message;
    };
    const Case cases[] = {
        {"neither file", "[Setup]\nKorvo path=x\nViewer path=y\n", Docs("Missing"),
         "Cannot find file " + Docs("Missing")},
        {"neither file, both commands empty", "", Docs("Missing"), "Cannot find file " + Docs("Missing")},
        {"emulator empty", "[Setup]\nKorvo path=\nViewer path=" + Recorder("v") + "\n", both,
         "Korvo path is not defined!"},
        {"viewer empty", "[Setup]\nKorvo path=" + Recorder("e") + "\n", one, "Viewer path is not defined!"},
        {"no profile at all", "", both, "Korvo path is not defined!"},
        {"command of blanks", "[Setup]\nKorvo path=\"   \"\n", both, "Could not start     \"" + both + "\""},
        {"no such program", "[Setup]\nViewer path=no-such-program -x\n", one,
         "Could not start no-such-program -x \"" + one + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile(c.profile);
        const ProcessResult run = Korvlink({c.document});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errors, "korvlink: " + c.message + "\n");
    }
    EXPECT_TRUE(NothingStarted());
}

TEST_F(LauncherE2E, AwkwardFileNamesArriveByteForByte) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    const std::string names[] = {
        "with blanks  and  more", "quote\"inside", "ends in quote\"", "back\\slash\\", "$(touch pwned)",
        "a\"; rm -rf ~; \"", "semi;colon", "-leading-dash", "not utf-8 \xff\xfe", "new\nline", "'single'",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Touch(name);
        std::filesystem::remove(recorded);
        EXPECT_EQ(Korvlink({Docs(name)}).exitCode, 0);
        EXPECT_EQ(Recorded(), (std::vector<std::string>{"viewer", Docs(name), "marker=" + Docs(name)}));
    }
    EXPECT_FALSE(std::filesystem::exists(home / "docs/pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    // A relative name that looks like an option is still just the document.
    std::filesystem::remove(recorded);
    EXPECT_EQ(Korvlink({"-leading-dash"}, home / "docs").exitCode, 0);
    EXPECT_EQ(Recorded().at(1), "-leading-dash");
}

TEST_F(LauncherE2E, AHandWrittenProfileIsReadAsWindowsReadsIt) {
    Profile("; written by hand\r\n[ setup ]\r\n  KORVO PATH  =  '" + Recorder("emulator") + "'  \r\n"
            "Viewer path = x\r\n[Setup]\r\nKorvo path=ignored second section\r\n");
    Touch("Report");
    Touch("%Report");
    EXPECT_EQ(Korvlink({Docs("Report")}).exitCode, 0);
    EXPECT_EQ(Recorded().at(0), "emulator");
}

TEST_F(LauncherE2E, ADocumentHandedBackStartsNothing) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    Touch("letter");
    const ProcessResult run = Korvlink({Docs("letter")}, "", {"KORVLINK_OPENED_DOCUMENT=" + Docs("letter")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find(Docs("letter")), std::string::npos);
    EXPECT_TRUE(NothingStarted());
}

// A settings file korvlink cannot read (not a regular file, or far too large) counts as missing:
// the launcher says the command it needs is not defined. It neither waits on a FIFO nor reads
// without end; a file of 200 MB once took 14 s and 2.5 GB to open one document.
// Settings that cannot be read give every key its default, as missing ones do, but are named
// with the reason: on standard error, and under the message that a command is not defined (its
// lines joined by " / " on standard error).
TEST_F(LauncherE2E, SettingsThatCannotBeReadAreNamedNotTakenAsMissing) {
    Touch("one");
    const std::string settings = home / "config/korvlink/korvlink.INI";
    const struct {
        const char* name;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a FIFO", [&] { mkfifo(settings.c_str(), 0644); }, "Not a regular file"},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", settings); }, "Not a regular file"},
        {"a file of 200 MB",
         [&] {
             std::ofstream file(settings, std::ios::binary);
             file << "[Setup]\nViewer path=" << Recorder("viewer") << "\n";
             const std::string lines(1 << 20, '\n');
             for (int megabyte = 0; megabyte < 200; ++megabyte) file << lines;
         },
         "File too large"},
    };
    // A read without end would fail the test under this limit, not exhaust the machine; the
    // sanitizers reserve more address space than that and go without.
    std::vector<std::string> limited;
    if (!KORVLINK_SANITIZED) limited = {"sh", "-c", "ulimit -v 1048576 && exec \"$0\" \"$@\""};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settings);
        c.make();
        const ProcessResult run = Korvlink({Docs("one")}, "", {}, limited);
        EXPECT_EQ(run.exitCode, 0);
        const std::string because = settings + ": " + c.reason;
        EXPECT_EQ(run.errors, "korvlink: ignored the settings in " + because +
                                  "\nkorvlink: Viewer path is not defined! / " + because + "\n");
    }
    std::filesystem::remove(settings);
    EXPECT_TRUE(NothingStarted());
}

// Started with its standard streams closed, korvlink opens them on /dev/null first: its own
// messages cannot land in a file it opened later, and the program it starts gets three streams.
TEST_F(LauncherE2E, ClosedStandardStreamsAreOpenedOnDevNull) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    Touch("letter");
    const struct {
        const char* closing;
        std::string streams;
    } cases[] = {
        {"<&- >&- 2>&-", "streams=null null null"},
        {"2>&-", "streams=null open null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closing);
        std::filesystem::remove(recorded);
        const ProcessResult run = Korvlink({Docs("letter")}, "", {"RECORDER_STREAMS=1"},
                                           {"sh", "-c", std::string("exec \"$0\" \"$@\" ") + c.closing});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(Recorded(),
                  (std::vector<std::string>{"viewer", Docs("letter"), "marker=" + Docs("letter"), c.streams}));
    }
}

// korvlink's second guard against loops, which needs nothing of the environment to reach the
// next korvlink: a document started four times in a row, each within a second of the one
// before, is refused the fifth time, with a message that names the program started. The record
// lives under XDG_RUNTIME_DIR; without one there is no such guard.
TEST_F(LauncherE2E, TheFifthStartInARowOfADocumentIsRefused) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    Touch("letter");
    Touch("other");
    mkdir((home / "run").c_str(), 0700);
    const std::vector<std::string> runtime = {"XDG_RUNTIME_DIR=" + (home / "run")};
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        std::filesystem::remove(recorded);
        EXPECT_EQ(Korvlink({Docs("letter")}, "", runtime).errors, "");
        EXPECT_EQ(Recorded().at(1), Docs("letter"));
    }
    std::filesystem::remove(recorded);
    const ProcessResult refused = Korvlink({Docs("letter")}, "", runtime);
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_EQ(refused.errors, "korvlink: The program " RECORDER_BINARY " started for " + Docs("letter") +
                                  " handed it back, and opening it again would start it again and again. Choose "
                                  "another viewer in the setup dialog.\n");
    EXPECT_TRUE(NothingStarted());

    // Another document starts, and so does this one where the runtime folder is missing (korvlink
    // never makes that folder) or others may write to it (what it holds could be theirs): there
    // korvlink keeps no record.
    EXPECT_EQ(Korvlink({Docs("other")}, "", runtime).errors, "");
    EXPECT_EQ(Korvlink({Docs("letter")}, "", {"XDG_RUNTIME_DIR=" + (home / "gone")}).errors, "");
    EXPECT_FALSE(std::filesystem::exists(home / "gone"));
    mkdir((home / "shared").c_str(), 0700);
    chmod((home / "shared").c_str(), 0777);
    EXPECT_EQ(Korvlink({Docs("letter")}, "", {"XDG_RUNTIME_DIR=" + (home / "shared")}).errors, "");
    EXPECT_FALSE(std::filesystem::exists(home / "shared/korvlink"));
}

// A viewer that hands the document to an instance of itself already running, which asks the
// desktop to open it: the desktop starts korvlink again without the marker in the environment.
// The stand-in viewer below does that at once; it gives up after 20 turns, so that a loop
// korvlink does not stop still ends.
TEST_F(LauncherE2E, ALoopThatLosesTheMarkerStopsAfterFourStarts) {
    const std::string script = home / "hand-back.sh";
    std::ofstream(script) << "echo started >>\"$HANDBACK_DIR/starts\"\n"
                             "[ \"$(wc -l <\"$HANDBACK_DIR/starts\")\" -ge 20 ] && exit 0\n"
                             "exec env -u KORVLINK_OPENED_DOCUMENT \"$HANDBACK_KORVLINK\" \"$1\" 2>>\"$HANDBACK_DIR/errors\"\n";
    Commands(Recorder("emulator"), "sh \"" + script + "\"");
    Touch("letter");
    mkdir((home / "run").c_str(), 0700);
    EXPECT_EQ(Korvlink({Docs("letter")}, "",
                       {"XDG_RUNTIME_DIR=" + (home / "run"), "HANDBACK_DIR=" + home.Path(),
                        "HANDBACK_KORVLINK=" KORVLINK_BINARY})
                  .exitCode,
              0);
    const auto starts = [&] {
        const std::string text = ReadFileText(home / "starts");
        return std::count(text.begin(), text.end(), '\n');
    };
    for (int i = 0; i < 500 && ReadFileText(home / "errors").empty() && starts() < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // no start comes after the refusal
    EXPECT_EQ(starts(), 4);
    EXPECT_NE(ReadFileText(home / "errors").find(Docs("letter") + " handed it back"), std::string::npos);
}

// The record is kept by the rules of every file korvlink writes: what was planted in its place is
// neither written nor waited for, and the document still opens. So it does, after seconds, when
// the record's lock is not let go (a korvlink stopped while it holds it).
TEST_F(LauncherE2E, APlantedRecordOfStartsIsLeftAlone) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    Touch("letter");
    const std::string folder = home / "run/korvlink", record = folder + "/recent-starts";
    std::filesystem::create_directories(folder);
    int held = -1;
    std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a FIFO", [&] { mkfifo(record.c_str(), 0600); }},
        {"a record whose lock is held",
         [&] {
             std::ofstream(record) << "";
             held = open(record.c_str(), O_RDWR | O_CLOEXEC);
             ASSERT_EQ(flock(held, LOCK_EX), 0);
         }},
    };
    if (geteuid() == 0) {
        cases.emplace_back("another user's link to a file of the user's", [&] {
            std::ofstream(home / "mine") << "kept";
            std::filesystem::create_symlink(home / "mine", record);
            const passwd* nobody = getpwnam("nobody");
            lchown(record.c_str(), nobody != nullptr ? nobody->pw_uid : 65534, 0);
        });
    }
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove(record);
        plant();
        const auto planted = std::filesystem::symlink_status(record).type();
        std::filesystem::remove(recorded);
        EXPECT_EQ(Korvlink({Docs("letter")}, "", {"XDG_RUNTIME_DIR=" + (home / "run")}).errors, "");
        EXPECT_EQ(Recorded().at(1), Docs("letter"));
        EXPECT_EQ(std::filesystem::symlink_status(record).type(), planted);
        if (held >= 0) close(held);
        held = -1;
    }
    if (geteuid() == 0) {
        EXPECT_EQ(ReadFileText(home / "mine"), "kept");
    }
}

TEST_F(LauncherE2E, SetupModeWithoutADisplaySaysSoAndSavesNothing) {
    const ProcessResult run = Korvlink({});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.errors, "Korvo Explorer extension: cannot be shown: no graphical display is available.\n");
    EXPECT_FALSE(std::filesystem::exists(home / "config/korvlink/korvlink.INI"));
}

// --help, --version and wrong uses of the options answer on the standard streams and start nothing.
TEST_F(LauncherE2E, OptionsAnswerAndStartNothing) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string outputStart, errors;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: korvlink [FILE]\n", ""},
        {{"--version"}, 0, "korvlink " KORVLINK_VERSION "\n", ""},
        {{"--help", "x"}, 2, "", "korvlink: --help takes no argument\nTry 'korvlink --help'.\n"},
        {{"--dry-run"}, 2, "", "korvlink: --dry-run needs exactly one file\nTry 'korvlink --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProcessResult run = Korvlink(c.args, Docs(""));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output.substr(0, c.outputStart.size()), c.outputStart);
        EXPECT_EQ(run.errors, c.errors);
    }
    EXPECT_TRUE(NothingStarted());
}

// A document may be called anything: one named like an option opens, and after "--" every name
// is a document. A name like an option that is no file is missing, as any other name.
TEST_F(LauncherE2E, DocumentsNamedLikeOptionsOpen) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    for (const char* name : {"--help", "--dry-run", "--"}) Touch(name);
    struct Case {
        std::vector<std::string> args;
        std::string opened;  // empty: nothing starts, and errors says why
        std::string errors;
    };
    const Case cases[] = {
        {{"--help"}, "--help", ""},
        {{"--dry-run", "x"}, "", "korvlink: Cannot find file --dry-run\" \"x\n"},
        {{"--"}, "--", ""},
        {{"--", "--version"}, "", "korvlink: Cannot find file --version\n"},
        {{"--frobnicate"}, "", "korvlink: Cannot find file --frobnicate\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
        std::filesystem::remove(recorded);
        const ProcessResult run = Korvlink(c.args, Docs(""));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.output, "");
        if (c.opened.empty()) {
            EXPECT_TRUE(NothingStarted());
        } else {
            EXPECT_EQ(Recorded(), (std::vector<std::string>{"viewer", c.opened, "marker=" + Docs(c.opened)}));
        }
    }
}

// A relative name that begins with a blank or a double quote names that file, not the file the
// tail rules would make of it by dropping those bytes; opened and in a dry run alike.
TEST_F(LauncherE2E, ARelativeNameBeginningWithABlankOrAQuoteOpensThatFile) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    for (const char* name : {" report", "report", "\"start", "start"}) Touch(name);
    for (const std::string name : {" report", "\"start"}) {
        SCOPED_TRACE(name);
        const std::string opened = "./" + name;
        std::filesystem::remove(recorded);
        EXPECT_EQ(Korvlink({name}, Docs("")).errors, "");
        EXPECT_EQ(Recorded(), (std::vector<std::string>{"viewer", opened, "marker=" + Docs(name)}));
        const ProcessResult dry = Korvlink({"--dry-run", name}, Docs(""));
        EXPECT_EQ(dry.exitCode, 0);
        EXPECT_EQ(dry.output.substr(0, dry.output.find("Resource fork")),
                  "Document: " + opened + "\nData file: " + opened + " (present)\n");
    }
}

// --dry-run tells which rule applies and what would start, by the same rules and settings as
// opening the document, and changes nothing: nothing starts, no file is written, not even the
// record of recent starts.
TEST_F(LauncherE2E, ADryRunTellsWhatWouldHappenAndChangesNothing) {
    Touch("both");
    Touch("%both");
    Touch("one");
    Touch("%fork");
    const std::string recorder = "'" RECORDER_BINARY "'";
    const std::string both = Docs("both"), one = Docs("one"), fork = Docs("%fork"), missing = Docs("missing");
    struct Case {
        const char* name;
        std::string emulator, viewer, document;
        std::vector<std::string> environment;
        int exitCode;
        std::string output;
    };
    const Case cases[] = {
        {"both files", Recorder("emulator -keyboard Suomi"), Recorder("viewer"), both, {}, 0,
         "Document: " + both + "\nData file: " + both + " (present)\nResource fork: " + Docs("%both") +
             " (present)\nRule: both files exist: the Korvo command opens the data file\nCommand: " +
             Recorder("emulator -keyboard Suomi") + "\nWould start " RECORDER_BINARY " with these arguments:\n" +
             recorder + " \\\n'emulator' \\\n'-keyboard' \\\n'Suomi' \\\n'" + both + "'\n"},
        {"only the resource fork", Recorder("emulator"), Recorder("viewer"), fork, {}, 0,
         "Document: " + fork + "\nData file: " + Docs("fork") + " (missing)\nResource fork: " + fork +
             " (present)\nRule: only the resource fork exists: the viewer command opens it\nCommand: " +
             Recorder("viewer") + "\nWould start " RECORDER_BINARY " with these arguments:\n" + recorder +
             " \\\n'viewer' \\\n'" + fork + "'\n"},
        {"neither file", Recorder("emulator"), Recorder("viewer"), missing, {}, 1,
         "Document: " + missing + "\nData file: " + missing + " (missing)\nResource fork: " + Docs("%missing") +
             " (missing)\nRule: neither file exists\nNothing would start: Cannot find file " + missing + "\n"},
        {"no viewer command", Recorder("emulator"), "", one, {}, 1,
         "Document: " + one + "\nData file: " + one + " (present)\nResource fork: " + Docs("%one") +
             " (missing)\nRule: only the data file exists: the viewer command opens it\n"
             "Nothing would start: Viewer path is not defined!\n"},
        {"no such program", "no-such-program -a", "", both, {}, 1,
         "Document: " + both + "\nData file: " + both + " (present)\nResource fork: " + Docs("%both") +
             " (present)\nRule: both files exist: the Korvo command opens the data file\n"
             "Command: no-such-program -a\nNothing would start: Could not start no-such-program -a \"" + both +
             "\"\nNo program 'no-such-program' is found on PATH, or it may not be executed.\n"},
        {"handed back", Recorder("emulator"), Recorder("viewer"), one, {"KORVLINK_OPENED_DOCUMENT=" + one}, 1,
         "Document: " + one + "\nRule: a loop: the program korvlink started for this document handed it back, "
             "or it was started too often in a row\nNothing would start: The program " RECORDER_BINARY " started for " +
             one +
             " handed it back, and opening it again would start it again and again. Choose another viewer in "
             "the setup dialog.\n"},
    };
    mkdir((home / "run").c_str(), 0700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Commands(c.emulator, c.viewer);
        const std::string settings = ReadFileText(home / "config/korvlink/korvlink.INI");
        std::vector<std::string> environment = c.environment;
        environment.push_back("XDG_RUNTIME_DIR=" + (home / "run"));
        const ProcessResult run = Korvlink({"--dry-run", c.document}, "", environment);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(NothingStarted());
        EXPECT_FALSE(std::filesystem::exists(home / "run/korvlink"));
        EXPECT_EQ(ReadFileText(home / "config/korvlink/korvlink.INI"), settings);
    }
}

// The arguments a dry run prints, pasted into a shell, start what opening the document starts,
// byte for byte, whatever the command's quoting and the document's name.
TEST_F(LauncherE2E, ADryRunsArgumentsPastedIntoAShellAreWhatARealRunStarts) {
    Commands(Recorder("emulator"), Recorder("viewer \"two words\" it's a\\\"b $HOME"));
    const std::string name = "it's \"odd\" $HOME;`id`\n\xE9";
    Touch(name);
    const ProcessResult dry = Korvlink({"--dry-run", Docs(name)});
    ASSERT_EQ(dry.exitCode, 0) << dry.output;
    const std::string pasted = dry.output.substr(dry.output.find("arguments:\n") + 11);
    const ProcessResult shell =
        RunProcess({{"/bin/sh", "-c", pasted}, {"PATH=/usr/bin:/bin", "RECORDER_OUT=" + recorded}});
    ASSERT_EQ(shell.exitCode, 0) << shell.errors;
    std::vector<std::string> fromShell = Recorded();
    fromShell.pop_back();  // the marker, which only korvlink sets

    std::filesystem::remove(recorded);
    EXPECT_EQ(Korvlink({Docs(name)}).exitCode, 0);
    std::vector<std::string> fromKorvlink = Recorded();
    fromKorvlink.pop_back();
    EXPECT_EQ(fromShell, fromKorvlink);
    EXPECT_EQ(fromKorvlink, (std::vector<std::string>{"viewer", "two words", "it's", "a\"b", "$HOME", Docs(name)}));
}

// The record of recent starts refuses a document started four times in a row: a dry run reads
// that verdict, and leaves the record exactly as it was.
TEST_F(LauncherE2E, ADryRunReadsTheRecordOfStartsWithoutChangingIt) {
    Commands(Recorder("emulator"), Recorder("viewer"));
    Touch("letter");
    mkdir((home / "run").c_str(), 0700);
    const std::vector<std::string> runtime = {"XDG_RUNTIME_DIR=" + (home / "run")};
    const std::string record = home / "run/korvlink/recent-starts";
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        const std::string before = ReadFileText(record);
        const ProcessResult dry = Korvlink({"--dry-run", Docs("letter")}, "", runtime);
        EXPECT_EQ(dry.exitCode, 0) << dry.output;
        EXPECT_EQ(ReadFileText(record), before);
        EXPECT_EQ(Korvlink({Docs("letter")}, "", runtime).errors, "");
    }
    const std::string before = ReadFileText(record);
    const ProcessResult dry = Korvlink({"--dry-run", Docs("letter")}, "", runtime);
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_NE(dry.output.find("Rule: a loop"), std::string::npos) << dry.output;
    EXPECT_EQ(ReadFileText(record), before);
}

}  // namespace
