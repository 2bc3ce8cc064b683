// Drives the Windows installer and its uninstaller as a user meets them.
//
//   korvlink_installer_driver --page SETUP.EXE FOLDER LEAST_KB MOST_KB
//       starts the installer and reads its directory page: it proposes FOLDER, and the space it
//       asks for lies between LEAST_KB and MOST_KB (what it installs); then cancels it.
//   korvlink_installer_driver --uninstall-while-running FOLDER
//       opens the setup dialog of FOLDER\KORVLINK.EXE and, while it is open, runs FOLDER's
//       uninstaller silently (in place, so that its end is seen): it must give up, with
//       KORVLINK.EXE and the uninstaller left; then closes the dialog.
//   korvlink_installer_driver --close-when-asked FOLDER
//       the same with the uninstaller's pages: it asks the user to close KORVLINK.EXE (Retry or
//       Cancel); the user closes it and chooses Retry, and the uninstaller goes on to its end.

#include <cstdlib>
#include <functional>

#include "windows_test_support.h"

namespace {

// Generous: only keeps a broken case from hanging the test.
constexpr ULONGLONG kWaitMs = 60000;

bool WaitFor(const std::function<bool()>& condition) {
    const ULONGLONG deadline = GetTickCount64() + kWaitMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(50);
    }
    return true;
}

// A process of ours, ended with all it started when the case is over.
class Run {
public:
    explicit Run(const std::string& commandLine) : m_process(StartSuspended(std::string(), commandLine)) {}

    bool Started() const { return m_process.Started(); }
    std::vector<HWND> Windows() const {
        return m_process.Started() ? VisibleWindowsOf(m_process.Id()) : std::vector<HWND>();
    }
    // Its exit code once it ends; nothing when it still runs after the wait.
    std::optional<DWORD> ExitCode() const {
        if (!m_process.Started() ||
            !WaitFor([&] { return WaitForSingleObject(m_process.Handle(), 0) == WAIT_OBJECT_0; })) {
            return std::nullopt;
        }
        return m_process.ExitCode();
    }

private:
    JobProcess m_process;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

// Every window inside `window`, its pages' controls too.
std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&found));
    return found;
}

// "Space required: 1.2 MB" (or KB, GB, with or without the blank) as the range of KB it stands
// for: the installer shows one decimal, cut, not rounded.
std::optional<std::pair<double, double>> RequiredKb(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str() + colon + 1, &end);
    while (*end == ' ') ++end;
    const double unit = *end == 'K' ? 1.0 : *end == 'M' ? 1024.0 : *end == 'G' ? 1024.0 * 1024.0 : 0.0;
    if (unit == 0.0) return std::nullopt;
    return std::make_pair(value * unit, (value + 0.1) * unit);
}

int CheckDirectoryPage(const std::string& setup, const std::string& folder, double leastKb, double mostKb) {
    Checks checks;
    checks.Context("the installer's directory page");
    Run installer("\"" + setup + "\"");
    if (!checks.True("the installer starts", installer.Started())) return checks.ExitCode();
    HWND field = nullptr;
    std::string required;
    WaitFor([&] {
        for (const HWND window : installer.Windows()) {
            for (const HWND control : Descendants(window)) {
                if (!IsWindowVisible(control)) continue;
                const std::string text = ControlText(control);
                if (ClassName(control) == "Edit" && !text.empty()) field = control;
                if (text.rfind("Space required", 0) == 0) required = text;
            }
        }
        return field != nullptr && !required.empty();
    });
    if (!checks.True("the directory page shows a folder and the space required",
                     field != nullptr && !required.empty())) {
        return checks.ExitCode();
    }
    // The installer ends a folder it read from the registry with a backslash.
    std::string proposed = ControlText(field);
    if (proposed.size() > 3 && proposed.back() == '\\') proposed.pop_back();
    checks.Equal("the folder it proposes", proposed, folder);
    const std::optional<std::pair<double, double>> kb = RequiredKb(required);
    checks.True(Shown(required) + " stands for " + std::to_string(static_cast<long>(leastKb)) + " to " +
                    std::to_string(static_cast<long>(mostKb)) + " KB",
                kb && kb->first <= mostKb && kb->second >= leastKb);
    // Cancelled; the job ends it should it ask anything.
    PostMessageA(GetAncestor(field, GA_ROOT), WM_COMMAND, IDCANCEL, 0);
    checks.True("Cancel ends the installer", installer.ExitCode().has_value());
    std::printf("directory page: %d failure(s)\n", checks.Failures());
    return checks.ExitCode();
}

// The setup dialog of `korvlink`, once it shows; null if it does not.
HWND OpenSetupDialog(const Run& korvlink) {
    HWND dialog = nullptr;
    WaitFor([&] {
        for (const HWND window : korvlink.Windows()) {
            if (ClassName(window) == "#32770") dialog = window;
        }
        return dialog != nullptr;
    });
    return dialog;
}

int UninstallWhileRunning(const std::string& folder) {
    Checks checks;
    checks.Context("uninstalled while KORVLINK.EXE runs");
    const std::string exe = folder + "\\KORVLINK.EXE", uninstaller = folder + "\\Uninstall.exe";
    Run korvlink("\"" + exe + "\"");
    const HWND dialog = OpenSetupDialog(korvlink);
    if (!checks.True("KORVLINK.EXE shows its setup dialog", dialog != nullptr)) return checks.ExitCode();
    {
        // In place (_?=): the uninstaller runs itself rather than a copy, so its end is its result.
        Run uninstall("\"" + uninstaller + "\" /S _?=" + folder);
        const std::optional<DWORD> code = uninstall.ExitCode();
        checks.True("the silent uninstaller gives up with an exit code other than 0 (" +
                        (code ? std::to_string(*code) : std::string("still running")) + ")",
                    code && *code != 0);
    }
    checks.True("KORVLINK.EXE is still there", GetFileAttributesA(exe.c_str()) != INVALID_FILE_ATTRIBUTES);
    checks.True("its uninstaller is still there", GetFileAttributesA(uninstaller.c_str()) != INVALID_FILE_ATTRIBUTES);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    checks.True("Cancel closes the setup dialog", korvlink.ExitCode().has_value());
    std::printf("uninstalled while running: %d failure(s)\n", checks.Failures());
    return checks.ExitCode();
}

int CloseWhenAsked(const std::string& folder) {
    Checks checks;
    checks.Context("uninstalled after closing KORVLINK.EXE");
    const std::string exe = folder + "\\KORVLINK.EXE";
    Run korvlink("\"" + exe + "\"");
    const HWND dialog = OpenSetupDialog(korvlink);
    if (!checks.True("KORVLINK.EXE shows its setup dialog", dialog != nullptr)) return checks.ExitCode();
    Run uninstall("\"" + folder + "\\Uninstall.exe\" _?=" + folder);
    // Its first page: the user confirms with its Uninstall button.
    HWND pages = nullptr;
    WaitFor([&] {
        for (const HWND window : uninstall.Windows()) {
            if (GetDlgItem(window, IDOK) != nullptr && IsWindowEnabled(GetDlgItem(window, IDOK))) pages = window;
        }
        return pages != nullptr;
    });
    if (!checks.True("the uninstaller shows its pages", pages != nullptr)) return checks.ExitCode();
    PostMessageA(pages, WM_COMMAND, IDOK, 0);
    HWND box = nullptr;
    WaitFor([&] {
        for (const HWND window : uninstall.Windows()) {
            if (GetWindow(window, GW_OWNER) == pages && GetDlgItem(window, IDRETRY) != nullptr) box = window;
        }
        return box != nullptr;
    });
    if (!checks.True("it asks to close KORVLINK.EXE, with Retry and Cancel",
                     box != nullptr && GetDlgItem(box, IDCANCEL) != nullptr)) {
        return checks.ExitCode();
    }
    checks.True("the question names the folder (" + Shown(ControlText(GetDlgItem(box, kMessageTextId))) + ")",
                ControlText(GetDlgItem(box, kMessageTextId)).find(folder) != std::string::npos);
    checks.True("KORVLINK.EXE is still there", GetFileAttributesA(exe.c_str()) != INVALID_FILE_ATTRIBUTES);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    checks.True("the user closes KORVLINK.EXE", korvlink.ExitCode().has_value());
    PostMessageA(box, WM_COMMAND, IDRETRY, 0);
    // Done, it offers to close.
    const bool done = WaitFor([&] {
        const HWND close = GetDlgItem(pages, IDOK);
        return GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES && close != nullptr && IsWindowEnabled(close);
    });
    checks.True("Retry removes KORVLINK.EXE and the uninstaller ends its work", done);
    PostMessageA(pages, WM_COMMAND, IDOK, 0);
    const std::optional<DWORD> code = uninstall.ExitCode();
    checks.Equal("the uninstaller's exit code", code ? std::to_string(*code) : std::string("none"), std::string("0"));
    std::printf("uninstalled after closing: %d failure(s)\n", checks.Failures());
    return checks.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--page") {
        return CheckDirectoryPage(argv[2], argv[3], std::atof(argv[4]), std::atof(argv[5]));
    }
    if (argc == 3 && std::string(argv[1]) == "--uninstall-while-running") return UninstallWhileRunning(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--close-when-asked") return CloseWhenAsked(argv[2]);
    std::printf("usage: korvlink_installer_driver --page SETUP.EXE FOLDER LEAST_KB MOST_KB\n"
                "       korvlink_installer_driver --uninstall-while-running|--close-when-asked FOLDER\n");
    return 2;
}
