// The real build/bin/korvlink on the display, driven as a user drives it: real key presses
// (xdotool) into the focused window, on a bare display and under a window manager, which decides
// where the keyboard goes when a window opens or closes. It checks what only the whole program
// shows: the module is found and loaded, the keyboard reaches the dialogs and comes back after
// each one, and the settings file gets what was typed.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/process.h"
#include "../support/temp_dir.h"
#include "support/keyboard_user.h"

namespace {

constexpr char kSetup[] = "Korvo Explorer extension";
constexpr char kAbout[] = "About Korvo Explorer extension";
constexpr char kNotice[] = "korvlink";
constexpr char kChooser[] = "Open";

// Whether a window manager runs on the display (CTest's runs under openbox set this).
bool UnderAWindowManager() {
    const char* manager = std::getenv("KORVLINK_TEST_WM");
    return manager != nullptr && *manager != '\0';
}

class Keyboard : public ::testing::Test, public KeyboardUser {
public:
    // Starts korvlink with `args` and the display of the test.
    std::unique_ptr<Process> Korvlink(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {KORVLINK_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        // A viewer of korvlink's list, the first it looks for, is the default of a new setup.
        std::filesystem::create_directories(home / "bin");
        std::filesystem::copy_file("/bin/true", home / "bin/gnome-text-editor",
                                   std::filesystem::copy_options::skip_existing);
        std::vector<std::string> environment = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / "config"),
                                                "PATH=" + (home / "bin") + ":/usr/bin:/bin"};
        for (const std::string& variable :
             Inherited({"DISPLAY", "GDK_BACKEND", "GTK_THEME", "NO_AT_BRIDGE", "GSETTINGS_BACKEND", "ASAN_OPTIONS",
                       "LSAN_OPTIONS"})) {
            environment.push_back(variable);
        }
        return std::make_unique<Process>(Command{argv, environment});
    }

    std::string Profile() const { return ReadFileText(home / "config/korvlink/korvlink.INI"); }

    TempDir home;
};

// Enter presses the focused push button, else the default one (OK); Escape and Close cancel;
// F1 opens help, and does nothing with a modifier. After each window the dialog opens, the
// keyboard is back on the control that opened it.
TEST_F(Keyboard, SetupModeKeysMeanWhatTheyMeanInAWindowsDialog) {
    struct Case {
        const char* name;
        std::function<void(const Keyboard&)> act;
        std::string profile;
        // Alt+Space belongs to the window manager where there is one.
        bool altSpace = false;
    };
    // From the emulator field: its browse button, the viewer's, OK, Cancel, Install.
    const std::vector<std::string> toInstall = {"Tab", "Tab", "Tab", "Tab", "Tab"};
    const Case cases[] = {
        {"typed, then Enter",
         [](const Keyboard& t) {
             // The focus starts in the emulator field, its text selected.
             ASSERT_TRUE(t.Xdotool({"type", "--delay", "5", "/opt/korvo/korvo -k"}));
             ASSERT_TRUE(t.Keys({"Return"}));
         },
         "[Setup]\nKorvo path=/opt/korvo/korvo -k\nViewer path=gnome-text-editor\n"},
        {"typed, then Escape",
         [](const Keyboard& t) {
             ASSERT_TRUE(t.Xdotool({"type", "--delay", "5", "/opt/korvo/korvo -k"}));
             ASSERT_TRUE(t.Keys({"Escape"}));
         },
         ""},
        {"typed, Shift+Tab to the viewer field, then Enter",
         [](const Keyboard& t) {
             ASSERT_TRUE(t.Xdotool({"type", "--delay", "5", "/opt/korvo/korvo -k"}));
             ASSERT_TRUE(t.Keys({"shift+Tab", "Return"}));
         },
         "[Setup]\nKorvo path=/opt/korvo/korvo -k\nViewer path=gnome-text-editor\n"},
        {"typed, Tab to Cancel, then Enter",
         [](const Keyboard& t) {
             ASSERT_TRUE(t.Xdotool({"type", "--delay", "5", "/opt/korvo/korvo -k"}));
             ASSERT_TRUE(t.Keys({"Tab", "Tab", "Tab", "Tab", "Return"}));
         },
         ""},
        {"Close in the window menu from F10", [](const Keyboard& t) { ASSERT_TRUE(t.Keys({"F10", "c"})); }, ""},
        {"Close in the window menu from Alt+Space", [](const Keyboard& t) { ASSERT_TRUE(t.Keys({"alt+space", "c"})); },
         "", true},
        {"Shift+F1 and Ctrl+F1 do nothing, then Enter",
         [](const Keyboard& t) {
             // Help would open its window in front, and Enter would go there.
             ASSERT_TRUE(t.Keys({"shift+F1", "ctrl+F1", "Return"}));
         },
         "[Setup]\nKorvo path=\nViewer path=gnome-text-editor\n"},
        {"F1 opens help, Escape closes it, then Escape",
         [](const Keyboard& t) {
             ASSERT_TRUE(t.Keys({"F1"}));
             ASSERT_TRUE(t.WaitFor("Setting up korvlink"));
             ASSERT_TRUE(t.Keys({"Escape"}));
             ASSERT_TRUE(t.WaitUntilGone("Setting up korvlink"));
             ASSERT_TRUE(t.Keys({"Escape"}));
         },
         ""},
        {"Install, Enter, Enter: the dialog stays open and Enter shows the notice again",
         [&](const Keyboard& t) {
             ASSERT_TRUE(t.Keys(toInstall));
             for (int notice = 0; notice < 2; ++notice) {
                 ASSERT_TRUE(t.Keys({"Return"}));
                 ASSERT_TRUE(t.WaitFor(kNotice));
                 ASSERT_TRUE(t.Keys({"Return"}));
                 ASSERT_TRUE(t.WaitUntilGone(kNotice));
             }
             ASSERT_TRUE(t.Keys({"Escape"}));
         },
         ""},
        {"Install, F10, About, Escape: Enter presses Install",
         [&](const Keyboard& t) {
             ASSERT_TRUE(t.Keys(toInstall));
             ASSERT_TRUE(t.Keys({"F10", "a"}));
             ASSERT_TRUE(t.WaitFor(kAbout));
             ASSERT_TRUE(t.Keys({"Escape"}));
             // Keys meant for the setup dialog would still go to the About box while it is open.
             ASSERT_TRUE(t.WaitUntilGone(kAbout));
             ASSERT_TRUE(t.Keys({"Return"}));
             ASSERT_TRUE(t.WaitFor(kNotice));
             ASSERT_TRUE(t.Keys({"Return"}));
             ASSERT_TRUE(t.WaitUntilGone(kNotice));
             ASSERT_TRUE(t.Keys({"Escape"}));
         },
         ""},
        {"the About box from Alt+Space, closed with Escape, then Escape",
         [](const Keyboard& t) {
             ASSERT_TRUE(t.Keys({"alt+space", "a"}));
             ASSERT_TRUE(t.WaitFor(kAbout));
             ASSERT_TRUE(t.Keys({"Escape"}));
             ASSERT_TRUE(t.WaitUntilGone(kAbout));
             ASSERT_TRUE(t.Keys({"Escape"}));
         },
         "", true},
        {"the file chooser, closed with Escape: Enter opens it again",
         [](const Keyboard& t) {
             ASSERT_TRUE(t.Keys({"Tab"}));
             for (int chooser = 0; chooser < 2; ++chooser) {
                 ASSERT_TRUE(t.Keys({"Return"}));
                 ASSERT_TRUE(t.WaitFor(kChooser));
                 ASSERT_TRUE(t.Keys({"Escape"}));
                 ASSERT_TRUE(t.WaitUntilGone(kChooser));
             }
             ASSERT_TRUE(t.Keys({"Escape"}));
         },
         ""},
    };
    for (const Case& c : cases) {
        if (c.altSpace && UnderAWindowManager()) continue;
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home / "config");
        std::unique_ptr<Process> korvlink = Korvlink({});
        ASSERT_TRUE(Focus(kSetup)) << korvlink->Errors();
        c.act(*this);
        EXPECT_EQ(korvlink->Wait(), 0) << korvlink->Errors();
        EXPECT_EQ(Profile(), c.profile);
    }
}

TEST_F(Keyboard, LauncherModeShowsItsMessageInAWindow) {
    std::unique_ptr<Process> korvlink = Korvlink({home / "Missing"});
    ASSERT_TRUE(Focus(kNotice)) << korvlink->Errors();
    ASSERT_TRUE(Keys({"Return"}));
    EXPECT_EQ(korvlink->Wait(), 0);
    EXPECT_EQ(korvlink->Errors().find("Cannot find file"), std::string::npos) << "the message went to a window";
}

}  // namespace
