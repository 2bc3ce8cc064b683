#include "platform/posix/desktop/posix_desktop_unregistration.h"

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "platform/install_layout.h"
#include "platform/posix/desktop/posix_desktop_entry.h"
#include "platform/posix/desktop/posix_desktop_files.h"
#include "platform/posix/desktop/posix_mime_apps_text.h"
#include "platform/posix/desktop/posix_mime_package.h"
#include "platform/posix/desktop/posix_reg_text.h"
#include "platform/posix/services/posix_display.h"
#include "platform/posix/services/posix_safe_files.h"
#include "platform/ui.h"
#include "platform/win_constants.h"

namespace {

struct Undoing {
    std::vector<std::string> done;  // what was undone, one line each
    WriteResult failed;             // what could not be
};

// Edits the file `path` by `edit`, when it is there: a missing file has nothing to undo (and is
// not created empty). Says `what` when the edit changed it. An edit to nothing removes the file,
// which then held only what Install wrote; but where `path` is the user's link, Install wrote
// through it to the file it leads to, and that file is what is edited, and kept.
void EditExisting(Undoing& undoing, const std::string& path, const std::function<std::string(std::string_view)>& edit,
                  const std::string& what) {
    const FileRead file = ReadRegularFile(path);
    if (file.outcome == FileRead::Outcome::kMissing) return;
    if (file.outcome == FileRead::Outcome::kRefused) {
        undoing.failed.Add(WriteFailed(path, file.reason));
        return;
    }
    const std::string edited = edit(file.bytes);
    if (edited == file.bytes) return;
    bool link = false;
    if (edited.empty()) {
        bool removed = false;
        const WriteResult result = RemoveRegularFile(path, &removed, &link);
        if (removed) undoing.done.push_back("removed " + path + ", which held only what Install wrote");
        undoing.failed.Add(result);
        if (!link) return;
    }
    // Edited again under the writer's lock, on what the file holds then.
    bool emptied = false;
    const WriteResult written = UpdateFileAtomically(path, [&](std::string_view old) {
        std::string text = edit(old);
        emptied = text.empty();
        return text;
    });
    if (written.Written()) {
        undoing.done.push_back(what + (link && emptied ? " (a symbolic link: the file it leads to is kept, now empty)" : ""));
    }
    undoing.failed.Add(written);
}

// Removes the file at `path` (a link itself, never what it leads to).
bool Remove(Undoing& undoing, const std::string& path, bool onlyLink = false) {
    bool removed = false;
    const WriteResult result = onlyLink ? RemoveSymbolicLink(path, &removed) : RemoveFile(path, &removed);
    if (removed) undoing.done.push_back("removed " + path);
    undoing.failed.Add(result);
    return removed;
}

// Shown in a message box when no terminal shows what was printed: started from the menu entry's
// action, the user would otherwise see nothing at all. Any standard stream on a terminal means a
// user at one (`korvlink --unregister | tee log` too), who reads the text there and is not kept
// waiting by a box.
bool StartedWithoutTerminal() {
    return EnvironmentNamesDisplay() && isatty(STDIN_FILENO) == 0 && isatty(STDOUT_FILENO) == 0 && isatty(STDERR_FILENO) == 0;
}

}  // namespace

int UnregisterFromDesktop(const std::string& registryKeyName, Ui& ui) {
    Undoing undoing;
    // The defaults first: they are what sends documents to korvlink.
    const std::string list = MimeAppsListPath();
    EditExisting(undoing, list,
                 [](std::string_view old) {
                     std::string edited(old);
                     for (const char* type : kClaimedContentTypes) {
                         edited = WithoutDefaultApplication(edited, type, kDesktopEntryName);
                     }
                     return WithoutEmptyInstallGroups(edited);
                 },
                 "took korvlink out of the defaults in " + list + " (the previous defaults are back)");
    for (const std::string& path : DesktopMimeAppsListPaths()) {
        EditExisting(undoing, path,
                     [](std::string_view old) {
                         std::string edited(old);
                         for (const char* type : kClaimedContentTypes) {
                             edited = WithoutDesktopListDefault(edited, type, kDesktopEntryName);
                         }
                         return edited;
                     },
                     "took korvlink out of the defaults in " + path + " (the previous defaults are back)");
    }
    if (Remove(undoing, DesktopEntryPath())) RefreshDesktopDatabase();

    // The user's copy of the type, when Install wrote it; a copy the installation put there
    // (`cmake --install` under ~/.local) is not ours to take.
    const std::string package = UserMimePackagePath();
    const FileRead packageFile = ReadRegularFile(package);
    if (packageFile.outcome == FileRead::Outcome::kRead && IsUserMimePackage(packageFile.bytes)) {
        if (Remove(undoing, package)) undoing.failed.Add(RefreshUserMimeDatabase());
    }

    Remove(undoing, DesktopLinkPath(), true);
    const std::string registry = RegistryFilePath();
    EditExisting(undoing, registry,
                 [&](std::string_view old) { return WithoutRegDefaultValue(old, registryKeyName); },
                 "removed korvlink's open command from " + registry);

    std::string text;
    if (undoing.done.empty() && undoing.failed.Written()) {
        text = "Nothing to undo: korvlink is not registered with the desktop.";
        std::printf("%s\n", text.c_str());
    } else if (!undoing.done.empty()) {
        text = "Unregistered korvlink from the desktop:";
        for (const std::string& line : undoing.done) text += "\n  " + line;
        std::printf("%s\n", text.c_str());
    }
    for (const WriteFailure& failure : undoing.failed.failures) {
        const std::string line = "Could not undo " + failure.target + ": " + failure.reason;
        std::fprintf(stderr, "%s: %s\n", kProgramName, line.c_str());
        text += (text.empty() ? "" : "\n") + line;
    }
    std::fflush(stdout);
    if (StartedWithoutTerminal()) {
        std::string boxText;
        for (const char c : text) boxText += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ui.ShowMessageBox(nullptr, boxText, kProgramName,
                          MB_OK | (undoing.failed.Written() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    }
    return undoing.failed.Written() ? 0 : 1;
}
