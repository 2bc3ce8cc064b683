#include "platform/posix/desktop/posix_desktop_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/install_layout.h"
#include "platform/posix/desktop/posix_desktop_entry.h"
#include "platform/posix/desktop/posix_mime_package.h"
#include "platform/posix/services/posix_profile_file.h"

extern char** environ;

namespace {

constexpr char kRegistryFileName[] = "registry.reg";

std::string DataHome() { return XdgBaseDirectory("XDG_DATA_HOME", ".local/share"); }

// What became of a desktop tool run on `folder`, its output discarded (its complaints about
// other programs' files are no concern of korvlink's user).
struct ToolRun {
    int spawnError = 0;  // not started: the reason
    int status = 0;      // waitpid's status
};

ToolRun RunTool(const char* tool, const std::string& folder) {
    ToolRun run;
    posix_spawn_file_actions_t actions;
    if ((run.spawnError = posix_spawn_file_actions_init(&actions)) != 0) return run;
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    std::string program = tool;
    std::string argument = folder;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    run.spawnError = posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ);
    if (run.spawnError == 0) {
        while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {}
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

bool SameFolder(const struct stat& a, const std::string& path) {
    struct stat b {};
    return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string DesktopApplicationsFolder() { return DataHome() + "/applications"; }
std::string DesktopEntryPath() { return DesktopApplicationsFolder() + "/" + kDesktopEntryName; }
std::string DesktopLinkPath() { return DataHome() + "/" + kProgramName + "/" + kProgramName; }
std::string MimeAppsListPath() { return XdgBaseDirectory("XDG_CONFIG_HOME", ".config") + "/mimeapps.list"; }
std::string RegistryFilePath() { return ProfileDirectory() + "/" + kRegistryFileName; }
std::string UserMimeFolder() { return DataHome() + "/mime"; }
std::string UserMimePackagePath() { return UserMimeFolder() + "/packages/" + kMimePackageFileName; }

namespace {

// <prefix>/share: the data folder is <prefix>/share/korvlink, found from the executable's folder.
std::string InstalledShareFolder(const std::string& executable) {
    return executable.substr(0, executable.rfind('/') + 1) + kDataFolderFromExecutable + "/..";
}

}  // namespace

std::string InstalledMimePackagePath(const std::string& executable) {
    return InstalledShareFolder(executable) + "/mime/packages/" + kMimePackageFileName;
}

bool MimeTypeInstalledForSystem(const std::string& executable) {
    struct stat file {};
    const std::string package = InstalledMimePackagePath(executable);
    if (stat(package.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
    struct stat share {};
    if (stat(InstalledShareFolder(executable).c_str(), &share) != 0) return false;
    for (const std::string& folder : XdgDataDirs(std::getenv("XDG_DATA_DIRS"))) {
        if (SameFolder(share, folder)) return true;
    }
    return false;
}

bool SameExistingFile(const std::string& a, const std::string& b) {
    struct stat first {};
    return stat(a.c_str(), &first) == 0 && SameFolder(first, b);
}

void RefreshDesktopDatabase() { RunTool("update-desktop-database", DesktopApplicationsFolder()); }

WriteResult RefreshUserMimeDatabase() {
    constexpr char kTool[] = "update-mime-database";
    const std::string folder = UserMimeFolder();
    const ToolRun run = RunTool(kTool, folder);
    if (run.spawnError == ENOENT) {
        return WriteFailed(folder, std::string(kTool) + " not found (it comes with shared-mime-info)");
    }
    if (run.spawnError != 0) return WriteFailed(folder, std::string(kTool) + ": " + std::strerror(run.spawnError));
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return WriteResult();
    if (WIFEXITED(run.status)) {
        return WriteFailed(folder, std::string(kTool) + " failed with exit status " +
                                       std::to_string(WEXITSTATUS(run.status)));
    }
    return WriteFailed(folder, std::string(kTool) + " was ended by signal " + std::to_string(WTERMSIG(run.status)));
}
