// From the setup dialog to the started program, as a user goes: the real build/bin/korvlink in
// setup mode, driven by real key presses (xdotool) through its dialog and GTK's file chooser,
// OK; setup once more with OK alone; then a document opened with the real program, started
// by it as a recorder that writes which file ran and its whole argv. What starts must be what
// the user chose, whichever way the command came into the dialog. A decoy program lies where a
// command that lost its quotes would break ("<root>/apps" for "<root>/apps dir/rec"): it must
// never run.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/process.h"
#include "../support/recorded_argv.h"
#include "../support/temp_dir.h"
#include "support/keyboard_user.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr char kSetup[] = "Korvo Explorer extension";
constexpr char kChooser[] = "Open";
constexpr char kNotUtf8Folder[] = "\xE9" "diteur";

class RoundTrip : public ::testing::Test, public KeyboardUser {
public:
    RoundTrip() {
        for (const std::string& program : {Decoy(), AppsDir() + "/rec", Path("bin/rec"), Path("bin/xed"),
                                           Path(std::string(kNotUtf8Folder) + "/rec")}) {
            fs::create_directories(fs::path(program).parent_path());
            fs::copy_file(RECORDER_BINARY, program);
            fs::permissions(program, fs::perms::owner_all);
        }
        fs::create_directories(Path("docs"));
        for (const char* name : {"report", "%report", "letter"}) std::ofstream(Path(std::string("docs/") + name)) << "x";
    }

    std::string Path(const std::string& name) const { return root / name; }
    std::string Decoy() const { return Path("apps"); }
    std::string AppsDir() const { return Path("apps dir"); }

    // korvlink with `args`; with the display for setup mode, without one for launcher mode (a
    // message then goes to standard error instead of waiting for a user).
    std::unique_ptr<Process> Korvlink(const Strings& args, bool display) const {
        Strings argv = {KORVLINK_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        Strings environment = {"HOME=" + Path("home"), "XDG_CONFIG_HOME=" + Path("config"),
                               "XDG_DATA_HOME=" + Path("data"), "PATH=" + path,
                               "RECORDER_OUT=" + Path("recorded"), "RECORDER_WHOLE=1"};
        if (display) {
            for (const std::string& variable : Inherited({"DISPLAY", "GDK_BACKEND", "GTK_THEME", "NO_AT_BRIDGE",
                                                          "GSETTINGS_BACKEND", "ASAN_OPTIONS", "LSAN_OPTIONS"})) {
                environment.push_back(variable);
            }
        }
        return std::make_unique<Process>(Command{argv, environment});
    }

    // Setup mode, while `act` plays the user, who ends with OK.
    void Setup(const std::function<void(const RoundTrip&)>& act) const {
        std::unique_ptr<Process> korvlink = Korvlink({}, true);
        ASSERT_TRUE(Focus(kSetup)) << korvlink->Errors();
        act(*this);
        ASSERT_EQ(korvlink->Wait(), 0) << korvlink->Errors();
    }

    // Picks a file in the chooser the focused "..." button opens, typed into its location field:
    // a whole path (Ctrl+L opens the field), or a name in the folder it shows.
    void Choose(const std::string& typed) const {
        ASSERT_TRUE(Keys({"Return"}));
        ASSERT_TRUE(Focus(kChooser));
        if (typed[0] == '/') {
            ASSERT_TRUE(Keys({"ctrl+l"}));
        }
        ASSERT_TRUE(Type(typed));
        const std::vector<std::string> shown = Shown(kChooser);
        ASSERT_EQ(shown.size(), 1u);
        const std::string chooser = shown[0];
        const auto closed = [&](std::chrono::milliseconds limit) {
            for (int i = 0; i < limit / std::chrono::milliseconds(50); ++i) {
                const std::vector<std::string> now = Shown(kChooser);
                if (std::find(now.begin(), now.end(), chooser) == now.end()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return false;
        };
        // GTK: Enter is lost while the field still completes what was typed; the user presses
        // it again. Pressed again, it is sent to the chooser's window, so that it never reaches
        // the dialog's focused "..." button if the chooser has closed meanwhile.
        bool chosen = false, pressedAgain = false;
        for (int attempt = 0; attempt < 5 && !chosen; ++attempt) {
            if (attempt == 0) {
                ASSERT_TRUE(Keys({"Return"}));
            } else {
                pressedAgain = true;
                if (!Xdotool({"key", "--window", chooser, "Return"})) break;  // the chooser is gone
            }
            chosen = closed(std::chrono::seconds(3));
        }
        ASSERT_TRUE(chosen || closed(std::chrono::seconds(10))) << "focused: " << FocusedTitle();
        // Should the chooser still have closed just before the key pressed again reached it, the
        // key opens a second chooser from the "..." button, which the user closes with Escape.
        if (pressedAgain && WaitFor(kChooser, std::chrono::seconds(2))) {
            ASSERT_TRUE(Focus(kChooser));
            ASSERT_TRUE(Keys({"Escape"}));
            ASSERT_TRUE(WaitUntilGone(kChooser));
        }
        ASSERT_TRUE(Focus(kSetup)) << "focused: " << FocusedTitle();
    }

    // The shown windows with exactly that title.
    std::vector<std::string> Shown(const std::string& title) const {
        const std::optional<std::string> found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
        std::vector<std::string> windows;
        std::istringstream lines(found.value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) windows.push_back(line);
        }
        return windows;
    }

    // Opens the document and returns what the started program recorded: "program=" and the
    // file that ran, its whole argv, then "marker=...".
    Strings Open(const std::string& document) const {
        fs::remove(Path("recorded"));
        std::unique_ptr<Process> korvlink = Korvlink({document}, false);
        const int exitCode = korvlink->Wait();
        const Strings parts = WaitForRecording(Path("recorded"));
        if (parts.empty()) return {"nothing started", "exit " + std::to_string(exitCode), korvlink->Errors()};
        return parts;
    }

    TempDir root;
    // Where programs are found; a viewer found there is offered in the list.
    std::string path = Path("bin") + ":/usr/bin:/bin";
};

struct Row {
    const char* name;
    std::string profile;                             // the settings file before setup
    std::function<void(const RoundTrip&)> act;        // what the user does; ends with OK
    bool companion;                                  // the emulator starts, else the viewer
    std::string program;                             // the file that must run
    Strings argv;                                    // its argv, less the document
};

TEST_F(RoundTrip, WhatStartsIsWhatTheUserChose) {
    const std::string apps = AppsDir() + "/rec", bin = Path("bin/rec");
    const std::string notUtf8 = Path(std::string(kNotUtf8Folder) + "/rec");
    const auto enterIsOk = [](const RoundTrip& t) { ASSERT_TRUE(t.Keys({"Return"})); };
    // The focus starts in the emulator field, its text selected; Enter there is OK.
    const auto typeEmulator = [](std::string text) {
        return [text](const RoundTrip& t) {
            ASSERT_TRUE(t.Type(text));
            ASSERT_TRUE(t.Keys({"Return"}));
        };
    };
    // The emulator's "..." button is the next tab stop, then the viewer's, then OK.
    const auto browseEmulator = [](std::string typed) {
        return [typed](const RoundTrip& t) {
            ASSERT_TRUE(t.Keys({"Tab"}));
            t.Choose(typed);
            ASSERT_TRUE(t.Keys({"Tab", "Tab", "Return"}));
        };
    };
    const Row rows[] = {
        {"typed", "", typeEmulator(bin + " -keyboard Suomi"), true, bin, {bin, "-keyboard", "Suomi"}},
        {"typed, beginning and ending with a quote", "", typeEmulator("\"" + apps + "\" -t \"two words\""), true, apps,
         {apps, "-t", "two words"}},
        {"browsed in a folder with a blank, the parameters kept",
         "[Setup]\nKorvo path=" + bin + " -keyboard Suomi\n", browseEmulator(apps), true, apps,
         {apps, "-keyboard", "Suomi"}},
        {"browsed in a folder with a blank, no parameters", "[Setup]\nViewer path=Wordpad.exe\n",
         [&](const RoundTrip& t) {
             ASSERT_TRUE(t.Keys({"Tab", "Tab"}));
             t.Choose(apps);
             ASSERT_TRUE(t.Keys({"Tab", "Return"}));
         },
         false, apps, {apps}},
        {"a preset from the list, found on PATH", "[Setup]\nViewer path=Wordpad.exe\n",
         [](const RoundTrip& t) {
             // The list opens with the stored Wordpad.exe selected; the viewer xed, found in bin/,
             // sorts after it (and after every other viewer korvlink may find in /usr/bin).
             ASSERT_TRUE(t.Keys({"shift+Tab", "alt+Down"}));
             ASSERT_TRUE(t.WaitFor("korvlink"));
             ASSERT_TRUE(t.Keys({"Down", "Return"}));
             ASSERT_TRUE(t.WaitUntilGone("korvlink"));
             ASSERT_TRUE(t.Keys({"Return"}));
         },
         false, Path("bin/xed"), {"xed"}},
        {"written by hand, quotes around the whole value", "[Setup]\nViewer path=\"" + bin + " -v\"\n", enterIsOk,
         false, bin, {bin, "-v"}},
        {"written by hand, quotes inside", "[Setup]\nKorvo path=\"" + apps + "\" -k\n", enterIsOk, true, apps,
         {apps, "-k"}},
        {"bytes that are not UTF-8, left as they were", "[Setup]\nViewer path=" + notUtf8 + "\n", enterIsOk, false,
         notUtf8, {notUtf8}},
        {"bytes that are not UTF-8, chosen in the file chooser",
         "[Setup]\nKorvo path=" + Path(std::string(kNotUtf8Folder) + "/old") + " -k\n",
         // The chooser opens in the folder of the missing program; the name is typed there.
         browseEmulator("rec"), true, notUtf8, {notUtf8, "-k"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(Path("config"));
        fs::create_directories(Path("config/korvlink"));
        std::ofstream(Path("config/korvlink/korvlink.INI"), std::ios::binary) << row.profile;

        Setup(row.act);
        if (HasFatalFailure()) return;
        // What the dialog shows next time is what it saves again.
        Setup(enterIsOk);
        if (HasFatalFailure()) return;

        const std::string document = Path(row.companion ? "docs/report" : "docs/letter");
        Strings expected = {"program=" + row.program};
        expected.insert(expected.end(), row.argv.begin(), row.argv.end());
        expected.push_back(document);
        expected.push_back("marker=" + document);
        EXPECT_EQ(Open(document), expected);
    }
}

// OK alone writes nothing the user did not change: a command longer than a read gives back
// (4095 bytes), which the dialog shows cut, stays whole, byte for byte.
TEST_F(RoundTrip, OkAloneKeepsACommandLongerThanAReadGives) {
    const std::string settings = Path("config/korvlink/korvlink.INI");
    const std::string stored = "; mine\n[Setup]\nKorvo path=" + Path("bin/rec") + " " + std::string(5000, 'k') +
                               " \nViewer path=" + Path("bin/rec") + "\n";
    fs::create_directories(Path("config/korvlink"));
    WriteFileText(settings, stored);
    Setup([](const RoundTrip& t) { ASSERT_TRUE(t.Keys({"Return"})); });
    EXPECT_EQ(ReadFileText(settings), stored);
}

// A new user on Linux: the viewers found on PATH are the list, the first of them the viewer,
// and no Korvo command (a Windows path would never start). OK with what is offered, then a
// document without its resource fork opens in that viewer; with no viewer found, the launcher
// says what is missing.
TEST_F(RoundTrip, ANewUserIsOfferedTheViewersFoundOnPath) {
    const std::string viewers = Path("viewers");
    for (const char* name : {"mousepad", "ghex"}) {
        fs::create_directories(viewers);
        fs::copy_file(RECORDER_BINARY, viewers + "/" + name);
    }
    fs::create_directories(Path("none"));
    const std::string letter = Path("docs/letter");
    struct Case {
        const char* name;
        std::string path;
        std::function<void(const RoundTrip&)> act;
        Strings opened;
    };
    const Case cases[] = {
        {"OK with the defaults", viewers, [](const RoundTrip& t) { ASSERT_TRUE(t.Keys({"Return"})); },
         {"program=" + viewers + "/mousepad", "mousepad", letter, "marker=" + letter}},
        {"the other viewer from the list",
         viewers,
         [](const RoundTrip& t) {
             // The sorted list: ghex, then mousepad, which is selected.
             ASSERT_TRUE(t.Keys({"shift+Tab", "alt+Down"}));
             ASSERT_TRUE(t.WaitFor("korvlink"));
             ASSERT_TRUE(t.Keys({"Up", "Return"}));
             ASSERT_TRUE(t.WaitUntilGone("korvlink"));
             ASSERT_TRUE(t.Keys({"Return"}));
         },
         {"program=" + viewers + "/ghex", "ghex", letter, "marker=" + letter}},
        {"no viewer found", Path("none"), [](const RoundTrip& t) { ASSERT_TRUE(t.Keys({"Return"})); },
         {"nothing started", "exit 0", "korvlink: Viewer path is not defined!\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Path("config"));
        path = c.path;
        Setup(c.act);
        if (HasFatalFailure()) return;
        EXPECT_NE(ReadFileText(Path("config/korvlink/korvlink.INI")).find("Korvo path=\n"), std::string::npos);
        EXPECT_EQ(Open(letter), c.opened);
    }
}

}  // namespace
