// Setup mode through the whole program: the application object, the setup dialog and the About
// box, on the headless backends, with scripts standing in for the user.

#include <gtest/gtest.h>

#include "app/launcher_app.h"
#include "app/unread_settings.h"
#include "platform/common/ini_text.h"
#include "platform/headless/headless_ui.h"
#include "ui/resource_ids.h"
#include "ui/setup_rules.h"
#include "../support/headless_system_fixture.h"
#include "../tables/viewer_list_table.h"

namespace {

using Dialog = HeadlessUi::Dialog;

// This is what the emulator field shows when the profile lacks the "Korvo path" key. The same text
// is what OK then writes.
constexpr char kDefaultEmulator[] = "x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi";

class SetupModeTest : public ::testing::Test, public HeadlessSystemFixture {
protected:
    // The script runs when the setup dialog opens, inside the whole program's AfxWinMain. The
    // message after << is only built when the expectation fails, so front() is never called on an
    // empty list.
    int Run(HeadlessUi::Script script) {
        ui.WhenDialogOpens(IDD_SETUP_DIALOG, std::move(script));
        const int exitCode = AfxWinMain(app, system, ui);
        EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
        return exitCode;
    }
    // A fresh system with Linux's rules for paths.
    void LinuxSystem() {
        // The system is reset first, so that nothing a case set earlier, such as a profile or
        // failure flags, carries over to the Linux settings.
        system = HeadlessSystem();
        system.style = PathStyle::kPosix;
        system.ignoreCase = false;
        system.moduleFileName = "/usr/bin/korvlink";
    }

    // ui and app live across the cases of a test. Loops replace ui and system per case, while the
    // same app is run again each time.
    HeadlessUi ui;
    CLauncherApp app;
};

TEST_F(SetupModeTest, OpensWithTheStoredCommandsOrTheDefaults) {
    struct Case {
        const char* name;
        std::string profile;
        std::string emulatorField, viewerField;
    };
    // A key that is present but empty is shown as empty. Only a missing key falls back to a
    // default, as "only one key" shows for the emulator.
    const Case cases[] = {
        {"no profile file", "", kDefaultEmulator, "Wordpad.exe"},
        {"both stored", "[Setup]\nKorvo path=emu -a\nViewer path=c:\\v.exe\n", "emu -a", "c:\\v.exe"},
        {"an empty value is no default", "[Setup]\nKorvo path=\nViewer path=\n", "", ""},
        {"only one key", "[Setup]\nViewer path=x.exe\n", kDefaultEmulator, "x.exe"},
    };
    // Both system and ui are replaced per case. Otherwise one case's profile, scripts and recorded
    // boxes would feed the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        SetProfile(c.profile);
        std::string emulator, viewer;
        // The fields are read inside the script because the dialog exists only while it runs.
        // Cancel closes it without writing anything.
        Run([&](Dialog& d) {
            emulator = d.GetItemText(IDC_EMULATOR_PATH);
            viewer = d.GetItemText(IDC_VIEWER_PATH);
            EXPECT_TRUE(d.FocusOnFirstTabStop());
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(emulator, c.emulatorField);
        EXPECT_EQ(viewer, c.viewerField);
    }
}

// Changes() lists each write as "write Section/Key=value" or "register key=value", in the order
// the program made them.
TEST_F(SetupModeTest, OnlyOkSavesAndOnlyOkWithInstallRegisters) {
    const std::string emu = "write Setup/Korvo path=", view = "write Setup/Viewer path=";
    // The registered command is the program's own path with the document as a quoted %1. In the
    // default headless system that path is C:\TOOLS\KORVLINK.EXE.
    const std::string reg = "register Unknown\\shell\\open\\command=C:\\TOOLS\\KORVLINK.EXE \"%1\"";
    struct Case {
        const char* name;
        HeadlessUi::Script script;
        std::vector<std::string> changes;
        int exitCode;
    };
    const Case cases[] = {
        {"OK with no edits saves what was shown", [](Dialog& d) { d.Click(IDOK); },
         {emu + kDefaultEmulator, view + "Wordpad.exe"}, 0},
        {"Enter is OK", [](Dialog& d) { d.PressEnter(); }, {emu + kDefaultEmulator, view + "Wordpad.exe"}, 0},
        {"edits then OK", [](Dialog& d) {
             // Type replaces the field's whole text. The surrounding blanks are kept and saved as
             // typed, since OK does not trim them.
             d.Type(IDC_EMULATOR_PATH, " c:\\emu.exe -x ");
             d.Type(IDC_VIEWER_PATH, "Note");
             d.Click(IDOK);
         },
         {emu + " c:\\emu.exe -x ", view + "Note"}, 0},
        {"edits then Cancel", [](Dialog& d) {
             d.Type(IDC_EMULATOR_PATH, "changed");
             d.Click(IDCANCEL);
         },
         {}, 0},
        {"Enter in the viewer field is OK", [](Dialog& d) { d.Focus(IDC_VIEWER_PATH); d.PressEnter(); },
         {emu + kDefaultEmulator, view + "Wordpad.exe"}, 0},
        {"Enter on Cancel is Cancel", [](Dialog& d) { d.Focus(IDCANCEL); d.PressEnter(); }, {}, 0},
        {"Escape", [](Dialog& d) { d.PressEscape(); }, {}, 0},
        {"Close in the window menu", [](Dialog& d) { d.ChooseSystemMenu(SC_CLOSE); }, {}, 0},
        {"the close button", [](Dialog& d) { d.Close(); }, {}, 0},
        {"Install then OK: settings first, then the registration",
         [](Dialog& d) { d.Click(IDC_INSTALL); d.Click(IDOK); },
         {emu + kDefaultEmulator, view + "Wordpad.exe", reg}, 0},
        {"Install twice registers once", [](Dialog& d) {
             d.Click(IDC_INSTALL);
             d.Click(IDC_INSTALL);
             d.Click(IDOK);
         },
         {emu + kDefaultEmulator, view + "Wordpad.exe", reg}, 0},
        {"Install then Cancel", [](Dialog& d) { d.Click(IDC_INSTALL); d.Click(IDCANCEL); }, {}, 0},
        {"Enter on Install, then on OK", [](Dialog& d) {
             // With focus on Install, Enter acts on that button rather than OK. The second Enter,
             // on OK, saves and registers.
             d.Focus(IDC_INSTALL);
             d.PressEnter();
             d.Focus(IDOK);
             d.PressEnter();
         },
         {emu + kDefaultEmulator, view + "Wordpad.exe", reg}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        // Every way of closing the dialog, OK or not, ends the program with exit code 0 when
        // nothing fails.
        EXPECT_EQ(Run(c.script), c.exitCode);
        EXPECT_EQ(Changes(), c.changes);
        // After the run, no window is left as the application's main window.
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
}

// Every write is tried, in order, whatever became of the ones before; then one message names
// each file or key that could not be written, once, and says why.
TEST_F(SetupModeTest, WritesThatFailAreAllTriedThenNamedInOneMessage) {
    const std::string profileLine = "Could not save KORVLINK.INI: Permission denied";
    const std::string keyLine = "Could not save HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command: Permission denied";
    struct Case {
        const char* name;
        bool profileFails, registryFails;
        std::string message;  // empty: none
    };
    const Case cases[] = {
        {"everything written", false, false, ""},
        {"the profile file", true, false, profileLine},
        {"the registry key", false, true, keyLine},
        {"both", true, true, profileLine + "\r\n" + keyLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        system.failProfileWrites = c.profileFails;
        system.failRegistryWrites = c.registryFails;
        // Install then OK asks for three writes: two profile keys and the registry key.
        const int exitCode = Run([](Dialog& d) { d.Click(IDC_INSTALL); d.Click(IDOK); });
        // Changes() still lists all three when some fail, so a failed write does not stop the ones
        // after it.
        EXPECT_EQ(Changes().size(), 3u);
        // The first box is always Install's notice. A failure adds exactly one more, however many
        // writes failed.
        ASSERT_EQ(ui.messageBoxes.size(), c.message.empty() ? 1u : 2u) << "Install's information, then the failure";
        EXPECT_EQ(exitCode, c.message.empty() ? 0 : 1);
        if (c.message.empty()) continue;
        const HeadlessUi::MessageBox& box = ui.messageBoxes.back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, "KORVLINK");
        EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
        // The failure box is shown after the dialog has closed, so it has no owner.
        EXPECT_EQ(box.owner, nullptr) << "the setup dialog is gone";
    }
}

// OK writes a command only when its text changed (byte for byte) or the user's own file lacks
// it: stored bytes the dialog cannot show whole stay. A settings file that could not be read is
// told of before the dialog shows, and nothing is written over it.
TEST_F(SetupModeTest, OkWritesOnlyWhatChangedOrIsNotTheUsersOwn) {
    const std::string emu = "write Setup/Korvo path=", view = "write Setup/Viewer path=";
    const std::string reg = "register Unknown\\shell\\open\\command=C:\\TOOLS\\KORVLINK.EXE \"%1\"";
    const std::string both = "[Setup]\nKorvo path=emu -a\nViewer path=x.exe\n";
    // This stored value is 5000 characters long. A no-edit OK must leave it unchanged in the file.
    const std::string longer = "[Setup]\nKorvo path=" + std::string(5000, 'k') + "\nViewer path=x.exe\n";
    // The "could not read" box gives the reason first, then kUnreadSettingsShown on a new line.
    const std::string unread = "Could not read KORVLINK.INI: Locked\r\n" + std::string(kUnreadSettingsShown);
    const std::string notSaved = "Could not save KORVLINK.INI: Locked (it could not be read when setup opened)";
    const auto ok = [](Dialog& d) { d.Click(IDOK); };
    struct Case {
        const char* name;
        std::string profile;
        std::string unreadBecause;  // empty: the file was read
        HeadlessUi::Script script;
        std::vector<std::string> changes;
        std::vector<std::string> boxes;
        int exitCode;
    };
    // A case writes only keys whose final text differs from the stored bytes. "edited and back"
    // ends with the stored text, so nothing is written, despite the edits in between.
    const Case cases[] = {
        {"both stored, no edits: nothing written", both, "", ok, {}, {}, 0},
        {"a default shown is written", "[Setup]\nViewer path=x.exe\n", "", ok, {emu + kDefaultEmulator}, {}, 0},
        {"edited and back: nothing written", both, "", [](Dialog& d) {
             d.Type(IDC_EMULATOR_PATH, "other");
             d.Type(IDC_EMULATOR_PATH, "emu -a");
             d.Click(IDOK);
         },
         {}, {}, 0},
        {"a value longer than a read gives is kept", longer, "", ok, {}, {}, 0},
        {"a case change is a change", "[Setup]\nKorvo path=emu -a\nViewer path=notepad.exe\n", "", ok,
         {view + "Notepad.exe"}, {}, 0},
        {"not read, no edits: nothing written", both, "Locked", ok, {}, {unread}, 0},
        {"not read, an edit: not written, and named", both, "Locked", [](Dialog& d) {
             d.Type(IDC_VIEWER_PATH, "y.exe");
             d.Click(IDOK);
         },
         {}, {unread, notSaved}, 1},
        {"not read, Install still registers", both, "Locked", [](Dialog& d) {
             d.Type(IDC_EMULATOR_PATH, "e");
             d.Type(IDC_VIEWER_PATH, "v");
             d.Click(IDC_INSTALL);
             d.Click(IDOK);
         },
         {reg}, {unread, kInstallMessage, notSaved}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        SetProfile(c.profile);
        // refusedProfileFiles makes reading this file fail with the given reason, while
        // SetProfile's content stays in place to be compared afterwards.
        if (!c.unreadBecause.empty()) system.refusedProfileFiles["KORVLINK.INI"] = c.unreadBecause;
        std::size_t boxesBeforeTheDialog = 0;
        EXPECT_EQ(Run([&](Dialog& d) {
                      // The count is taken as the script starts, so it holds only the boxes shown
                      // before the dialog appeared.
                      boxesBeforeTheDialog = ui.messageBoxes.size();
                      c.script(d);
                  }),
                  c.exitCode);
        EXPECT_EQ(boxesBeforeTheDialog, c.unreadBecause.empty() ? 0u : 1u);
        EXPECT_EQ(Changes(), c.changes);
        std::vector<std::string> boxes;
        for (const HeadlessUi::MessageBox& box : ui.messageBoxes) boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.boxes);
        // When nothing was written, the file must equal the text the case started with, including
        // line ends.
        if (c.changes.empty()) {
            EXPECT_EQ(Profile(), c.profile) << "byte for byte";
        }
    }
}

// When the dialog cannot be created, the exit code is non-zero and nothing is saved.
TEST_F(SetupModeTest, ADialogThatCannotOpenSavesNothing) {
    ui.dialogsCannotBeCreated = true;
    EXPECT_NE(AfxWinMain(app, system, ui), 0);
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(app.m_pMainWnd, nullptr);

    // A list that refuses its presets ends the dialog at once with -1.
    ui = HeadlessUi();
    ui.combosRefuseItems = true;
    EXPECT_NE(AfxWinMain(app, system, ui), 0);
    // at(0) throws if no dialog run was recorded, rather than reading past the end.
    EXPECT_EQ(ui.dialogRuns.at(0).result, -1);
    EXPECT_TRUE(Changes().empty());
}

TEST_F(SetupModeTest, SavedFileKeepsItsOtherLines) {
    SetProfile("; mine\r\n[Setup]\r\nKorvo path=old\r\n[Other]\r\nx=1\r\n");
    Run([](Dialog& d) { d.Type(IDC_EMULATOR_PATH, "new"); d.Click(IDOK); });
    // Only the changed line is rewritten. The missing "Viewer path" is added inside [Setup],
    // before [Other]. The comment, the other section and the CRLF line ends stay as they were.
    EXPECT_EQ(Profile(), "; mine\r\n[Setup]\r\nKorvo path=new\r\nViewer path=Wordpad.exe\r\n[Other]\r\nx=1\r\n");
}

// Where the platform offers programs of its own (Linux: the viewers found on PATH), the dialog
// shows them, and a new user who presses OK gets a viewer that starts.
TEST_F(SetupModeTest, ANewUserIsOfferedThePlatformsViewersAndTheFirstStartsADocument) {
    struct Case {
        const char* name;
        SetupDefaults offered;
        std::string viewerField;
        std::vector<std::string> list;
        std::string launch;  // what opening a document with one file then does
    };
    // "ghex" is offered second but listed first in the expected list.
    const Case cases[] = {
        {"two viewers found", {"", "mousepad", {"mousepad", "ghex"}}, "mousepad", {"ghex", "mousepad"},
         "start mousepad | /home/me/report"},
        // The empty viewer is added to the list as any stored command is.
        {"none found", {"", "", {}}, "", {""}, "box Viewer path is not defined!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinuxSystem();
        system.platformDefaults = c.offered;
        ui = HeadlessUi();
        Run([&](Dialog& d) {
            EXPECT_EQ(d.GetItemText(IDC_EMULATOR_PATH), "");
            EXPECT_EQ(d.GetItemText(IDC_VIEWER_PATH), c.viewerField);
            EXPECT_EQ(d.ListItems(IDC_VIEWER_PATH), c.list);
            d.Click(IDOK);
        });
        // On this Linux system the profile is kept under the key "korvlink.INI".
        const std::string profile = system.profileFiles["korvlink.INI"];
        EXPECT_EQ(profile, "[Setup]\nKorvo path=\nViewer path=" + c.viewerField + "\n");

        // The next run opens a document whose resource fork is missing.
        LinuxSystem();
        system.profileFiles["korvlink.INI"] = profile;
        system.presentPaths = {"/home/me/report"};
        system.commandLine = "\"korvlink\" \"/home/me/report\"";
        ui = HeadlessUi();
        EXPECT_EQ(AfxWinMain(app, system, ui), 0);
        // When no box was shown, the result is the last system event. Otherwise it is the last
        // box's text with a "box " prefix, so both kinds compare as one string.
        const std::string last = ui.messageBoxes.empty() ? system.events.back() : "box " + ui.messageBoxes.back().text;
        EXPECT_EQ(last, c.launch);
    }
}

// The rows are the ones the Wine driver checks in KORVLINK.EXE's real dialog.
TEST_F(SetupModeTest, ViewerFieldShowsTheFirstListEntryThatBeginsWithTheStoredCommand) {
    // Each row gives the stored command, the text the field must show, and the whole list.
    for (const ViewerListRow& c : kViewerListRows) {
        SCOPED_TRACE(c.stored);
        system = HeadlessSystem();
        ui = HeadlessUi();
        SetProfile("[Setup]\nViewer path=" + c.stored + "\n");
        Run([&](Dialog& d) {
            EXPECT_EQ(d.GetItemText(IDC_VIEWER_PATH), c.field);
            EXPECT_EQ(d.ListItems(IDC_VIEWER_PATH), c.list);
            d.Click(IDOK);
        });
        // What the field showed is what OK saves.
        EXPECT_NE(Profile().find("Viewer path=" + c.field + "\n"), std::string::npos);
    }
}

TEST(EmulatorCommandSplit, GivesTheInitialNameAndTheParametersKept) {
    struct Case {
        std::string field, initialName, tail;
    };
    // The rows show the rules. Without quotes, the path runs to the first blank, and trailing
    // blanks leave the tail ("-a  " gives " -a"). A leading blank or tab turns the whole trimmed
    // field into the path with no tail. A closed quote keeps a path with blanks whole, without its
    // quotes. An unclosed quote is kept and split at the blank.
    const Case cases[] = {
        {"c:\\emu\\korvo.exe -a -b", "c:\\emu\\korvo.exe", " -a -b"},
        {"c:\\emu\\korvo.exe", "c:\\emu\\korvo.exe", ""},
        {"c:\\emu\\korvo.exe -a  ", "c:\\emu\\korvo.exe", " -a"},
        {" c:\\emu\\korvo.exe -a", "c:\\emu\\korvo.exe -a", ""},
        {"c:\\my emu\\korvo.exe -a", "c:\\my", " emu\\korvo.exe -a"},
        {"", "", ""},
        {"\t\tab c", "ab c", ""},
        // A quoted path stays whole: what a browse with blanks in the path wrote back.
        {"\"c:\\my emu\\korvo.exe\" -a", "c:\\my emu\\korvo.exe", " -a"},
        {"  \"c:\\my emu\\korvo.exe\"", "c:\\my emu\\korvo.exe", ""},
        {"\"unclosed path -a", "\"unclosed", " path -a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const EmulatorCommandParts parts = SplitEmulatorCommand(c.field);
        EXPECT_EQ(parts.path, c.initialName);
        EXPECT_EQ(parts.tail, c.tail);
    }
}

TEST_F(SetupModeTest, EmulatorBrowseReplacesTheProgramAndKeepsTheParameters) {
    struct Case {
        std::string field;
        std::optional<std::string> chosen;
        std::string initialName, fieldAfter;
    };
    const std::string longPath = "c:\\" + std::string(300, 'p') + ".exe";
    // The field after a browse is the chosen path plus the kept tail. A chosen path with blanks is
    // quoted. Cancel leaves the field exactly as typed. The 300-character path comes back cut to
    // its first 259 characters as the initial name.
    const Case cases[] = {
        {"c:\\emu\\korvo.exe -a -b", "d:\\mac\\korvo.exe", "c:\\emu\\korvo.exe", "d:\\mac\\korvo.exe -a -b"},
        {"c:\\emu\\korvo.exe -a  ", "d:\\mac\\korvo.exe", "c:\\emu\\korvo.exe", "d:\\mac\\korvo.exe -a"},
        {" c:\\emu\\korvo.exe -a", "d:\\mac\\korvo.exe", "c:\\emu\\korvo.exe -a", "d:\\mac\\korvo.exe"},
        {"c:\\my emu\\korvo.exe -a", "d:\\mac\\korvo.exe", "c:\\my", "d:\\mac\\korvo.exe emu\\korvo.exe -a"},
        {"", "d:\\mac\\korvo.exe", "", "d:\\mac\\korvo.exe"},
        {" kept  as is ", std::nullopt, "kept  as is", " kept  as is "},
        {longPath, std::nullopt, longPath.substr(0, 259), longPath},
        {"old.exe -k", "c:\\Program Files\\Korvo\\korvo.exe", "old.exe", "\"c:\\Program Files\\Korvo\\korvo.exe\" -k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        system = HeadlessSystem();
        ui = HeadlessUi();
        // fileDialogAnswers holds one answer per browse, in order. std::nullopt stands for the
        // user cancelling.
        ui.fileDialogAnswers = {c.chosen};
        std::string after;
        WindowHandle setupWindow = nullptr;
        Run([&](Dialog& d) {
            setupWindow = d.Handle();
            d.Type(IDC_EMULATOR_PATH, c.field);
            d.Click(IDC_BROWSE_EMULATOR);
            after = d.GetItemText(IDC_EMULATOR_PATH);
            d.Click(IDOK);
        });
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        const FileDialogRequest& request = ui.fileDialogs[0].request;
        EXPECT_EQ(request.initialName, c.initialName);
        EXPECT_EQ(request.defaultExtension, "EXE");
        EXPECT_EQ(request.flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        EXPECT_EQ(request.filters, (std::vector<std::pair<std::string, std::string>>{
                                       {"Program Files", "*.exe"}, {"All Files", "*.*"}}));
        // The file dialog must be owned by the setup dialog, whose handle was taken while the
        // script ran.
        EXPECT_EQ(ui.fileDialogs[0].owner, setupWindow);
        EXPECT_EQ(after, c.fieldAfter);
    }
}

TEST_F(SetupModeTest, ViewerBrowseSelectsOrAddsTheChosenProgram) {
    struct Case {
        const char* name;
        std::string field;
        std::vector<std::optional<std::string>> chosen;  // one browse each
        std::string initialName, fieldAfter;
        std::size_t listSize;
    };
    // The list sizes follow from the stored value. With Wordpad.exe or Write.exe stored, the list
    // has three entries. Storing "Notepad.exe /p" makes four. A newly chosen program adds one
    // more: five, or four after Wordpad.exe. A program already listed, or an entry that begins
    // with its path, adds nothing.
    const Case cases[] = {
        {"parameters are not carried over", "Notepad.exe /p", {"c:\\tools\\view.exe"}, "Notepad.exe /p",
         "c:\\tools\\view.exe", 5},
        {"the same file twice is listed once", "Wordpad.exe", {"c:\\v.exe", "c:\\v.exe"}, "Wordpad.exe",
         "c:\\v.exe", 4},
        {"an entry that begins with the path is selected", "c:\\tools\\view.exe /p", {"c:\\tools\\view.exe"},
         "c:\\tools\\view.exe /p", "c:\\tools\\view.exe /p", 4},
        {"cancel keeps the field", "Write.exe", {std::nullopt}, "Write.exe", "Write.exe", 3},
        {"a path with blanks is quoted", "Wordpad.exe", {"/opt/my tools/view"}, "Wordpad.exe",
         "\"/opt/my tools/view\"", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        SetProfile("[Setup]\nViewer path=" + c.field + "\n");
        ui.fileDialogAnswers.assign(c.chosen.begin(), c.chosen.end());
        std::string after;
        std::size_t listSize = 0;
        Run([&](Dialog& d) {
            for (std::size_t i = 0; i < c.chosen.size(); ++i) d.Click(IDC_BROWSE_VIEWER);
            after = d.GetItemText(IDC_VIEWER_PATH);
            listSize = d.ListItems(IDC_VIEWER_PATH).size();
            d.Click(IDOK);
        });
        // Only the first browse's request is checked. Its initial name is the whole stored
        // command, parameters included.
        EXPECT_EQ(ui.fileDialogs.at(0).request.initialName, c.initialName);
        EXPECT_EQ(after, c.fieldAfter);
        EXPECT_EQ(listSize, c.listSize);
        // What the field showed is what the next read gives, quotes and all.
        EXPECT_EQ(ReadProfileValue(Profile(), "Setup", "Viewer path", "DEF"), c.fieldAfter);
    }
}

// Install's notice and the two texts that name Explorer: Windows keeps every word; a desktop with
// words of its own (Linux's) names its file manager and says what else Install does there.
TEST_F(SetupModeTest, InstallShowsItsInformationOwnedByTheDialogInTheDesktopsWords) {
    const std::string noticeStart =
        "The program is going to modify the registry file key\r\n"
        "\"HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command\".\r\n\r\n";
    const std::string noticeEnd =
        "The modification will take place when you close the main dialog using the OK button.";
    const std::string linuxLine =
        "It also makes korvlink the desktop's opener for files without a type; korvlink --unregister undoes this.";
    struct Case {
        const char* name;
        DesktopWords words;
        std::string notice;
        std::vector<std::string> staticTexts;
    };
    // Empty DesktopWords keeps the Windows texts. The Linux words replace "Win95 Explorer" and
    // "Explorer" with "the file manager", and put their extra line between the notice's two parts.
    const Case cases[] = {
        {"the Windows shell: no words of its own",
         {},
         noticeStart + noticeEnd,
         {"If you double-click file <any name> in Win95 Explorer, and there is a file with name %<any name> in the "
          "same directory, the file is opened in Korvo.\n\n"
          "Norde uses this naming convention to save resource forks in PC volumes.",
          "Specifies the default viewer for other documents which are not to be opened with Korvo, and do not have "
          "associations in Explorer."}},
        {"a Linux desktop",
         {"the file manager", linuxLine},
         noticeStart + linuxLine + "\r\n" + noticeEnd,
         {"If you double-click file <any name> in the file manager, and there is a file with name %<any name> in "
          "the same directory, the file is opened in Korvo.\n\n"
          "Norde uses this naming convention to save resource forks in PC volumes.",
          "Specifies the default viewer for other documents which are not to be opened with Korvo, and do not have "
          "associations in the file manager."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        system.desktopWords = c.words;
        WindowHandle dialogWindow = nullptr;
        std::string caption;
        std::vector<std::string> staticTexts;
        Run([&](Dialog& d) {
            dialogWindow = d.Handle();
            caption = d.Template().caption;
            // Static texts are collected in template order, so the expected pair must match that
            // order.
            for (const ControlTemplate& control : d.Template().controls) {
                if (control.kind == ControlKind::kStaticText) staticTexts.push_back(control.text);
            }
            // Cancel follows Install, so the notice is the only box, and nothing is saved.
            d.Click(IDC_INSTALL);
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(caption, "Korvo Explorer extension");
        EXPECT_EQ(staticTexts, c.staticTexts);
        ASSERT_EQ(ui.messageBoxes.size(), 1u);
        const HeadlessUi::MessageBox& box = ui.messageBoxes[0];
        EXPECT_EQ(box.text, c.notice);
        EXPECT_EQ(box.caption, "KORVLINK");
        EXPECT_EQ(box.type, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(box.owner, dialogWindow);
    }
}

TEST_F(SetupModeTest, TheWindowMenuOpensTheAboutBoxModally) {
    Dialog* setup = nullptr;
    // Two handlers are registered for the About box and are used one per opening, in order. That
    // is why the first run ends with IDOK and the second with IDCANCEL.
    ui.WhenDialogOpens(IDD_ABOUTBOX, [&](Dialog& about) {
        EXPECT_TRUE(about.FocusOnFirstTabStop());
        EXPECT_EQ(about.Template().caption, "About Korvo Explorer extension");
        // The setup dialog takes no input while the box is open.
        EXPECT_FALSE(setup->Enabled());
        // The box is modal, so this typing must not reach the field: it still reads "edited"
        // afterwards.
        setup->Type(IDC_EMULATOR_PATH, "typed behind the box");
        about.PressEnter();
    });
    ui.WhenDialogOpens(IDD_ABOUTBOX, [](Dialog& about) { about.PressEscape(); });
    Run([&](Dialog& d) {
        setup = &d;
        // The window menu must end with a separator followed by the About item.
        ASSERT_GE(d.SystemMenu().size(), 2u);
        const auto& separator = d.SystemMenu()[d.SystemMenu().size() - 2];
        const auto& about = d.SystemMenu().back();
        EXPECT_EQ(separator.flags, MF_SEPARATOR);
        EXPECT_EQ(about.id, IDM_ABOUTBOX);
        EXPECT_EQ(about.text, "&About korvlink...");

        d.Type(IDC_EMULATOR_PATH, "edited");
        d.Click(IDC_INSTALL);
        d.ChooseSystemMenu(IDM_ABOUTBOX);
        d.ChooseSystemMenu(IDM_ABOUTBOX | 0x3);  // the platform's low bits do not matter
        EXPECT_TRUE(d.Enabled());
        EXPECT_EQ(d.GetItemText(IDC_EMULATOR_PATH), "edited");
        // Opening About twice must leave the viewer list at its three entries.
        EXPECT_EQ(d.ListItems(IDC_VIEWER_PATH).size(), 3u);
        d.Click(IDOK);
    });
    // The setup dialog's own run comes last, after the two boxes it owned.
    ASSERT_EQ(ui.dialogRuns.size(), 3u);
    EXPECT_EQ(ui.dialogRuns[0].templateId, IDD_ABOUTBOX);
    EXPECT_EQ(ui.dialogRuns[0].result, IDOK);
    EXPECT_EQ(ui.dialogRuns[1].result, IDCANCEL);
    EXPECT_NE(ui.dialogRuns[0].owner, nullptr);
    EXPECT_EQ(ui.dialogRuns[0].owner, ui.dialogRuns[1].owner);
    EXPECT_NE(Profile().find("Korvo path=edited"), std::string::npos);
    // The About boxes did not stop OK: the registration made by Install was written once.
    EXPECT_EQ(system.registry.count("Unknown\\shell\\open\\command"), 1u);
}

TEST_F(SetupModeTest, TheFocusComesBackAfterEveryModalChild) {
    struct Case {
        const char* name;
        int focused;
        HeadlessUi::Script openChild;
    };
    // Each case opens a different child: Enter on the focused Install button shows the notice,
    // Enter on the focused browse button opens the file dialog, and the menu opens About.
    const Case cases[] = {
        {"Install's notice", IDC_INSTALL, [](Dialog& d) { d.PressEnter(); }},
        {"the file dialog", IDC_BROWSE_VIEWER, [](Dialog& d) { d.PressEnter(); }},
        {"the About box", IDC_VIEWER_PATH, [](Dialog& d) { d.ChooseSystemMenu(IDM_ABOUTBOX); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system = HeadlessSystem();
        ui = HeadlessUi();
        ui.WhenDialogOpens(IDD_ABOUTBOX, [](Dialog& about) { about.PressEscape(); });
        std::optional<int> focusedAfter;
        Run([&](Dialog& d) {
            d.Focus(c.focused);
            c.openChild(d);
            focusedAfter = d.FocusedItem();
            d.PressEscape();
        });
        // dialogRuns includes the setup dialog's own run, so a total of 2 means the setup run plus
        // exactly one child.
        EXPECT_EQ(ui.messageBoxes.size() + ui.fileDialogs.size() + ui.dialogRuns.size(), 2u) << "one child";
        EXPECT_EQ(focusedAfter, c.focused);
    }
    // So Enter after Install's notice shows the notice again instead of saving.
    system = HeadlessSystem();
    ui = HeadlessUi();
    // Focus returns to Install after its notice, so the second Enter shows the notice again.
    // Escape then closes without saving.
    Run([](Dialog& d) {
        d.Focus(IDC_INSTALL);
        d.PressEnter();
        d.PressEnter();
        d.PressEscape();
    });
    EXPECT_EQ(ui.messageBoxes.size(), 2u);
    EXPECT_TRUE(Changes().empty());
}

TEST_F(SetupModeTest, HelpOpensTheTopicOfTheDialogWithTheFocus) {
    ui.WhenDialogOpens(IDD_ABOUTBOX, [](Dialog& about) {
        about.PressF1();
        about.PressF1(/*withShiftCtrlOrAlt=*/true);
        about.PressEnter();
    });
    // The help button and plain F1 in setup ask for the same topic, and About's F1 asks for its
    // own. F1 with a modifier asks for nothing. Closing the setup dialog then closes help,
    // recorded as a call with no topic.
    Run([](Dialog& d) {
        EXPECT_TRUE(d.Visible(ID_HELP));
        d.Click(ID_HELP);
        d.PressF1();
        d.PressF1(/*withShiftCtrlOrAlt=*/true);
        d.ChooseSystemMenu(IDM_ABOUTBOX);
        d.Click(IDCANCEL);
    });
    // The topics shown, in order; none: help closed.
    std::vector<std::optional<unsigned long>> calls;
    for (const auto& call : ui.helpCalls) {
        // The help file sits beside the program, in C:\TOOLS, under the name KORVLINK.HLP.
        EXPECT_EQ(call.helpFile, "C:\\TOOLS\\KORVLINK.HLP");
        calls.push_back(call.topic);
    }
    const std::vector<std::optional<unsigned long>> expected = {131174, 131174, 131172, std::nullopt};
    EXPECT_EQ(calls, expected);
}

TEST_F(SetupModeTest, AFailingHelpEngineIsReportedOnce) {
    ui.helpEngineWorks = false;
    // OnHelp is called again while the failure box is open. Since helpCalls counts only two, that
    // nested request makes no call.
    ui.whileMessageBoxShows = [&](const HeadlessUi::MessageBox&) {
        // A further request while the failure is on screen does nothing.
        AfxGetApp()->OnHelp();
    };
    Run([](Dialog& d) {
        d.Click(ID_HELP);
        d.Click(IDOK);
    });
    std::vector<std::string> texts;
    for (const auto& box : ui.messageBoxes) texts.push_back(box.text);
    // Once for the help button, once for the closing request; the fields are read back all the same.
    EXPECT_EQ(texts, (std::vector<std::string>{"Failed to launch help.", "Failed to launch help."}));
    EXPECT_EQ(ui.messageBoxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(ui.helpCalls.size(), 2u);
    // The failed help call at closing does not stop OK from saving the default viewer.
    EXPECT_NE(Profile().find("Viewer path=Wordpad.exe"), std::string::npos);
}

TEST_F(SetupModeTest, TheMinimisedWindowCentresItsIcon) {
    struct Case {
        Size client;
        std::string drawn;
    };
    // Each expected position equals (client − 31) / 2, cut toward zero in each axis: 37 gives 3,
    // 30 gives 0 (from −0.5), 33 gives 1, 100 gives 34 and 20 gives −5 (from −5.5).
    const Case cases[] = {
        {{37, 37}, "icon 3,3 (window icon)"},
        {{30, 30}, "icon 0,0 (window icon)"},
        {{32, 33}, "icon 0,1 (window icon)"},
        {{100, 20}, "icon 34,-5 (window icon)"},
    };
    Run([&](Dialog& d) {
        // The large and small icons are the same non-null icon. A normal paint draws only the
        // default.
        EXPECT_EQ(d.Icon(true), d.Icon(false));
        EXPECT_NE(d.Icon(true), nullptr);
        d.Paint();
        EXPECT_EQ(d.PaintLog(), std::vector<std::string>{"default"});
        for (const Case& c : cases) {
            // Each minimise erases the background before drawing the icon, so the log has exactly
            // those two entries.
            d.Minimize(c.client);
            EXPECT_EQ(d.PaintLog(), (std::vector<std::string>{"erase", c.drawn}));
        }
        d.Click(IDCANCEL);
    });
}

}  // namespace
