// The setup dialog, the About box, message boxes, the file chooser and the help window as real
// GTK widgets. The program's application object runs on the test's main thread with the real
// module, loaded as the program loads it, and an in-memory System that records what is saved
// and registered; the user acts from a thread of its own, by window title and control id.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "../support/dialog_host_contract.h"
#include "../support/headless_system_fixture.h"
#include "../support/temp_dir.h"
#include "support/gtk_test_driver.h"
#include "app/launcher_app.h"
#include "config/shell_registration.h"
#include "platform/posix/services/posix_lazy_ui.h"
#include "platform/posix/services/posix_system.h"
#include "ui/resource_ids.h"
#include "ui/resources.h"
#include "ui/setup_rules.h"

namespace {

// The driver finds each window by its title, so these strings must match what the program shows; a
// message box carries the application's title rather than a title of its own.
constexpr char kSetup[] = "Korvo Explorer extension";
constexpr char kAbout[] = "About Korvo Explorer extension";
constexpr char kMessage[] = "korvlink";  // the application's title
constexpr char kChooser[] = "Open";
constexpr char kSetupHelp[] = "Setting up korvlink";
constexpr char kAboutHelp[] = "About korvlink";
// What the emulator field shows on a fresh HeadlessSystem, with no settings file, even though the
// system below uses POSIX paths.
constexpr char kDefaultEmulator[] = "x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi";

// The setup dialog's tab stops in the order Tab visits them, as strings so that gtest prints them
// readably on a mismatch. The emulator field comes first because it has the focus when the dialog
// opens, and the order wraps round: Tab on IDC_VIEWER_PATH goes back to IDC_EMULATOR_PATH.
const std::vector<std::string> kTabOrder = {
    std::to_string(IDC_EMULATOR_PATH), std::to_string(IDC_BROWSE_EMULATOR), std::to_string(IDC_BROWSE_VIEWER),
    std::to_string(IDOK), std::to_string(IDCANCEL), std::to_string(IDC_INSTALL), std::to_string(ID_HELP),
    std::to_string(IDC_VIEWER_PATH)};

// HeadlessSystemFixture supplies `system` and Changes(), the record of what the program saved and
// registered; the tests compare that record after each run.
class GtkDialogs : public ::testing::Test, public HeadlessSystemFixture {
public:
    // Every test starts from the Linux-like system, and each case of a looping test resets it
    // again.
    GtkDialogs() { ResetSystem(); }

    // Replaces the whole system, so a case in a loop starts with an empty record and does not see
    // the writes of the case before it.
    void ResetSystem() {
        system = HeadlessSystem();
        // Beside the real program, so that help finds build/share/korvlink/korvlink.HLP.
        system.moduleFileName = KORVLINK_BINARY;
        // Only the program's quoted path and no document argument, which starts setup mode; the
        // launcher-mode test appends a document path to the same string.
        system.commandLine = "\"" KORVLINK_BINARY "\"";
        // POSIX paths with case-sensitive names, as on Linux.
        system.style = PathStyle::kPosix;
        system.ignoreCase = false;
        // The texts as a Linux desktop names itself in them.
        system.desktopWords = PosixSystem(0, nullptr).DesktopWording();
    }

    // Runs the program while `user` acts on its windows; the program's exit code.
    int Run(const std::function<void()>& user) {
        // AfxWinMain gets the same app, system and ui that the fixture holds, so `system` can be
        // prepared before Run and read afterwards.
        return RunOnGtkThread([this] { return AfxWinMain(app, system, ui); }, user);
    }

    // Runs `program` on this thread while `user` acts from another; the program's result.
    int RunOnGtkThread(const std::function<int()>& program, const std::function<void()>& user) {
        // Becomes true only after the program has returned; until then the user thread keeps
        // trying to close leftover windows.
        std::atomic<bool> ended{false};
        // `user` may stop early through a failed ASSERT, which only returns from its lambda, so
        // the cleanup loop below still runs.
        std::thread userThread([&] {
            user();
            // A test that failed half-way leaves windows open: close them so that the run ends.
            for (int attempt = 0; !GtkTestDriver::WaitUntil([&] { return ended.load(); }); ++attempt) {
                if (attempt == 3) {
                    ADD_FAILURE() << "the program does not end";
                    std::_Exit(1);
                }
                driver.DismissEverything();
            }
        });
        // The program runs on the calling thread, the test's main thread, while the user acts from
        // the other one.
        const int result = program();
        // Set before the join, otherwise the user thread would go on dismissing and end the
        // process after its fourth wait.
        ended = true;
        userThread.join();
        return result;
    }

    // Saves a picture of the window, and checks what it shows.
    void Screenshot(const std::string& title, const std::string& name) const {
        // create_directories returns without error when the folder already exists, so every
        // screenshot can call it.
        std::filesystem::create_directories(KORVLINK_SCREENSHOT_DIR);
        EXPECT_TRUE(driver.Screenshot(title, std::string(KORVLINK_SCREENSHOT_DIR "/") + name));
        // A screenshot also checks that the window and all it holds were on the screen when it was
        // taken.
        ExpectWhollyShown(title);
    }

    // The window's centre lies within a pixel of the centre of what `over` gives. A window
    // manager places a window after it is mapped, so this waits for where it ends up.
    void ExpectCentred(const std::string& title, const std::function<GtkTestDriver::WindowState()>& over) const {
        // Declared outside the lambda so that the failure message prints the last positions that
        // were sampled.
        GtkTestDriver::WindowState window, other;
        // Both rectangles are read again on each poll, because the window manager may move either
        // window after it has been mapped.
        const bool centred = GtkTestDriver::WaitUntil([&] {
            window = driver.Window(title);
            other = over();
            // Centres are compared with integer halves. Example: a window 400 wide at x=760 has
            // its centre at 960, the same as a screen 1920 wide at x=0. An odd width loses half a
            // pixel, hence the tolerance of 1.
            return std::abs((window.x + window.width / 2) - (other.x + other.width / 2)) <= 1 &&
                   std::abs((window.y + window.height / 2) - (other.y + other.height / 2)) <= 1;
        });
        EXPECT_TRUE(centred) << title << ": " << window.width << "x" << window.height << " at " << window.x << ","
                             << window.y << ", over " << other.width << "x" << other.height << " at " << other.x
                             << "," << other.y;
    }

    // The window lies inside the screen's work area, and everything in it inside the window.
    void ExpectWhollyShown(const std::string& title) const {
        // Screen() is the work area, not the whole display, so a window under a panel fails.
        const GtkTestDriver::WindowState window = driver.Window(title);
        const GtkTestDriver::WindowState area = driver.Screen();
        EXPECT_TRUE(window.shown) << title;
        // Example: a window 500x300 at 100,50 passes on a work area of 1920x1080 at 0,0, since 600
        // <= 1920 and 350 <= 1080.
        EXPECT_TRUE(window.x >= area.x && window.y >= area.y && window.x + window.width <= area.x + area.width &&
                    window.y + window.height <= area.y + area.height)
            << title << ": " << window.width << "x" << window.height << " at " << window.x << "," << window.y
            << " on a work area of " << area.width << "x" << area.height << " at " << area.x << "," << area.y;
        // WidgetsOutside lists whatever lies outside the window; an empty list is the only pass.
        EXPECT_EQ(driver.WidgetsOutside(title), std::vector<std::string>()) << title;
    }

    // Presses Tab until the control has the focus (at most once round the dialog).
    void FocusWithTab(int id) const {
        // At most kTabOrder.size() presses, once round the dialog, so an id that is not a tab stop
        // ends in the failed ASSERT below rather than in an endless loop. The ASSERT only returns
        // from this helper; the caller goes on.
        for (std::size_t i = 0; i < kTabOrder.size() && driver.FocusedControl(kSetup) != id; ++i) {
            driver.PressKey(kSetup, "Tab");
        }
        ASSERT_EQ(driver.FocusedControl(kSetup), id);
    }

    // The application object that AfxWinMain runs; the tests that call ShowMessageBox,
    // RunModalDialog or the help engine directly use ui without it.
    CLauncherApp app;
    // ui is built from the path of the real GTK module, so every dialog in these tests is made of
    // the module's own widgets.
    LazyUi ui{KORVLINK_GTK_MODULE, "korvlink"};
    GtkTestDriver driver;
};

// Values are read inside the user thread and checked after Run returns, against what the program
// saved.
TEST_F(GtkDialogs, SetupDialogShowsItsTemplateAndOkSavesWhatTheFieldsShowed) {
    std::string emulatorShown, viewerShown;
    const int exitCode = Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        const GtkTestDriver::WindowState window = driver.Window(kSetup);
        // A fixed-size modal dialog with a taskbar entry and no owner window, since nothing opens
        // it but the program itself.
        EXPECT_FALSE(window.resizable);
        EXPECT_TRUE(window.modal);
        EXPECT_FALSE(window.skipTaskbar) << "the setup dialog has a taskbar entry";
        EXPECT_EQ(window.ownerTitle, "");
        // Centred on the screen.
        ExpectCentred(kSetup, [&] { return driver.Screen(); });

        EXPECT_EQ(driver.Text(kSetup, IDC_EMULATOR_PATH), kDefaultEmulator);
        EXPECT_EQ(driver.Text(kSetup, IDC_VIEWER_PATH), "Wordpad.exe");
        EXPECT_EQ(driver.ListItems(kSetup, IDC_VIEWER_PATH),
                  (std::vector<std::string>{"Notepad.exe", "Wordpad.exe", "Write.exe"}));
        EXPECT_EQ(driver.FocusedControl(kSetup), IDC_EMULATOR_PATH);
        EXPECT_TRUE(driver.Visible(kSetup, ID_HELP));
        // The window menu's items carry GTK mnemonics, and "-" stands for a separator; "a" in the
        // menu opens the About box in the tests below.
        EXPECT_EQ(driver.MenuItems(kSetup), (std::vector<std::string>{"_Close", "-", "_About korvlink..."}));

        // The buttons stand in a column beside the fields, none covering another.
        const GtkTestDriver::Rect field = driver.ControlRect(kSetup, IDC_EMULATOR_PATH);
        // The closed viewer list is about as tall as the field, as on Windows.
        EXPECT_GE(driver.ControlRect(kSetup, IDC_VIEWER_PATH).height * 5, field.height * 4);
        // The Browse button must start to the right of the field's right edge.
        const GtkTestDriver::Rect browse = driver.ControlRect(kSetup, IDC_BROWSE_EMULATOR);
        EXPECT_GT(browse.x, field.x + field.width);
        // Starts at 0, so the first button only has to be at or below the top.
        int previousBottom = 0;
        // Example: OK at y=10 with height 25 sets previousBottom to 35, and Cancel must then start
        // at y >= 35; every button must also stand right of the Browse button.
        for (int id : {IDOK, IDCANCEL, IDC_INSTALL, ID_HELP}) {
            const GtkTestDriver::Rect button = driver.ControlRect(kSetup, id);
            EXPECT_GT(button.x, browse.x + browse.width) << id;
            EXPECT_GE(button.y, previousBottom) << id;
            previousBottom = button.y + button.height;
        }
        ExpectWhollyShown(kSetup);

        driver.Type(kSetup, IDC_EMULATOR_PATH, "/opt/korvo/korvo -keyboard Suomi");
        driver.Type(kSetup, IDC_VIEWER_PATH, "Note");
        // Read back from the widgets, so the record is compared with what the fields showed rather
        // than with the keys typed.
        emulatorShown = driver.Text(kSetup, IDC_EMULATOR_PATH);
        viewerShown = driver.Text(kSetup, IDC_VIEWER_PATH);
        driver.Click(kSetup, IDOK);
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(emulatorShown, "/opt/korvo/korvo -keyboard Suomi");
    // Both settings are written, in this order, even when a value is unchanged.
    EXPECT_EQ(Changes(), (std::vector<std::string>{"write Setup/Korvo path=" + emulatorShown,
                                                    "write Setup/Viewer path=" + viewerShown}));
}

// On Linux the viewers found on PATH are offered (here as the system reports them), the first
// in the field, and no Korvo command; OK saves what the fields show.
TEST_F(GtkDialogs, SetupDialogOffersThePlatformsViewers) {
    // The platform's defaults: no Korvo command, "mousepad" as the viewer, and the viewers found
    // on PATH.
    system.platformDefaults = SetupDefaults{"", "mousepad", {"mousepad", "ghex"}};
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        EXPECT_EQ(driver.Text(kSetup, IDC_EMULATOR_PATH), "");
        EXPECT_EQ(driver.Text(kSetup, IDC_VIEWER_PATH), "mousepad");
        // The list shows "ghex" before "mousepad", although the system reported them the other way
        // round.
        EXPECT_EQ(driver.ListItems(kSetup, IDC_VIEWER_PATH), (std::vector<std::string>{"ghex", "mousepad"}));
        // The README's picture: what a new Linux user sees.
        Screenshot(kSetup, "setup-dialog.png");
        driver.Click(kSetup, IDOK);
    });
    // The empty Korvo command is still written.
    EXPECT_EQ(Changes(), (std::vector<std::string>{"write Setup/Korvo path=", "write Setup/Viewer path=mousepad"}));
}

// Each case runs the whole program once with the emulator field edited; a save records exactly two
// writes, the Korvo path and the Viewer path, and anything else records none.
TEST_F(GtkDialogs, OnlyOkAndEnterSave) {
    struct Case {
        const char* name;
        std::function<void(GtkDialogs&)> act;
        bool saves;
    };
    const Case cases[] = {
        {"Enter in the emulator field", [](GtkDialogs& t) { t.driver.PressKey(kSetup, "Return"); }, true},
        {"Enter in the viewer field",
         [](GtkDialogs& t) {
             // Enter saves from the viewer field as well, not only from the field that has the
             // focus at the start.
             t.FocusWithTab(IDC_VIEWER_PATH);
             t.driver.PressKey(kSetup, "Return");
         },
         true},
        {"Enter on the Cancel button",
         [](GtkDialogs& t) {
             // Enter presses the focused button, so on Cancel it cancels instead of pressing the
             // default OK.
             t.FocusWithTab(IDCANCEL);
             t.driver.PressKey(kSetup, "Return");
         },
         false},
        {"Cancel", [](GtkDialogs& t) { t.driver.Click(kSetup, IDCANCEL); }, false},
        {"Escape", [](GtkDialogs& t) { t.driver.PressKey(kSetup, "Escape"); }, false},
        {"the close button", [](GtkDialogs& t) { t.driver.Close(kSetup); }, false},
        {"Close in the window menu",
         [](GtkDialogs& t) {
             // Alt+Space opens the window menu. It appears a moment later, so the test waits for
             // it before pressing "c", the mnemonic of "_Close".
             t.driver.PressKey(kSetup, "space", "alt");
             ASSERT_TRUE(GtkTestDriver::WaitUntil([&] { return t.driver.MenuShown(kSetup); }));
             t.driver.PressMenuKey(kSetup, "c");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second case would also count the first case's writes.
        ResetSystem();
        const int exitCode = Run([&] {
            ASSERT_TRUE(driver.WaitForWindow(kSetup));
            driver.Type(kSetup, IDC_EMULATOR_PATH, "edited");
            c.act(*this);
        });
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(Changes().size(), c.saves ? 2u : 0u);
    }
}

TEST_F(GtkDialogs, TabWalksTheTemplateOrder) {
    std::vector<std::string> forward, backward;
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        // One Tab per tab stop goes round the dialog exactly once and back to where it started.
        for (std::size_t i = 0; i < kTabOrder.size(); ++i) {
            driver.PressKey(kSetup, "Tab");
            forward.push_back(std::to_string(driver.FocusedControl(kSetup)));
        }
        // From the emulator field, where the forward walk ended, Shift+Tab goes to the last stop
        // first.
        for (std::size_t i = 0; i < kTabOrder.size(); ++i) {
            driver.PressKey(kSetup, "Tab", "shift");
            backward.push_back(std::to_string(driver.FocusedControl(kSetup)));
        }
        driver.Click(kSetup, IDCANCEL);
    });
    // The first Tab leaves the emulator field, so forward is kTabOrder without its first id,
    // followed by that id: browse emulator, browse viewer, OK, Cancel, Install, Help, viewer,
    // emulator.
    std::vector<std::string> expectedForward(kTabOrder.begin() + 1, kTabOrder.end());
    expectedForward.push_back(kTabOrder.front());
    EXPECT_EQ(forward, expectedForward);
    // Backward is kTabOrder read from its end: viewer, Help, Install, Cancel, OK, browse viewer,
    // browse emulator, emulator.
    std::vector<std::string> expectedBackward(kTabOrder.rbegin(), kTabOrder.rend());
    EXPECT_EQ(backward, expectedBackward);
}

TEST_F(GtkDialogs, InstallShowsItsMessageAndOkThenRegisters) {
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        // The texts that name Explorer on Windows speak of the Linux desktop; the rest is as written.
        EXPECT_EQ(driver.StaticTexts(kSetup),
                  (std::vector<std::string>{
                      "If you double-click file <any name> in the file manager, and there is a file with name "
                      "%<any name> in the same directory, the file is opened in Korvo.\n\n"
                      "Norde uses this naming convention to save resource forks in PC volumes.",
                      "Specifies the default viewer for other documents which are not to be opened with Korvo, "
                      "and do not have associations in the file manager."}));
        driver.Click(kSetup, IDC_INSTALL);
        ASSERT_TRUE(driver.WaitForWindow(kMessage));
        // The box is read while it is still shown; the checks below need it open.
        const GtkTestDriver::MessageBoxState box = driver.MessageBox(kMessage);
        // The notice's four lines, and before its last what else Install does here.
        EXPECT_EQ(box.text,
                  "The program is going to modify the registry file key\n"
                  "\"HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command\".\n\n"
                  "It also makes korvlink the desktop's opener for files without a type; korvlink --unregister "
                  "undoes this.\n"
                  "The modification will take place when you close the main dialog using the OK button.");
        EXPECT_EQ(box.iconName, "dialog-information");
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"_OK"}));
        EXPECT_EQ(box.ownerTitle, kSetup);
        // The message box is modal and owned by the setup dialog, and the dialog stops taking
        // input until it is gone.
        EXPECT_TRUE(driver.Window(kMessage).modal);
        EXPECT_FALSE(driver.Window(kSetup).sensitive) << "the owner takes no input meanwhile";
        // Had this click reached OK, the dialog would have saved and closed, and the later
        // Changes().empty() check and the final click would fail.
        driver.Click(kSetup, IDOK);  // ignored: the setup dialog is disabled
        Screenshot(kMessage, "install-message.png");

        driver.PressKey(kMessage, "Return");
        ASSERT_TRUE(driver.WaitForNoWindow(kMessage));
        EXPECT_TRUE(driver.Window(kSetup).sensitive);
        // Install only asks; it registers nothing until OK.
        EXPECT_TRUE(Changes().empty()) << "nothing is written before OK";
        driver.Click(kSetup, IDOK);
    });
    // The registration comes after both setting writes, all three from a single OK.
    EXPECT_EQ(Changes(),
              (std::vector<std::string>{
                  "write Setup/Korvo path=" + std::string(kDefaultEmulator), "write Setup/Viewer path=Wordpad.exe",
                  "register " + std::string(kUnknownOpenCommandKey) + "=" + ShellOpenCommand(KORVLINK_BINARY)}));
}

// Five ways to reach and leave the About box, all in one run, so each must leave the setup dialog
// as usable as it found it, and still showing the edited text.
TEST_F(GtkDialogs, AboutBoxOpensFromTheWindowMenuAndLeavesTheSetupAsItWas) {
    struct Opening {
        const char* name;
        std::function<void(GtkDialogs&)> openMenu;
        // Each entry opens the menu in its own way and then picks the About item with its mnemonic
        // "a".
        const char* closingKey;  // empty: the close button
    };
    const Opening openings[] = {
        {"F10, Escape", [](GtkDialogs& t) { t.driver.PressKey(kSetup, "F10"); }, "Escape"},
        {"Alt+Space, Escape", [](GtkDialogs& t) { t.driver.PressKey(kSetup, "space", "alt"); }, "Escape"},
        {"the menu button, Enter", [](GtkDialogs& t) { t.driver.ClickMenuButton(kSetup); }, "Return"},
        // Enter on the focused menu button opens its menu; it does not press OK.
        {"Enter on the focused menu button",
         [](GtkDialogs& t) {
             t.driver.FocusMenuButton(kSetup);
             t.driver.PressKey(kSetup, "Return");
         },
         "Escape"},
        {"Alt+Space, the close button", [](GtkDialogs& t) { t.driver.PressKey(kSetup, "space", "alt"); }, ""},
    };
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        driver.Type(kSetup, IDC_EMULATOR_PATH, "edited");
        for (const Opening& opening : openings) {
            SCOPED_TRACE(opening.name);
            opening.openMenu(*this);
            ASSERT_TRUE(GtkTestDriver::WaitUntil([&] { return driver.MenuShown(kSetup); }));
            // "a" is the mnemonic of "_About korvlink..." in the window menu.
            driver.PressMenuKey(kSetup, "a");
            ASSERT_TRUE(driver.WaitForWindow(kAbout));

            const GtkTestDriver::WindowState about = driver.Window(kAbout);
            const GtkTestDriver::WindowState setup = driver.Window(kSetup);
            EXPECT_EQ(about.ownerTitle, kSetup);
            EXPECT_TRUE(about.modal);
            EXPECT_TRUE(about.skipTaskbar) << "the About box has no taskbar entry of its own";
            EXPECT_FALSE(about.resizable);
            EXPECT_FALSE(setup.sensitive);
            // The About box is centred on its owner, not on the screen.
            ExpectCentred(kAbout, [&] { return driver.Window(kSetup); });
            // "Nice!" is its only tab stop.
            EXPECT_EQ(driver.FocusedControl(kAbout), IDOK);
            driver.PressKey(kAbout, "Tab");
            EXPECT_EQ(driver.FocusedControl(kAbout), IDOK);
            // One screenshot is enough; the first opening takes it.
            if (&opening == &openings[0]) Screenshot(kAbout, "about-box.png");

            // An empty closingKey means the window's close button.
            if (*opening.closingKey != '\0') {
                driver.PressKey(kAbout, opening.closingKey);
            } else {
                driver.Close(kAbout);
            }
            ASSERT_TRUE(driver.WaitForNoWindow(kAbout));
            EXPECT_TRUE(driver.Window(kSetup).sensitive);
            // The text typed before the loop is still there after every opening.
            EXPECT_EQ(driver.Text(kSetup, IDC_EMULATOR_PATH), "edited");
        }
        driver.Click(kSetup, IDCANCEL);
    });
    EXPECT_TRUE(Changes().empty());
}

// After a message box, the file chooser or the About box, the control that had the focus has it
// again, and Tab goes on from there: Enter then presses the button that opened the child, as on
// Windows, not the default button.
TEST_F(GtkDialogs, EveryModalChildGivesTheFocusBack) {
    // Each case puts the focus on a control, opens a modal child from there, closes it, then
    // checks that the focus came back and that Tab goes on from that control.
    struct Case {
        const char* name;
        int focused;
        std::function<void(GtkDialogs&)> open;
        const char* child;
        std::function<void(GtkDialogs&)> close;
    };
    // The first two cases open the child with Enter on the focused button; the About box cases
    // open it through the window menu instead.
    const Case cases[] = {
        {"Install's message, closed with Enter", IDC_INSTALL,
         [](GtkDialogs& t) { t.driver.PressKey(kSetup, "Return"); }, kMessage,
         [](GtkDialogs& t) { t.driver.PressKey(kMessage, "Return"); }},
        {"the file chooser, closed", IDC_BROWSE_EMULATOR, [](GtkDialogs& t) { t.driver.PressKey(kSetup, "Return"); },
         kChooser, [](GtkDialogs& t) { t.driver.Close(kChooser); }},
        {"the About box from F10, closed with Escape", IDC_INSTALL,
         [](GtkDialogs& t) {
             t.driver.PressKey(kSetup, "F10");
             ASSERT_TRUE(GtkTestDriver::WaitUntil([&] { return t.driver.MenuShown(kSetup); }));
             t.driver.PressMenuKey(kSetup, "a");
         },
         kAbout, [](GtkDialogs& t) { t.driver.PressKey(kAbout, "Escape"); }},
        {"the About box, closed with its close button", IDC_VIEWER_PATH,
         [](GtkDialogs& t) {
             t.driver.ClickMenuButton(kSetup);
             ASSERT_TRUE(GtkTestDriver::WaitUntil([&] { return t.driver.MenuShown(kSetup); }));
             t.driver.PressMenuKey(kSetup, "a");
         },
         kAbout, [](GtkDialogs& t) { t.driver.Close(kAbout); }},
    };
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Starts from wherever the previous case left the focus; FocusWithTab goes round at
            // most once.
            FocusWithTab(c.focused);
            c.open(*this);
            ASSERT_TRUE(driver.WaitForWindow(c.child));
            c.close(*this);
            ASSERT_TRUE(driver.WaitForNoWindow(c.child));
            EXPECT_EQ(driver.FocusedControl(kSetup), c.focused);
            // Every focused id in the cases is in kTabOrder, so `at` is never end().
            const auto at = std::find(kTabOrder.begin(), kTabOrder.end(), std::to_string(c.focused));
            // Wraps round: for IDC_VIEWER_PATH, the last stop, next is IDC_EMULATOR_PATH.
            const std::string next = at + 1 != kTabOrder.end() ? *(at + 1) : kTabOrder.front();
            driver.PressKey(kSetup, "Tab");
            EXPECT_EQ(std::to_string(driver.FocusedControl(kSetup)), next);
        }
        driver.Click(kSetup, IDCANCEL);
    });
    EXPECT_TRUE(Changes().empty());
}

// A message about a very long file name wraps inside the work area, and the file chooser keeps
// its buttons on the screen whatever the name it starts with.
TEST_F(GtkDialogs, LongNamesKeepEveryWindowOnTheScreen) {
    // 255 is a common limit for one file name; 131072 is far wider than any screen.
    for (const std::size_t length : {std::size_t{255}, std::size_t{131072}}) {
        SCOPED_TRACE(length);
        // "/tmp/" is 5 characters and "/Report" is 7, so the whole name is exactly `length` long.
        // Example: 255 gives 243 'n's.
        const std::string name = "/tmp/" + std::string(length - 5 - 7, 'n') + "/Report";
        std::string shown;
        // The message box is shown through ui alone, with no owner and no application object.
        RunOnGtkThread([&] { return ui.ShowMessageBox(nullptr, "Cannot find file " + name, kMessage, MB_OK); },
                       [&] {
                           ASSERT_TRUE(driver.WaitForWindow(kMessage));
                           ExpectWhollyShown(kMessage);
                           shown = driver.MessageBox(kMessage).text;
                           driver.PressKey(kMessage, "Return");
                       });
        // The beginning and the end of the name show.
        EXPECT_EQ(shown.rfind("Cannot find file /tmp/nnn", 0), 0u);
        // The last 7 characters are the name's end, so nothing was cut from the end either.
        EXPECT_EQ(shown.substr(shown.size() - 7), "/Report");
    }

    TempDir folder;
    // A 200-character folder name makes the chooser's starting path long.
    const std::string deep = folder / std::string(200, 'd');
    std::filesystem::create_directory(deep);
    const std::string tool = deep + "/tool";
    std::ofstream(tool) << "x";
    chmod(tool.c_str(), 0755);
    // Settings whose Korvo command names the tool followed by a parameter; the chooser must start
    // with that tool selected.
    system.profileFiles["korvlink.INI"] = "[Setup]\nKorvo path=" + tool + " -x\n";
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        driver.Click(kSetup, IDC_BROWSE_EMULATOR);
        ASSERT_TRUE(driver.WaitForWindow(kChooser));
        // Polls, because the selection may still be empty when the chooser first appears.
        ASSERT_TRUE(GtkTestDriver::WaitUntil([&] { return driver.FileChooser(kChooser).selected == tool; }));
        ExpectWhollyShown(kChooser);
        driver.Close(kChooser);
        ASSERT_TRUE(driver.WaitForNoWindow(kChooser));
        driver.Click(kSetup, IDCANCEL);
    });
}

// `korvlink --unregister` lists what it undid, an indented item a line. An item too long for a
// line wraps under its own beginning, not under the heading, and no path is broken.
TEST_F(GtkDialogs, MessageListsKeepTheirIndentAndTheirPathsWhole) {
    // A 24-character user name makes each path long enough that its item cannot fit on one line.
    const std::string home = "/home/" + std::string(24, 'u');
    const std::vector<std::string> paths = {home + "/.config/mimeapps.list",
                                            home + "/.local/share/applications/korvlink-open.desktop",
                                            home + "/.config/korvlink/registry.reg"};
    // Lines are separated with \r\n, and each item is indented by two blanks under its heading.
    const std::string text = "Unregistered korvlink from the desktop:\r\n"
                             "  took korvlink out of the defaults in " + paths[0] +
                             " (the previous defaults are back)\r\n"
                             "  removed " + paths[1] + ", which held only what Install wrote\r\n"
                             "  removed korvlink's open command from " + paths[2];
    std::vector<GtkTestDriver::ShownLine> lines;
    RunOnGtkThread([&] { return ui.ShowMessageBox(nullptr, text, kMessage, MB_OK | MB_ICONINFORMATION); },
                   [&] {
                       ASSERT_TRUE(driver.WaitForWindow(kMessage));
                       lines = driver.MessageLines(kMessage);
                       Screenshot(kMessage, "unregister-message.png");
                       driver.PressKey(kMessage, "Return");
                   });
    std::string shown;
    // Each shown line as "x |text|", printed when a check below fails.
    for (const GtkTestDriver::ShownLine& line : lines) shown += std::to_string(line.x) + " |" + line.text + "|\n";
    // The text has four lines, so more than four shown lines means at least one item wrapped.
    ASSERT_GT(lines.size(), 4u) << "no item wraps:\n" << shown;
    EXPECT_EQ(lines[0].text, "Unregistered korvlink from the desktop:");
    // Every line after the heading, wrapped ones included, starts to the right of the heading's x.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].x, lines[0].x) << shown;
    // A path broken across two lines would be found whole on none of them.
    for (const std::string& path : paths) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const GtkTestDriver::ShownLine& line) {
            return line.text.find(path) != std::string::npos;
        })) << path << " is broken:\n" << shown;
    }
}

TEST_F(GtkDialogs, HelpShowsTheTopicOfTheDialogWithTheFocus) {
    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        // A key is handled before the next question is answered.
        driver.PressKey(kSetup, "F1", "shift");
        driver.PressKey(kSetup, "F1", "ctrl");
        EXPECT_FALSE(driver.Window(kSetupHelp).shown) << "F1 with Shift or Ctrl does nothing";

        driver.PressKey(kSetup, "F1");
        ASSERT_TRUE(driver.WaitForWindow(kSetupHelp));
        // A paragraph's lines are joined, to wrap at the window's width; a list item stays a line.
        const std::string help = driver.HelpText(kSetupHelp);
        // The help text's beginning; rfind at position 0 tests that it starts with this.
        EXPECT_EQ(help.rfind("korvlink opens Korvo documents from your desktop. Korvo keeps a Macintosh file on a PC "
                             "volume as two files in one folder:",
                             0),
                  0u)
            << help;
        // A list item stays on a line of its own, set off by a newline and an indent.
        EXPECT_NE(help.find("\n  - Both \"report\" and \"%report\" are there: the Korvo command below starts, with the "
                            "data file. It does not matter which of the two you opened.\n"),
                  std::string::npos)
            << help;
        // Unlike the dialogs, the help window is not modal, so the setup dialog stays usable
        // beside it.
        EXPECT_FALSE(driver.Window(kSetupHelp).modal);
        Screenshot(kSetupHelp, "help-window.png");

        // F1 in the About box shows its topic in the same window, which stays usable meanwhile.
        driver.PressKey(kSetup, "space", "alt");
        ASSERT_TRUE(GtkTestDriver::WaitUntil([&] { return driver.MenuShown(kSetup); }));
        // The About box is opened while the setup help window is still open.
        driver.PressMenuKey(kSetup, "a");
        ASSERT_TRUE(driver.WaitForWindow(kAbout));
        driver.PressKey(kAbout, "F1");
        ASSERT_TRUE(driver.WaitForWindow(kAboutHelp));
        // The About topic replaces the setup topic in the same window; no window keeps the setup
        // help title.
        EXPECT_FALSE(driver.Window(kSetupHelp).shown);
        // The help window stays usable although the modal About box is open.
        EXPECT_TRUE(driver.Window(kAboutHelp).sensitive);
        driver.PressKey(kAbout, "Escape");
        ASSERT_TRUE(driver.WaitForNoWindow(kAbout));

        // The Help button (Alt+H) is the same request.
        driver.PressKey(kSetup, "h", "alt");
        ASSERT_TRUE(driver.WaitForWindow(kSetupHelp));
        // Cancel closes the dialog with the help window still open; the check after Run shows that
        // this closed the help as well.
        driver.Click(kSetup, IDCANCEL);
    });
    // The dialog's closing told the help engine that it is no longer needed.
    EXPECT_FALSE(driver.Window(kSetupHelp).shown);
}

TEST_F(GtkDialogs, BrowseFillsTheFieldFromTheFileChooser) {
    TempDir folder;
    // tool and "My Viewer" are made executable below; notes.txt and OLD.EXE are not.
    const std::string tool = folder / "tool", viewer = folder / "My Viewer", notes = folder / "notes.txt",
                      old = folder / "OLD.EXE";
    for (const std::string& file : {tool, viewer, notes, old}) std::ofstream(file) << "x";
    chmod(tool.c_str(), 0755);
    chmod(viewer.c_str(), 0755);
    // The Korvo command names the tool with a parameter, so the chooser starts with the tool
    // selected and "-x" must survive the choice.
    system.profileFiles["korvlink.INI"] = "[Setup]\nKorvo path=" + tool + " -x\n";

    Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kSetup));
        driver.Click(kSetup, IDC_BROWSE_EMULATOR);
        ASSERT_TRUE(driver.WaitForWindow(kChooser));
        EXPECT_EQ(driver.Window(kChooser).ownerTitle, kSetup);
        EXPECT_FALSE(driver.Window(kSetup).sensitive);
        const GtkTestDriver::FileChooserState chooser = driver.FileChooser(kChooser);
        EXPECT_EQ(chooser.filters, (std::vector<std::string>{"Program Files", "All Files"}));
        EXPECT_EQ(chooser.currentFilter, "Program Files");
        EXPECT_TRUE(GtkTestDriver::WaitUntil([&] { return driver.FileChooser(kChooser).selected == tool; }))
            << "it starts with the program of the command selected";
        struct Shown {
            std::string filter, file;
            bool shown;
        };
        // "Program Files" shows the executable tool and OLD.EXE, which is not executable, but
        // hides notes.txt; "All Files" shows notes.txt.
        const Shown shown[] = {
            {"Program Files", tool, true}, {"Program Files", old, true}, {"Program Files", notes, false},
            {"All Files", notes, true},
        };
        for (const Shown& s : shown) EXPECT_EQ(driver.FilterShows(kChooser, s.filter, s.file), s.shown) << s.filter << " " << s.file;

        // "My Viewer" has a blank, so it comes back quoted.
        ASSERT_TRUE(driver.ChooseFile(kChooser, viewer));
        ASSERT_TRUE(driver.WaitForNoWindow(kChooser));
        // The chosen program, quoted for its blank, keeps the command's parameters.
        EXPECT_EQ(driver.Text(kSetup, IDC_EMULATOR_PATH), "\"" + viewer + "\" -x");

        // A chooser closed without a choice changes nothing.
        driver.Click(kSetup, IDC_BROWSE_VIEWER);
        ASSERT_TRUE(driver.WaitForWindow(kChooser));
        driver.Close(kChooser);
        ASSERT_TRUE(driver.WaitForNoWindow(kChooser));
        EXPECT_EQ(driver.Text(kSetup, IDC_VIEWER_PATH), "Wordpad.exe");
        driver.Click(kSetup, IDOK);
    });
    // Only the Korvo command is checked; it holds the chosen program, quoted, with the old
    // parameter.
    EXPECT_EQ(Changes().at(0), "write Setup/Korvo path=\"" + viewer + "\" -x");
}

TEST_F(GtkDialogs, LauncherModeShowsItsMessageInAWindowOfItsOwn) {
    // A document argument after the program starts launcher mode; the path does not exist.
    system.commandLine = "\"" KORVLINK_BINARY "\" \"/nowhere/Report\"";
    // Exits with 0 although the file was not found.
    const int exitCode = Run([&] {
        ASSERT_TRUE(driver.WaitForWindow(kMessage));
        const GtkTestDriver::MessageBoxState box = driver.MessageBox(kMessage);
        EXPECT_EQ(box.text, "Cannot find file /nowhere/Report");
        EXPECT_EQ(box.iconName, "dialog-warning");
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"_OK"}));
        // No owner, and a taskbar entry of its own, since there is no setup dialog to own it.
        EXPECT_EQ(box.ownerTitle, "");
        EXPECT_FALSE(driver.Window(kMessage).skipTaskbar);
        Screenshot(kMessage, "launcher-message.png");
        driver.PressKey(kMessage, "Return");
    });
    EXPECT_EQ(exitCode, 0);
}

TEST_F(GtkDialogs, MessageBoxesAnswerWithTheButtonPressed) {
    struct Case {
        unsigned type;
        const char* key;
        std::vector<std::string> buttons;
        std::string iconName;
        int answer;
    };
    // Return gives the default answer. Escape gives OK on an OK-only box and Cancel where there is
    // one; on Yes/No it answers No. A box with no icon flag reports an empty icon name.
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, "Escape", {"_OK"}, "dialog-warning", IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, "Return", {"_Cancel", "_OK"}, "dialog-question", IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, "Escape", {"_Cancel", "_OK"}, "dialog-question", IDCANCEL},
        {MB_YESNO | MB_ICONHAND, "Return", {"_No", "_Yes"}, "dialog-error", 6 /* IDYES */},
        {MB_YESNO | MB_ICONHAND, "Escape", {"_No", "_Yes"}, "dialog-error", 7 /* IDNO */},
        {MB_YESNOCANCEL, "Escape", {"_Cancel", "_No", "_Yes"}, "", IDCANCEL},
    };
    for (const Case& c : cases) {
        // The trace reads, for example, "Escape on type 4".
        SCOPED_TRACE(c.key + (" on type " + std::to_string(c.type)));
        // Each box is shown through ui with no owner; RunOnGtkThread returns its answer.
        const int answer = RunOnGtkThread([&] { return ui.ShowMessageBox(nullptr, "Sure?", "Question", c.type); },
                                          [&] {
                                              ASSERT_TRUE(driver.WaitForWindow("Question"));
                                              const GtkTestDriver::MessageBoxState box = driver.MessageBox("Question");
                                              EXPECT_EQ(box.buttons, c.buttons);
                                              EXPECT_EQ(box.iconName, c.iconName);
                                              driver.PressKey("Question", c.key);
                                          });
        EXPECT_EQ(answer, c.answer);
    }
}

TEST_F(GtkDialogs, UnknownControlsAreAnsweredAsTheContractSays) {
    // The probe comes from the shared dialog-host contract; it is built with the emulator field's
    // id and IDCANCEL, and reports each of its checks with whether it held. Every one must.
    UnknownControlsProbe probe(IDC_EMULATOR_PATH, IDCANCEL, [](const std::string& what, bool held) {
        EXPECT_TRUE(held) << what;
    });
    // The setup template runs through ui alone, with no application and no owner, and its result
    // must be IDCANCEL.
    EXPECT_EQ(ui.RunModalDialog(SetupDialogTemplate(), probe, nullptr), IDCANCEL);
}

// The help engine is called directly, with no window open.
TEST_F(GtkDialogs, TheHelpEngineRefusesWhatItCannotShow) {
    // A help file that is not there is refused.
    EXPECT_FALSE(ui.ShowHelpTopic(nullptr, "/nowhere/korvlink.HLP", 131174));
    // A topic number the real help file does not have is refused too.
    EXPECT_FALSE(ui.ShowHelpTopic(nullptr, KORVLINK_HELP_FILE, 4242));
    EXPECT_TRUE(ui.ShowHelpTopic(nullptr, KORVLINK_HELP_FILE, 131172));
    // Closing the help counts as success the second time as well, with no window left open.
    EXPECT_TRUE(ui.CloseHelp(nullptr, KORVLINK_HELP_FILE));
    EXPECT_TRUE(ui.CloseHelp(nullptr, KORVLINK_HELP_FILE)) << "with no window open";
}

}  // namespace
