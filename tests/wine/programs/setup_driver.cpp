// Drives KORVLINK.EXE's setup mode as a user would: starts it without a document, reads and sets
// its fields by control id, presses its buttons, answers its boxes, types keys, opens the About
// box from the window menu, and checks the user's KORVLINK.INI (%APPDATA%\korvlink), the user's
// registry keys Install writes, the help window and the file-open dialog. It follows commands
// from the dialog to the started program (the recorder, copied where the commands name it), with
// a decoy at C:\Apps.exe that a command which lost its quotes would start; and it checks what the
// user is told when a save fails. Every run is held in a job, so that nothing outlives a failed
// case. With a third argument it saves pictures of the setup dialog, the About box and the help
// window there.
//
//   korvlink_setup_driver KORVLINK.EXE RECORDER.EXE [SCREENSHOT_DIR]
//   korvlink_setup_driver --install-then-ok|--ok KORVLINK.EXE RECORDER.EXE
//       one setup run, with Install or without it, then OK, for a caller that watches what the
//       run does; the registration it writes is left for the caller.
//   korvlink_setup_driver --about-and-help KORVLINK.EXE RECORDER.EXE SCREENSHOT_DIR
//       the About box and help alone, with their pictures: for a run at another scale.
//   korvlink_setup_driver --windows-read-only KORVLINK.EXE RECORDER.EXE
//       a standard user's setup: the Windows directory cannot be written (mounted read-only by
//       the caller) and holds an earlier version's KORVLINK.INI.

#include <cstdlib>
#include <functional>

#include "platform/common/help_file.h"
#include "platform/win_constants.h"
#include "ui/resource_ids.h"
#include "ui/resources.h"
#include "ui/setup_rules.h"
#include "app/failed_saves.h"
#include "app/unread_settings.h"
#include "screenshot.h"
#include "support/profile_text.h"
#include "tables/viewer_list_table.h"
#include "windows_test_support.h"

namespace {

// Generous: only keeps a broken case from hanging the test.
constexpr ULONGLONG kWaitMs = 20000;
constexpr char kSetupCaption[] = "Korvo Explorer extension";
constexpr char kAboutCaption[] = "About Korvo Explorer extension";
constexpr char kDialogClass[] = "#32770";
// A KORVLINK.INI that holds no command, made read-only where a save must fail.
constexpr char kReadOnly[] = "; read-only\r\n";
// The user's own classes, which HKEY_CLASSES_ROOT shows them (Wine's does not: they are read
// here); Install writes the verb's command and makes it the default verb.
constexpr char kCommandKey[] = "Software\\Classes\\Unknown\\shell\\open\\command";
constexpr char kShellKey[] = "Software\\Classes\\Unknown\\shell";
constexpr char kBinWithBlank[] = "C:\\Korv Bin";
constexpr unsigned long kSetupTopic = 131174;
constexpr unsigned long kAboutTopic = 131172;
// The file name field of the Explorer-style file dialog: a combo box, or an edit in older ones.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

bool WaitFor(const std::function<bool()>& condition, ULONGLONG waitMs = kWaitMs) {
    const ULONGLONG deadline = GetTickCount64() + waitMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(10);
    }
    return true;
}

std::string ItemText(HWND dialog, int id) { return ControlText(GetDlgItem(dialog, id)); }

// As typing a whole new text would leave it.
void Type(HWND dialog, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Posted, as a click is: the handler may run a modal loop of its own.
void Press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The list's entries. Asked for as UTF-16: Wine hands another process the 8-bit entries as UTF-16
// all the same.
std::vector<std::string> ListItems(HWND dialog, int id) {
    const HWND combo = GetDlgItem(dialog, id);
    std::vector<std::string> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring wide(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        wide.resize(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide.data()))));
        items.push_back(WideToAnsi(wide));
    }
    return items;
}

// Real keys, as the keyboard sends them, to the window in front: `key` with `modifier` held.
void PressKey(WORD key, WORD modifier = 0) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD virtualKey, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    if (modifier != 0) add(modifier, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    if (modifier != 0) add(modifier, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Clicks the window near one of its lower corners, where both dialogs have no control, as a user
// brings a window to the front; the corner another window does not cover. (Wine:
// SetForegroundWindow from another process activates the window without drawing its caption
// as active.)
bool BringToFront(HWND window) {
    // Wine's desktop may still be busy with the window before (a minimising help window, a
    // closing box): find a corner of ours to click, and click again if the first is lost.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::optional<POINT> spot;
        WaitFor([&] {
            RECT rect = {};
            GetWindowRect(window, &rect);
            for (const POINT corner : {POINT{rect.right - 12, rect.bottom - 12}, POINT{rect.left + 8, rect.bottom - 12}}) {
                if (!spot && GetAncestor(WindowFromPoint(corner), GA_ROOT) == window) spot = corner;
            }
            return spot.has_value();
        });
        if (!spot) return false;
        SetCursorPos(spot->x, spot->y);
        INPUT click[2] = {};
        click[0].type = click[1].type = INPUT_MOUSE;
        click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, click, sizeof(INPUT));
        if (WaitFor([&] { return GetForegroundWindow() == window; }, kWaitMs / 4)) {
            // Answered only once the window's thread has handled the click that came before it.
            SendMessageA(window, WM_NULL, 0, 0);
            // Keys go to the thread's focus, which follows its active window only once the thread
            // has handled the activation: on a busy machine that can come after the click, and a
            // key pressed before would reach the window behind.
            if (WaitFor([&] {
                    GUITHREADINFO info = {};
                    info.cbSize = sizeof info;
                    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
                           info.hwndActive == window &&
                           (info.hwndFocus == nullptr || GetAncestor(info.hwndFocus, GA_ROOT) == window);
                }, kWaitMs / 4)) {
                return true;
            }
        }
    }
    return false;
}

RECT WorkArea() {
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

bool CentredOver(const RECT& inner, const RECT& outer) {
    // Centres are compared doubled, to the pixel either way.
    const auto same = [](long a, long b) { return std::abs(a - b) <= 2; };
    return same(inner.left + inner.right, outer.left + outer.right) && same(inner.top + inner.bottom, outer.top + outer.bottom);
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Side by side: no pixel of one is a pixel of the other, and they share some height.
bool Beside(const RECT& one, const RECT& other) {
    const bool apart = one.right <= other.left || other.right <= one.left;
    return apart && one.top < other.bottom && other.top < one.bottom;
}

std::string RectText(const RECT& rect) {
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
}

// The screen's pixels per inch, which this program's windows and KORVLINK.EXE's share.
int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The dialog's icon control (a static control showing an icon).
HWND IconControl(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return child;
    }
    return nullptr;
}

// The paragraph of the setup topic that the help file breaks over three lines.
constexpr char kSavingParagraph[] =
    "OK saves both commands. Cancel, Escape or closing the window saves nothing. When a file or the registry key "
    "cannot be written, korvlink still saves everything else, then names what it could not save and why.\r\n";

// The default value of HKEY_CURRENT_USER\<subKey>, if there is one.
std::optional<std::string> UserDefaultValue(const char* subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    std::optional<std::string> value;
    if (RegQueryValueExA(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::string text(size, '\0');
        if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS) {
            text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));
            value = text;
        }
    }
    RegCloseKey(key);
    return value;
}

std::optional<std::string> RegisteredCommand() { return UserDefaultValue(kCommandKey); }
std::optional<std::string> DefaultVerb() { return UserDefaultValue(kShellKey); }

// Removes what Install writes.
void Unregister() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kCommandKey);
    HKEY shell = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellKey, 0, KEY_SET_VALUE, &shell) == ERROR_SUCCESS) {
        RegDeleteValueA(shell, nullptr);
        RegCloseKey(shell);
    }
}

// What Install registers for KORVLINK.EXE at `exe`: its path, in quotes when it holds a blank.
std::string Registration(const std::string& exe) {
    return (exe.find(' ') != std::string::npos ? "\"" + exe + "\"" : exe) + " \"%1\"";
}

std::optional<FILETIME> CommandKeyWriteTime() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kCommandKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return std::nullopt;
    FILETIME written = {};
    const LONG result = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, &written);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return std::nullopt;
    return written;
}

std::optional<FILETIME> FileWriteTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data.ftLastWriteTime;
}

// One KORVLINK.EXE in setup mode, held in a job that ends it, and all it started, when the run
// is over.
class SetupRun {
public:
    // `arguments` after the program's quoted path: none for setup mode, a document for the launcher.
    explicit SetupRun(const std::string& exe, const std::string& arguments = std::string())
        : m_process(StartSuspended(exe, "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments))) {}

    // The program's visible top-level window of that class and caption, now.
    HWND Window(const std::string& className, const std::string& caption) const {
        if (!m_process.Started()) return nullptr;
        for (const HWND window : VisibleWindowsOf(m_process.Id())) {
            if (ClassName(window) == className && WindowText(window) == caption) return window;
        }
        return nullptr;
    }
    // The same, once it shows; null if it does not.
    HWND WaitForWindow(const std::string& className, const std::string& caption) const {
        HWND found = nullptr;
        WaitFor([&] { return (found = Window(className, caption)) != nullptr; });
        return found;
    }
    // A visible top-level window of the program other than its dialogs: the help window.
    HWND HelpWindow() const {
        if (!m_process.Started()) return nullptr;
        for (const HWND window : VisibleWindowsOf(m_process.Id())) {
            if (ClassName(window) != kDialogClass) return window;
        }
        return nullptr;
    }
    // A dialog of the program owned by `owner`: a message box or the file dialog.
    HWND WaitForDialogOwnedBy(HWND owner) const {
        HWND found = nullptr;
        WaitFor([&] {
            for (const HWND window : VisibleWindowsOf(m_process.Id())) {
                if (ClassName(window) == kDialogClass && GetWindow(window, GW_OWNER) == owner) found = window;
            }
            return found != nullptr;
        });
        return found;
    }
    // For a failure report: whether it runs, and its windows' classes and captions.
    std::string State() const {
        if (!m_process.Started()) return "not started";
        const DWORD exitCode = m_process.ExitCode();
        std::string state = exitCode == STILL_ACTIVE ? "running" : "ended with " + std::to_string(exitCode);
        for (const HWND window : VisibleWindowsOf(m_process.Id())) {
            state += ", " + ClassName(window) + " " + Shown(WindowText(window));
        }
        return state;
    }
    // Whether the program ended with exit code 0, and nothing it started is left.
    bool EndedWell() const { return EndedWith(0); }
    // Whether it ended with `expected`, and nothing it started is left.
    bool EndedWith(DWORD expected) const {
        if (!m_process.Started()) return false;
        const bool ended = WaitFor([&] { return m_process.ActiveProcesses() == 0; });
        return ended && m_process.ExitCode() == expected;
    }

private:
    JobProcess m_process;
};

class SetupTests {
public:
    SetupTests(std::string exe, std::string recorder, std::string screenshots)
        : m_exe(std::move(exe)), m_recorder(std::move(recorder)), m_screenshots(std::move(screenshots)) {
        m_helpFile = m_exe.substr(0, m_exe.rfind('.')) + ".HLP";
    }

    int Run() {
        // The desktop starts with the first window of the session; start it from here, outside
        // the job of any run.
        DestroyWindow(CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        CreateDirectoryA(kBinWithBlank, nullptr);
        ViewersThatNoStartFindsAreNotOffered();
        // From here on a start finds WordPad, and the program's defaults hold.
        PutWordPadOnPath();
        OpensWithTheDefaultsAndOkSavesThem();
        OkSavesWhatTheFileDialogAndTheUserPutInTheFields();
        CancelSavesNothing();
        OkKeepsAUtf16FileInItsOwnOrder();
        InstallThenOkRegistersAfterSaving();
        InstallThenCloseWritesNothing();
        ViewerFieldShowsTheFirstListEntryThatBeginsWithTheStoredCommand();
        AboutBoxAndHelp();
        WhatStartsIsWhatTheUserChose();
        FailedSavesAreNamedInOneMessage();
        SettingsHeldOpenAreToldOfAndNeverWrittenOver();
        OkAloneLeavesAReadOnlyFileOfAnOlderCodePage();
        std::printf("setup mode: %d failure(s)\n", m_checks.Failures());
        return m_checks.ExitCode();
    }

    // A standard user's setup: the Windows directory cannot be written, and holds the settings an
    // earlier version saved there. Setup shows them, OK saves into the user's own file, Install
    // writes the user's own keys, and the next document opens with what was saved.
    int RunReadOnlyWindows() {
        DestroyWindow(CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        m_checks.Context("a standard user");
        const std::string probe = WindowsDirectory() + "\\korvlink-probe.txt";
        if (WriteWholeFile(probe, "x")) {
            DeleteFileA(probe.c_str());
            m_checks.Fail("the Windows directory can be written: nothing to check");
            return m_checks.ExitCode();
        }
        const std::optional<std::string> old = ReadWholeFile(WindowsSettingsFile());
        PutFile(m_profile, std::nullopt);
        Unregister();

        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr) return m_checks.ExitCode();
        m_checks.Equal("the emulator the Windows directory's file holds", ItemText(dialog, IDC_EMULATOR_PATH),
                       std::string("old"));
        m_checks.Equal("the viewer it holds", ItemText(dialog, IDC_VIEWER_PATH), std::string("old viewer"));
        const std::string emulator = "\"" + m_recorder + "\" emulator", viewer = "\"" + m_recorder + "\" viewer";
        Type(dialog, IDC_EMULATOR_PATH, emulator);
        Type(dialog, IDC_VIEWER_PATH, viewer);
        if (!InstallShowsItsInformation(run, dialog)) return m_checks.ExitCode();
        Press(dialog, IDOK);
        m_checks.True("OK saves without a message: KORVLINK.EXE ended with 0 (" + run.State() + ")", run.EndedWell());
        m_checks.Equal("the user's KORVLINK.INI", ReadWholeFile(m_profile).value_or("(none)"), ProfileText(emulator, viewer));
        m_checks.Equal("the Windows directory's is left as it was", ReadWholeFile(WindowsSettingsFile()).value_or("(none)"),
                       old.value_or("(none)"));
        m_checks.Equal("Install wrote the user's registration", RegisteredCommand().value_or("(none)"), Registration(m_exe));
        m_checks.Equal("and made it the default verb", DefaultVerb().value_or("(none)"), std::string("open"));

        // The next double-click opens the document with what was saved.
        const std::string folder = "C:\\Standard User Docs";
        for (const char* name : {"Report", "%Report"}) PutFile(folder + "\\" + name, std::string("x"));
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        const std::string recorded = std::string(temp) + "korvlink-standard-user.txt";
        DeleteFileA(recorded.c_str());
        SetEnvironmentVariableA("RECORDER_OUT", recorded.c_str());
        SetupRun launch(m_exe, "\"" + folder + "\\Report\"");
        m_checks.True("the launcher ended with 0", launch.EndedWell());
        std::optional<Recorded> seen;
        WaitFor([&] { return (seen = ReadRecorded(recorded)).has_value(); });
        m_checks.Equal("the saved emulator started on the document", seen ? seen->wideCommandLine : std::string("(none)"),
                       emulator + " \"c:\\standard user docs\\report\"");
        PutFile(m_profile, std::nullopt);
        Unregister();
        std::printf("setup mode as a standard user: %d failure(s)\n", m_checks.Failures());
        return m_checks.ExitCode();
    }

    // The About box and help alone, as a screen of another scale shows them.
    int RunAboutBoxAndHelp() {
        DestroyWindow(CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        AboutBoxAndHelp();
        PutFile(m_profile, std::nullopt);
        std::printf("the About box and help at %d DPI: %d failure(s)\n", ScreenDpi(), m_checks.Failures());
        return m_checks.ExitCode();
    }

    // One setup run without a profile and with nothing registered: Install (or not), then OK.
    int RunOnce(bool install) {
        DestroyWindow(CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        Begin(install ? "Install, then OK" : "OK without Install", std::nullopt);
        {
            SetupRun run(m_exe);
            const HWND dialog = SetupDialog(run);
            if (dialog != nullptr && (!install || InstallShowsItsInformation(run, dialog))) {
                Press(dialog, IDOK);
                m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
            }
        }
        m_checks.Equal("registry", RegisteredCommand().value_or("(none)"), install ? Registration(m_exe) : "(none)");
        PutFile(m_profile, std::nullopt);
        std::printf("setup mode, once: %d failure(s)\n", m_checks.Failures());
        return m_checks.ExitCode();
    }

private:
    // A case with the user's KORVLINK.INI holding `profile` (none: no file) and no other
    // settings file, and nothing registered.
    void Begin(const std::string& name, const std::optional<std::string>& profile) {
        m_checks.Context(name);
        m_checks.True("put the settings", PutFile(m_profile, profile) && PutFile(VirtualStoreSettingsFile(), std::nullopt) &&
                                              PutFile(WindowsSettingsFile(), std::nullopt));
        Unregister();
    }
    HWND SetupDialog(const SetupRun& run) {
        const HWND dialog = run.WaitForWindow(kDialogClass, kSetupCaption);
        m_checks.True("the setup dialog shows (" + run.State() + ")", dialog != nullptr);
        return dialog;
    }
    void CheckNothingWritten(const std::optional<std::string>& profile) {
        m_checks.Equal("KORVLINK.INI afterwards", ReadWholeFile(m_profile).value_or("(none)"), profile.value_or("(none)"));
        m_checks.Equal("registry afterwards", RegisteredCommand().value_or("(none)"), std::string("(none)"));
        m_checks.Equal("default verb afterwards", DefaultVerb().value_or("(none)"), std::string("(none)"));
    }
    // The help window shows `topic` of the help file beside KORVLINK.EXE, line breaks as CR LF.
    void CheckHelpShows(const SetupRun& run, unsigned long topic) {
        const std::optional<HelpTopic> expected = FindHelpTopic(ReadWholeFile(m_helpFile).value_or(""), topic);
        if (!expected) {
            m_checks.Fail("the help file has no topic " + std::to_string(topic));
            return;
        }
        HWND help = nullptr;
        const bool shown = WaitFor([&] { return (help = run.HelpWindow()) != nullptr && WindowText(help) == expected->title; });
        m_checks.True("the help window shows topic " + std::to_string(topic) + ", titled " + Shown(expected->title) +
                          (help != nullptr ? ": " + Shown(WindowText(help)) : ": none"),
                      shown);
        if (!shown) return;
        // Its paragraphs joined, for the field to wrap to its width.
        std::string text;
        for (const char c : JoinedParagraphs(expected->text)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const std::string shownText = ControlText(FindWindowExA(help, nullptr, "EDIT", nullptr));
        m_checks.Equal("help text", shownText, text);
        if (topic == kSetupTopic) {
            m_checks.True("a paragraph is one line of the field", shownText.find(kSavingParagraph) != std::string::npos);
        }
    }

    // The help window belongs to the setup dialog, whoever asked, and opens beside it, inside the
    // work area.
    void CheckHelpBeside(HWND help, HWND dialog) {
        m_checks.True("the help window is owned by the setup dialog", GetWindow(help, GW_OWNER) == dialog);
        const RECT helpRect = WindowRect(help), dialogRect = WindowRect(dialog), work = WorkArea();
        m_checks.True("the help window " + RectText(helpRect) + " lies beside the setup dialog " + RectText(dialogRect),
                      Beside(helpRect, dialogRect));
        m_checks.True("the help window " + RectText(helpRect) + " lies inside the work area " + RectText(work),
                      Inside(helpRect, work));
    }

    // The dialog's icon control shows the icon drawn for its size at this scale (32 pixels at
    // 96 DPI, 48 at 144), pixel for pixel: not a smaller image stretched.
    void CheckIconIsSharp(HWND dialog, const std::string& name) {
        const int pixels = MulDiv(32, ScreenDpi(), 96);
        const IconImage* wanted = nullptr;
        for (const IconImage& image : ProgramIconAtEverySize().images) {
            if (image.size == pixels) wanted = &image;
        }
        const HWND control = IconControl(dialog);
        if (!m_checks.True(name + ": an icon control and an image of " + std::to_string(pixels) + " pixels",
                           control != nullptr && wanted != nullptr)) {
            return;
        }
        RECT rect = WindowRect(control);
        rect.right = rect.left + pixels;
        rect.bottom = rect.top + pixels;
        // The window paints itself in its own time: the pixels are compared until they match.
        int wrong = -1;
        WaitFor([&] {
            const std::string bgrx = screenshot::ScreenPixels(rect);
            wrong = bgrx.empty() ? -1 : 0;
            for (int y = 0; y < pixels && !bgrx.empty(); ++y) {
                for (int x = 0; x < pixels; ++x) {
                    const char pixel = wanted->rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                    if (pixel == '.') continue;
                    const unsigned colour = kIconPalette[std::stoi(std::string(1, pixel), nullptr, 16)];
                    const std::size_t at =
                        (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels) + static_cast<std::size_t>(x)) * 4;
                    const unsigned shown = static_cast<unsigned char>(bgrx[at + 2]) << 16 |
                                           static_cast<unsigned char>(bgrx[at + 1]) << 8 | static_cast<unsigned char>(bgrx[at]);
                    if (shown != colour) ++wrong;
                }
            }
            return wrong == 0;
        }, kWaitMs / 4);
        const RECT shownRect = WindowRect(control);
        m_checks.True(name + ": the icon control " + RectText(shownRect) + " shows the " + std::to_string(pixels) +
                          "-pixel image exactly (" + std::to_string(wrong) + " pixels differ)",
                      wrong == 0 && shownRect.right - shownRect.left == pixels);
    }

    void OpensWithTheDefaultsAndOkSavesThem() {
        Begin("no profile: the defaults, and OK saves them", std::nullopt);
        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr) return;
        // The default emulator command ends in a blank, which a profile read drops.
        m_checks.Equal("emulator field", ItemText(dialog, IDC_EMULATOR_PATH),
                       std::string("x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi"));
        m_checks.Equal("viewer field", ItemText(dialog, IDC_VIEWER_PATH), std::string("Wordpad.exe"));
        m_checks.Equal("viewer list", ListItems(dialog, IDC_VIEWER_PATH), kViewerPresetList);
        m_checks.True("the Help button shows", IsWindowVisible(GetDlgItem(dialog, ID_HELP)) != FALSE);
        m_checks.True("centred in the work area", CentredOver(WindowRect(dialog), WorkArea()));
        Press(dialog, IDOK);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
        m_checks.Equal("KORVLINK.INI", ReadWholeFile(m_profile).value_or("(none)"),
                       ProfileText("x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi", "Wordpad.exe"));
        m_checks.Equal("registry", RegisteredCommand().value_or("(none)"), std::string("(none)"));
    }

    // WordPad lies where no start looks, in Program Files\Windows NT\Accessories (Wine's prefix
    // has it there too; Windows 11 24H2 has none at all), while Write.exe and Notepad.exe lie in the
    // system folder: only those two are offered, and the first of them is the default viewer.
    void ViewersThatNoStartFindsAreNotOffered() {
        Begin("no profile, WordPad where no start finds it", std::nullopt);
        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr) return;
        m_checks.Equal("viewer field", ItemText(dialog, IDC_VIEWER_PATH), std::string("Notepad.exe"));
        m_checks.Equal("viewer list", ListItems(dialog, IDC_VIEWER_PATH),
                       std::vector<std::string>{"Notepad.exe", "Write.exe"});
        Press(dialog, IDOK);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
        m_checks.Equal("KORVLINK.INI", ReadWholeFile(m_profile).value_or("(none)"),
                       ProfileText("x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi", "Notepad.exe"));
    }

    // A wordpad.exe on PATH (a copy of the recorder), which KORVLINK.EXE's starts inherit.
    void PutWordPadOnPath() {
        const std::string folder = "C:\\korvlink-path";
        MakeFolders(folder);
        m_checks.True("put wordpad.exe on PATH", CopyFileW(Utf16(m_recorder).c_str(), Utf16(folder + "\\wordpad.exe").c_str(),
                                                            FALSE) != FALSE);
        SetEnvironmentVariableA("PATH", (folder + ";" + EnvironmentValue("PATH").value_or("")).c_str());
    }

    // Picks `typed` with the emulator's "..." button: the file dialog, owned by the setup dialog
    // and keeping it disabled, gets the name typed into its file name field, then Open.
    bool BrowseEmulator(const SetupRun& run, HWND dialog, const std::string& typed) {
        return Browse(run, dialog, IDC_BROWSE_EMULATOR, typed);
    }
    // The same with the "..." button `button`; `typed` is UTF-8.
    bool Browse(const SetupRun& run, HWND dialog, int button, const std::string& typed) {
        Press(dialog, button);
        const HWND files = run.WaitForDialogOwnedBy(dialog);
        if (!m_checks.True("the file dialog shows, owned by the setup dialog", files != nullptr)) return false;
        m_checks.True("the setup dialog is disabled meanwhile", IsWindowEnabled(dialog) == FALSE);
        const HWND nameField = GetDlgItem(files, kFileNameCombo) != nullptr ? GetDlgItem(files, kFileNameCombo)
                                                                             : GetDlgItem(files, kFileNameEdit);
        SendMessageW(nameField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf16(typed).c_str()));
        Press(files, IDOK);
        return m_checks.True("the file dialog closes and the setup dialog is enabled again",
                             WaitFor([&] { return !IsWindow(files) && IsWindowEnabled(dialog) != FALSE; }));
    }

    void OkSavesWhatTheFileDialogAndTheUserPutInTheFields() {
        Begin("the file dialog picks the emulator, the viewer is typed, OK saves both",
              ProfileText("C:\\emu\\korvo.exe -keyboard Suomi", "Wordpad.exe"));
        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr) return;
        // A folder with a blank, and a name without an extension: the default one is added (Wine
        // adds it only when that file exists).
        const std::string program = std::string(kBinWithBlank) + "\\korvo.exe";
        WriteWholeFile(program, "x");
        if (!BrowseEmulator(run, dialog, std::string(kBinWithBlank) + "\\korvo")) return;
        m_checks.Equal("the chosen program, quoted, keeps the parameters", ItemText(dialog, IDC_EMULATOR_PATH),
                       "\"" + program + "\" -keyboard Suomi");

        // A path longer than MAX_PATH comes back whole.
        std::string folder = std::string(kBinWithBlank) + "\\" + std::string(120, 'd');
        CreateDirectoryA(folder.c_str(), nullptr);
        folder += "\\" + std::string(120, 'e');
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string longProgram = folder + "\\korvo.exe";
        if (!BrowseEmulator(run, dialog, longProgram)) return;
        const std::string emulator = "\"" + longProgram + "\" -keyboard Suomi";
        m_checks.Equal("a long path", ItemText(dialog, IDC_EMULATOR_PATH), emulator);

        // Typed text that begins a list entry is saved as typed.
        Type(dialog, IDC_VIEWER_PATH, "Note");
        Press(dialog, IDOK);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
        m_checks.Equal("KORVLINK.INI", ReadWholeFile(m_profile).value_or("(none)"), ProfileText(emulator, "Note"));
    }

    // A KORVLINK.INI that Notepad saved as "Unicode", in either byte order: setup shows what it
    // holds, and OK after a new viewer leaves it UTF-16 in its own order, mark first, every other
    // line byte for byte, and the new viewer where Windows' own profile functions read it.
    void OkKeepsAUtf16FileInItsOwnOrder() {
        // Отчёт, and a comment and a section of the user's in Cyrillic.
        const std::string emulator = "C:\\\u041e\u0442\u0447\u0451\u0442\\korvo.exe -keyboard Suomi";
        const std::string viewer = "C:\\\u041e\u0442\u0447\u0451\u0442\\viewer.exe";
        const std::string comment = "; \u0421\u043e\u0445\u0440\u0430\u043d\u0435\u043d\u043e\r\n\r\n";
        const std::string other = "\r\n[\u0414\u0440\u0443\u0433\u043e\u0439]\r\nk=\u0436\r\n";
        for (const bool bigEndian : {false, true}) {
            const std::string before = comment + ProfileText(emulator, "Notepad.exe") + other;
            Begin(std::string("a UTF-16 KORVLINK.INI, ") + (bigEndian ? "big" : "little") + "-endian: OK keeps it so",
                  Utf16File(before, bigEndian));
            SetupRun run(m_exe);
            const HWND dialog = SetupDialog(run);
            if (dialog == nullptr) return;
            m_checks.Equal("emulator field", ControlTextUtf8(GetDlgItem(dialog, IDC_EMULATOR_PATH)), emulator);
            m_checks.Equal("viewer field", ItemText(dialog, IDC_VIEWER_PATH), std::string("Notepad.exe"));
            SendMessageW(GetDlgItem(dialog, IDC_VIEWER_PATH), WM_SETTEXT, 0,
                         reinterpret_cast<LPARAM>(Utf16(viewer).c_str()));
            Press(dialog, IDOK);
            m_checks.True("KORVLINK.EXE ended with 0 (" + run.State() + ")", run.EndedWell());
            const std::string after = comment + ProfileText(emulator, viewer) + other;
            m_checks.Equal("KORVLINK.INI", Shown(ReadWholeFile(m_profile).value_or("(none)")),
                           Shown(Utf16File(after, bigEndian)));
            m_checks.Equal("Windows reads the new viewer",
                           WindowsProfileValue(m_profile, "Setup", "Viewer path", "DEF"), viewer);
        }
    }

    void CancelSavesNothing() {
        const std::string profile = "; kept as it is\r\n" + ProfileText("emu -a", "Notepad.exe");
        Begin("edits, then Cancel: nothing saved", profile);
        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr) return;
        Type(dialog, IDC_EMULATOR_PATH, "changed");
        Type(dialog, IDC_VIEWER_PATH, "changed.exe");
        Press(dialog, IDCANCEL);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
        CheckNothingWritten(profile);
    }

    // Presses Install and answers its information box; false if it did not show as it should.
    bool InstallShowsItsInformation(const SetupRun& run, HWND dialog) {
        Press(dialog, IDC_INSTALL);
        const HWND box = run.WaitForDialogOwnedBy(dialog);
        m_checks.True("Install shows a box owned by the setup dialog", box != nullptr);
        if (box == nullptr) return false;
        m_checks.Equal("its caption", WindowText(box), std::string("KORVLINK"));
        m_checks.Equal("its text", ItemText(box, kMessageTextId), std::string(kInstallMessage));
        m_checks.True("the setup dialog is disabled meanwhile", IsWindowEnabled(dialog) == FALSE);
        Press(box, IDOK);
        return m_checks.True("the box closes and the setup dialog is enabled again",
                             WaitFor([&] { return !IsWindow(box) && IsWindowEnabled(dialog) != FALSE; }));
    }

    void InstallThenOkRegistersAfterSaving() {
        Begin("Install, then OK, from a folder with a blank", std::nullopt);
        // The registration names the running executable, quoted as its path holds a blank.
        const std::string exe = std::string(kBinWithBlank) + "\\KORVLINK.EXE";
        m_checks.True("copied KORVLINK.EXE", CopyFileA(m_exe.c_str(), exe.c_str(), FALSE) != FALSE);
        SetupRun run(exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr) return;
        // No help file lies beside this copy.
        Press(dialog, ID_HELP);
        const HWND failure = run.WaitForDialogOwnedBy(dialog);
        if (m_checks.True("a missing help file is reported", failure != nullptr)) {
            m_checks.Equal("the report", WindowText(failure) + ": " + ItemText(failure, kMessageTextId),
                           std::string("KORVLINK: Failed to launch help."));
            Press(failure, IDOK);
            WaitFor([&] { return !IsWindow(failure); });
        }
        if (!InstallShowsItsInformation(run, dialog)) return;
        Press(dialog, IDOK);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
        m_checks.Equal("KORVLINK.INI", ReadWholeFile(m_profile).value_or("(none)"),
                       ProfileText("x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi", "Wordpad.exe"));
        m_checks.Equal("registry", RegisteredCommand().value_or("(none)"), "\"" + exe + "\" \"%1\"");
        m_checks.Equal("the default verb", DefaultVerb().value_or("(none)"), std::string("open"));
        const std::optional<FILETIME> registered = CommandKeyWriteTime();
        const std::optional<FILETIME> saved = FileWriteTime(m_profile);
        m_checks.True("the registry is written after the profile",
                      registered && saved && CompareFileTime(&*registered, &*saved) >= 0);
    }

    void InstallThenCloseWritesNothing() {
        Begin("Install, then the close box: nothing written", std::nullopt);
        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr || !InstallShowsItsInformation(run, dialog)) return;
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
        CheckNothingWritten(std::nullopt);
    }

    void ViewerFieldShowsTheFirstListEntryThatBeginsWithTheStoredCommand() {
        for (const ViewerListRow& row : kViewerListRows) {
            const std::string profile = "[Setup]\r\nViewer path=" + row.stored + "\r\n";
            Begin("viewer " + Shown(row.stored), profile);
            SetupRun run(m_exe);
            const HWND dialog = SetupDialog(run);
            if (dialog == nullptr) continue;
            m_checks.Equal("viewer field", ItemText(dialog, IDC_VIEWER_PATH), row.field);
            m_checks.Equal("viewer list", ListItems(dialog, IDC_VIEWER_PATH), row.list);
            Press(dialog, IDCANCEL);
            m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
            CheckNothingWritten(profile);
        }
    }

    // --- What the user is told when a save fails --------------------------------------------

    // Install, then OK, in KORVLINK.EXE at `exe`; the message that follows (none: "(none)"), which
    // belongs to no window, as the dialog is gone. The program must end with `exitCode`.
    std::string InstallOkAndTheMessage(const std::string& exe, DWORD exitCode) {
        SetupRun run(exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr || !InstallShowsItsInformation(run, dialog)) return "(no dialog)";
        Press(dialog, IDOK);
        std::string message = "(none)";
        if (exitCode != 0) {
            const HWND box = run.WaitForWindow(kDialogClass, "KORVLINK");
            if (m_checks.True("a message follows", box != nullptr)) {
                message = ItemText(box, kMessageTextId);
                m_checks.True("it belongs to no window", GetWindow(box, GW_OWNER) == nullptr);
                Press(box, IDOK);
            }
        }
        m_checks.True("KORVLINK.EXE ended with " + std::to_string(exitCode), run.EndedWith(exitCode));
        return message;
    }

    // A read-only KORVLINK.INI that holds no command yet (so both are written); a volatile key
    // where the command's key would be created, under which a lasting key cannot be.
    void FailedSavesAreNamedInOneMessage() {
        const std::string openKey = "Software\\Classes\\Unknown\\shell\\open";
        const std::string profileLine = kCouldNotSave + m_profile + ": " + SystemWords(ERROR_ACCESS_DENIED);
        const std::string keyLine = std::string(kCouldNotSave) + "HKEY_CURRENT_USER\\" + kCommandKey + ": " +
                                    SystemWords(ERROR_CHILD_MUST_BE_VOLATILE);
        const std::string command = Registration(m_exe);
        struct Row {
            const char* name;
            bool profileBlocked, keyBlocked;
            std::string message;
        };
        const Row rows[] = {
            {"a read-only KORVLINK.INI: the registry is written", true, false, profileLine},
            {"the key cannot be created: KORVLINK.INI is written", false, true, keyLine},
            {"neither: both named, in the order written", true, true, profileLine + "\r\n" + keyLine},
        };
        for (const Row& row : rows) {
            Begin(std::string("failed save: ") + row.name, std::nullopt);
            RegDeleteTreeA(HKEY_CURRENT_USER, openKey.c_str());
            if (row.profileBlocked) {
                PutFile(m_profile, std::string(kReadOnly));
                SetFileAttributesW(WidePath(m_profile).c_str(), FILE_ATTRIBUTE_READONLY);
            }
            if (row.keyBlocked) {
                // Only the verb's key is volatile: a key created volatile makes every missing key
                // on its path volatile too, and those must outlast the case.
                HKEY key = nullptr;
                RegCreateKeyExA(HKEY_CURRENT_USER, kShellKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
                RegCloseKey(key);
                RegCreateKeyExA(HKEY_CURRENT_USER, openKey.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr);
                RegCloseKey(key);
            }
            m_checks.Equal("the message", InstallOkAndTheMessage(m_exe, 1), row.message);
            m_checks.Equal("KORVLINK.INI", ReadWholeFile(m_profile).value_or("(none)"),
                           row.profileBlocked ? std::string(kReadOnly)
                                              : ProfileText("x:\\emulator\\mac\\korvo\\korvo.exe -keyboard Suomi", "Wordpad.exe"));
            m_checks.Equal("registry", RegisteredCommand().value_or("(none)"),
                           row.keyBlocked ? std::string("(none)") : command);
            m_checks.Equal("no default verb without its command", DefaultVerb().value_or("(none)"),
                           row.keyBlocked ? std::string("(none)") : std::string("open"));
            SetFileAttributesW(WidePath(m_profile).c_str(), FILE_ATTRIBUTE_NORMAL);
            RegDeleteTreeA(HKEY_CURRENT_USER, openKey.c_str());
        }
    }

    // KORVLINK.INI held open by another program as setup opens: setup says so before its dialog
    // shows, and though the other program lets go before OK, OK writes nothing over the file it
    // could not read; an edit is then named as not saved.
    void SettingsHeldOpenAreToldOfAndNeverWrittenOver() {
        const std::string profile = "; mine\r\n" + ProfileText("emu -mine", "C:\\mine.exe");
        const std::string words = SystemWords(ERROR_SHARING_VIOLATION);
        struct Row {
            const char* name;
            bool edit;
            std::string message;  // after OK; empty: none
        };
        const Row rows[] = {
            {"OK alone", false, ""},
            {"an edit, then OK", true, kCouldNotSave + m_profile + ": " + words + kNotReadWhenOpened},
        };
        for (const Row& row : rows) {
            Begin(std::string("held open as setup opens: ") + row.name, profile);
            HeldOpen held(m_profile);
            m_checks.True("hold KORVLINK.INI open", held.Held());
            SetupRun run(m_exe);
            const HWND opening = run.WaitForWindow(kDialogClass, "KORVLINK");
            if (!m_checks.True("a message before the dialog (" + run.State() + ")", opening != nullptr)) continue;
            m_checks.Equal("it names the file and why", ItemText(opening, kMessageTextId),
                           kCouldNotRead + m_profile + ": " + words + "\r\n" + kUnreadSettingsShown);
            m_checks.True("the dialog is not there yet", run.Window(kDialogClass, kSetupCaption) == nullptr);
            held.Release();
            Press(opening, IDOK);
            const HWND dialog = SetupDialog(run);
            if (dialog == nullptr) continue;
            if (row.edit) Type(dialog, IDC_VIEWER_PATH, "C:\\edited.exe");
            Press(dialog, IDOK);
            if (!row.message.empty()) {
                const HWND box = run.WaitForWindow(kDialogClass, "KORVLINK");
                if (m_checks.True("a message follows", box != nullptr)) {
                    m_checks.Equal("it says the edit was not saved", ItemText(box, kMessageTextId), row.message);
                    Press(box, IDOK);
                }
            }
            m_checks.True("KORVLINK.EXE ended (" + run.State() + ")", run.EndedWith(row.message.empty() ? 0 : 1));
            CheckNothingWritten(profile);
        }
    }

    // An earlier version's KORVLINK.INI in the ANSI code page, read-only: OK without an edit
    // writes nothing, so nothing is refused.
    void OkAloneLeavesAReadOnlyFileOfAnOlderCodePage() {
        const std::string profile = ProfileText("C:\\\xC9" "diteur\\rec.exe -x", "C:\\\xC9" "diteur\\view.exe");
        Begin("a read-only file in the ANSI code page, OK alone", profile);
        SetFileAttributesW(WidePath(m_profile).c_str(), FILE_ATTRIBUTE_READONLY);
        {
            SetupRun run(m_exe);
            const HWND dialog = SetupDialog(run);
            if (dialog != nullptr) {
                m_checks.Equal("the emulator, in UTF-8", ControlTextUtf8(GetDlgItem(dialog, IDC_EMULATOR_PATH)),
                               std::string("C:\\\u00c9diteur\\rec.exe -x"));
                Press(dialog, IDOK);
                m_checks.True("OK ends without a message (" + run.State() + ")", run.EndedWell());
            }
        }
        SetFileAttributesW(WidePath(m_profile).c_str(), FILE_ATTRIBUTE_NORMAL);
        CheckNothingWritten(profile);
    }

    // --- From the setup dialog to the started program ----------------------------------------

    struct RoundTripRow {
        const char* name;
        std::string profile;                              // KORVLINK.INI before setup
        std::function<bool(const SetupRun&, HWND)> act;   // what the user does before OK; false: failed
        bool companion;                                   // the emulator starts, else the viewer
        std::string module;                               // the program that must run, in UTF-8
        // Its argv less the document, as its runtime splits it in its ANSI code page; none: its
        // command line is the program's path and the quoted document (a name that code page
        // cannot hold).
        std::vector<std::string> argv;
    };

    // Each way a command comes into the dialog, then OK; setup once more with OK alone; then a
    // document opened. What starts must be what the user chose, and never the decoy.
    void WhatStartsIsWhatTheUserChose() {
        const std::string apps = "C:\\Apps Dir\\rec.exe", decoy = "C:\\Apps.exe", bin = "C:\\Bin\\rec.exe";
        // C:\Éditeur in the ANSI code page (as an earlier version saved it, or an editor in that
        // code page), and a folder named in Cyrillic, C:\Программы, which that code page has no
        // letters for.
        const std::string ansi = "C:\\\xC9" "diteur\\rec.exe", accented = "C:\\\u00c9diteur\\rec.exe";
        const std::string cyrillic = "C:\\\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b\\rec.exe";
        // A copy of KORVLINK.EXE in a folder of its own: WinExec finds a program named without a
        // path beside it first, so the preset Notepad.exe is a recorder there.
        const std::string exe = std::string(kBinWithBlank) + "\\KORVLINK.EXE";
        const std::string preset = std::string(kBinWithBlank) + "\\Notepad.exe";
        CopyFileA(m_exe.c_str(), exe.c_str(), FALSE);
        for (const std::string& copy : {apps, decoy, bin, accented, cyrillic, preset}) {
            MakeFolders(copy.substr(0, copy.rfind('\\')));
            m_checks.True("copied the recorder to " + Shown(copy),
                          CopyFileW(Utf16(m_recorder).c_str(), Utf16(copy).c_str(), FALSE) != FALSE);
        }
        MakeFolders("C:\\Trip Docs");
        for (const char* name : {"Report", "%Report", "Letter"}) WriteWholeFile(std::string("C:\\Trip Docs\\") + name, "x");
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        const std::string recorded = std::string(temp) + "korvlink-trip-recorded.txt";
        SetEnvironmentVariableA("RECORDER_OUT", recorded.c_str());

        const auto typeEmulator = [](std::string text) {
            return [text](const SetupRun&, HWND dialog) {
                Type(dialog, IDC_EMULATOR_PATH, text);
                return true;
            };
        };
        const auto nothing = [](const SetupRun&, HWND) { return true; };
        const RoundTripRow rows[] = {
            {"typed", std::string(), typeEmulator(bin + " -keyboard Suomi"), true, bin, {bin, "-keyboard", "Suomi"}},
            {"typed, beginning and ending with a quote", std::string(), typeEmulator("\"" + apps + "\" -t \"two words\""),
             true, apps, {apps, "-t", "two words"}},
            {"browsed in a folder with a blank, the parameters kept", ProfileText(bin + " -keyboard Suomi", "Wordpad.exe"),
             [&](const SetupRun& run, HWND dialog) { return Browse(run, dialog, IDC_BROWSE_EMULATOR, apps); }, true, apps,
             {apps, "-keyboard", "Suomi"}},
            {"browsed in a folder with a blank, no parameters", ProfileText("x", "Wordpad.exe"),
             [&](const SetupRun& run, HWND dialog) { return Browse(run, dialog, IDC_BROWSE_VIEWER, apps); }, false, apps,
             {apps}},
            {"a preset from the list", ProfileText("x", "Wordpad.exe"),
             [](const SetupRun&, HWND dialog) {
                 const std::vector<std::string> items = ListItems(dialog, IDC_VIEWER_PATH);
                 for (std::size_t i = 0; i < items.size(); ++i) {
                     if (items[i] == "Notepad.exe") SendMessageA(GetDlgItem(dialog, IDC_VIEWER_PATH), CB_SETCURSEL, i, 0);
                 }
                 return ItemText(dialog, IDC_VIEWER_PATH) == "Notepad.exe";
             },
             false, preset, {"Notepad.exe"}},
            {"written by hand, quotes around the whole value", ProfileText("x", "\"" + bin + " -v\""), nothing, false, bin,
             {bin, "-v"}},
            {"written by hand, quotes inside", ProfileText("\"" + apps + "\" -k", "x"), nothing, true, apps, {apps, "-k"}},
            {"bytes of the ANSI code page", ProfileText("x", ansi), nothing, false, accented, {ansi}},
            {"browsed in a folder named in Cyrillic", ProfileText("x", "Wordpad.exe"),
             [&](const SetupRun& run, HWND dialog) { return Browse(run, dialog, IDC_BROWSE_VIEWER, cyrillic); }, false,
             cyrillic, {}},
        };
        for (const RoundTripRow& row : rows) {
            Begin("round trip: " + std::string(row.name), row.profile.empty() ? std::nullopt : std::optional(row.profile));
            bool saved = true;
            for (int pass = 0; pass < 2 && saved; ++pass) {
                SetupRun run(exe);
                const HWND dialog = SetupDialog(run);
                saved = dialog != nullptr && (pass == 1 || m_checks.True("the user's part", row.act(run, dialog)));
                if (dialog != nullptr) Press(dialog, saved ? IDOK : IDCANCEL);
                saved = m_checks.True("setup ended with 0", run.EndedWell()) && saved;
            }
            if (!saved) continue;

            // KORVLINK.EXE lower-cases the document's path.
            const std::string document = row.companion ? "c:\\trip docs\\report" : "c:\\trip docs\\letter";
            DeleteFileA(recorded.c_str());
            SetupRun launch(exe, row.companion ? "\"C:\\Trip Docs\\Report\"" : "\"C:\\Trip Docs\\Letter\"");
            m_checks.True("the launcher ended with 0", launch.EndedWell());
            std::optional<Recorded> seen;
            WaitFor([&] { return (seen = ReadRecorded(recorded)).has_value(); });
            if (!m_checks.True("a program started", seen.has_value())) continue;
            m_checks.Equal("the program that ran", seen->wideModule, row.module);
            if (row.argv.empty()) {
                m_checks.Equal("its command line", seen->wideCommandLine, row.module + " \"" + document + "\"");
            } else {
                std::vector<std::string> argv = row.argv;
                argv.push_back(document);
                m_checks.Equal("its argv", seen->argv, argv);
            }
        }
    }

    // Saved as NAME.png at 96 DPI, NAME-DPIdpi.png at any other scale.
    void Screenshot(HWND window, const char* name) {
        if (m_screenshots.empty()) return;
        const int dpi = ScreenDpi();
        const std::string path = m_screenshots + "\\" + name + (dpi == 96 ? "" : "-" + std::to_string(dpi) + "dpi") + ".png";
        if (!screenshot::Save(window, path)) m_checks.Fail("could not save " + path);
    }

    // F1 with a modifier held does nothing: a key typed after it reaches the emulator field
    // (keys are handled in order) while no help window has opened.
    void ModifiedF1DoesNothing(const SetupRun& run, HWND dialog) {
        Type(dialog, IDC_EMULATOR_PATH, "");
        for (const WORD modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) PressKey(VK_F1, modifier);
        PressKey('Q');
        m_checks.True("a key after Shift/Ctrl/Alt+F1 reaches the field",
                      WaitFor([&] { return ItemText(dialog, IDC_EMULATOR_PATH) == "q"; }));
        m_checks.True("F1 with Shift, Ctrl or Alt opens no help", run.HelpWindow() == nullptr);
    }

    void AboutBoxAndHelp() {
        Begin("the About box and help", ProfileText("c:\\emu\\korvo.exe -keyboard Suomi", "Wordpad.exe"));
        SetupRun run(m_exe);
        const HWND dialog = SetupDialog(run);
        if (dialog == nullptr || !m_checks.True("the setup dialog comes to the front", BringToFront(dialog))) return;
        Screenshot(dialog, "windows-setup");
        CheckIconIsSharp(dialog, "the setup dialog");
        ModifiedF1DoesNothing(run, dialog);

        // At the work area's left edge, with room on its right.
        const RECT work = WorkArea();
        SetWindowPos(dialog, nullptr, work.left, work.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_checks.True("the setup dialog moves to the left edge", WaitFor([&] { return WindowRect(dialog).left == work.left; }));
        PressKey(VK_F1);
        CheckHelpShows(run, kSetupTopic);
        if (const HWND opened = run.HelpWindow()) CheckHelpBeside(opened, dialog);
        // The user minimises the help window and goes on.
        const HWND help = run.HelpWindow();
        ShowWindow(help, SW_MINIMIZE);
        m_checks.True("the help window minimises", WaitFor([&] { return IsIconic(help) != FALSE; }));

        // The window menu by keyboard, and its last entry, which is ours. (Wine adds "&About Wine"
        // to every window menu, so our entry's letter would only select one of the two.)
        if (!m_checks.True("the setup dialog comes to the front again", BringToFront(dialog))) return;
        PressKey(VK_SPACE, VK_MENU);
        PressKey(VK_UP);
        PressKey(VK_RETURN);
        const HWND about = run.WaitForWindow(kDialogClass, kAboutCaption);
        if (!m_checks.True("the window menu's About entry opens the About box", about != nullptr)) return;
        m_checks.True("owned by the setup dialog", GetWindow(about, GW_OWNER) == dialog);
        m_checks.True("the setup dialog is disabled meanwhile", IsWindowEnabled(dialog) == FALSE);
        m_checks.True("centred over the setup dialog", CentredOver(WindowRect(about), WindowRect(dialog)));
        m_checks.Equal("its button", ItemText(about, IDOK), std::string("Nice!"));
        if (m_checks.True("the About box comes to the front", BringToFront(about))) {
            Screenshot(about, "windows-about");
            CheckIconIsSharp(about, "the About box");
            PressKey(VK_F1);
            CheckHelpShows(run, kAboutTopic);
            m_checks.True("the same help window shows the new topic", run.HelpWindow() == help);
        }
        Press(about, IDOK);
        m_checks.True("Nice! closes the About box and enables the setup dialog",
                      WaitFor([&] { return !IsWindow(about) && IsWindowEnabled(dialog) != FALSE; }));

        Press(dialog, ID_HELP);
        CheckHelpShows(run, kSetupTopic);
        if (const HWND shown = run.HelpWindow()) {
            Screenshot(shown, "windows-help");
            if (m_checks.True("the help window comes to the front", BringToFront(shown))) {
                // Escape straight to the help text: on a busy machine Wine was seen to hand a key
                // pressed here to the setup dialog behind (which Escape cancels) although help was
                // the active window.
                PostMessageA(FindWindowExA(shown, nullptr, "Edit", nullptr), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                m_checks.True("Escape closes the help window", WaitFor([&] { return !IsWindow(shown); }));
                m_checks.True("the setup dialog stays", IsWindow(dialog) != FALSE);
            }
        }

        // Near the corner of the screen, the About box is moved inside the work area.
        SetWindowPos(dialog, nullptr, work.right - 60, work.bottom - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_checks.True("the setup dialog moves near the corner",
                      WaitFor([&] { return WindowRect(dialog).left == work.right - 60; }));
        PostMessageA(dialog, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
        const HWND again = run.WaitForWindow(kDialogClass, kAboutCaption);
        if (m_checks.True("the About box opens again", again != nullptr)) {
            m_checks.True("inside the work area", Inside(WindowRect(again), work));
            // Help the About box asks for, with no help window open: the setup dialog's, beside it.
            if (m_checks.True("the About box comes to the front again", BringToFront(again))) {
                PressKey(VK_F1);
                CheckHelpShows(run, kAboutTopic);
                if (const HWND opened = run.HelpWindow()) {
                    CheckHelpBeside(opened, dialog);
                    PostMessageA(opened, WM_CLOSE, 0, 0);
                    m_checks.True("the help window closes", WaitFor([&] { return !IsWindow(opened); }));
                }
            }
            PostMessageA(again, WM_SYSCOMMAND, SC_CLOSE, 0);
            m_checks.True("the close box closes it", WaitFor([&] { return !IsWindow(again); }));
        }

        Press(dialog, IDCANCEL);
        m_checks.True("KORVLINK.EXE ended with 0", run.EndedWell());
    }

    std::string m_exe;
    std::string m_recorder;
    std::string m_screenshots;
    std::string m_helpFile;
    std::string m_profile = UserSettingsFile();
    Checks m_checks;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--windows-read-only") {
        return SetupTests(argv[2], argv[3], "").RunReadOnlyWindows();
    }
    if (argc == 5 && std::string(argv[1]) == "--about-and-help") {
        return SetupTests(argv[2], argv[3], argv[4]).RunAboutBoxAndHelp();
    }
    if (argc == 4 && (std::string(argv[1]) == "--install-then-ok" || std::string(argv[1]) == "--ok")) {
        return SetupTests(argv[2], argv[3], "").RunOnce(std::string(argv[1]) == "--install-then-ok");
    }
    if (argc != 3 && argc != 4) {
        std::printf("usage: korvlink_setup_driver KORVLINK.EXE RECORDER.EXE [SCREENSHOT_DIR]\n"
                    "       korvlink_setup_driver --windows-read-only KORVLINK.EXE RECORDER.EXE\n"
                    "       korvlink_setup_driver --install-then-ok|--ok KORVLINK.EXE RECORDER.EXE\n"
                    "       korvlink_setup_driver --about-and-help KORVLINK.EXE RECORDER.EXE SCREENSHOT_DIR\n");
        return 2;
    }
    return SetupTests(argv[1], argv[2], argc == 4 ? argv[3] : "").Run();
}
