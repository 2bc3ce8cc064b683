// The shell registration on Linux: the registry key goes to a REGEDIT4 file beside the profile,
// and korvlink becomes the desktop's default application for files of no known type
// (application/octet-stream), which is how a Linux desktop asks what opens such a file.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/install_layout.h"
#include "platform/posix/posix_desktop_entry.h"
#include "platform/posix/posix_mime_apps_text.h"
#include "platform/posix/posix_reg_text.h"
#include "platform/posix/posix_profile_file.h"
#include "platform/posix/posix_safe_files.h"
#include "platform/posix/posix_system.h"

extern char** environ;

namespace {

constexpr char kRegistryFileName[] = "registry.reg";

std::string DataHome() { return XdgBaseDirectory("XDG_DATA_HOME", ".local/share"); }

// Where a symbolic link to the executable goes when openers cannot start it by its own path.
std::string LinkPath() { return DataHome() + "/" + kProgramName + "/" + kProgramName; }

// Rebuilds the folder's MIME cache when the desktop's tool is installed. Some openers read only
// the cache; the others do not need it, so a missing or failing tool changes nothing for them.
void RefreshDesktopDatabase(const std::string& applications) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    // Its complaints about other programs' entries are no concern of korvlink's user.
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = "update-desktop-database";
    std::string folder = applications;
    char* argv[] = {program.data(), folder.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The desktop entry, the default in mimeapps.list, the cache. Every step that fails leaves its
// file as it was, and stops the steps after it: each names what the one before wrote.
WriteResult RegisterWithDesktop(const std::string& executable) {
    const std::string link = LinkPath();
    std::string program = executable;
    switch (ChooseDesktopProgram(executable, link)) {
        case DesktopProgram::kExecutable:
            // A link left from a registration that needed one; anything else there is not ours.
            RemoveSymbolicLink(link);
            break;
        case DesktopProgram::kLink:
            if (WriteResult placed = PlaceSymbolicLink(link, executable); !placed.Written()) return placed;
            program = link;
            break;
        case DesktopProgram::kNeither:
            std::fprintf(stderr, "%s: not registered with the desktop, which cannot start a program at %s\n",
                         kProgramName, executable.c_str());
            return WriteResult();
    }
    const std::string entry = *DesktopExecProgram(program);

    const std::string applications = DataHome() + "/applications";
    WriteResult written = UpdateFileAtomically(applications + "/" + kDesktopEntryName,
                                               [&](std::string_view) { return DesktopEntryText(entry); });
    if (!written.Written()) return written;
    written = UpdateFileAtomically(XdgBaseDirectory("XDG_CONFIG_HOME", ".config") + "/mimeapps.list",
                                   [](std::string_view old) {
                                       return WithDefaultApplication(old, kUnknownContentType, kDesktopEntryName);
                                   });
    if (written.Written()) RefreshDesktopDatabase(applications);
    return written;
}

}  // namespace

WriteResult PosixSystem::WriteShellOpenCommand(const std::string& keyPath, const std::string& command) {
    WriteResult written =
        UpdateFileAtomically(ProfileDirectory() + "/" + kRegistryFileName, [&](std::string_view old) {
            return WithRegDefaultValue(old, "HKEY_CLASSES_ROOT\\" + keyPath, command);
        });
    // What the registry key means to Windows, the desktop entry means to a Linux desktop. Both
    // name this program: `command` is its open command, built from ModuleFileName(). The
    // desktop's files are written whether the key could be or not: they are what opens documents.
    written.Add(RegisterWithDesktop(ModuleFileName()));
    return written;
}
