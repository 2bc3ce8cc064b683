#include "platform/posix/desktop/posix_desktop_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/install_layout.h"
#include "platform/posix/desktop/posix_desktop_entry.h"
#include "platform/posix/desktop/posix_mime_package.h"
#include "platform/posix/rules/posix_program_search.h"
#include "platform/posix/services/posix_monotonic_clock.h"
#include "platform/posix/services/posix_profile_file.h"
#include "platform/posix/services/posix_safe_files.h"

extern char** environ;

namespace {

constexpr char kRegistryFileName[] = "registry.reg";

std::string DataHome() { return XdgBaseDirectory("XDG_DATA_HOME", ".local/share"); }

// What became of a desktop tool run on `folder`, its output discarded (its complaints about
// other programs' files are no concern of korvlink's user).
struct ToolRun {
    int spawnError = 0;  // not started: the reason
    int status = 0;      // waitpid's status
    int endedAfter = 0;  // still running after this many seconds, and ended
};

// Far more than rebuilding a user's database takes (well under a second); a tool still running
// then has hung, and would hold up the setup dialog or --unregister for good.
constexpr int kToolTimeLimitSeconds = 30;

// The time limit, which KORVLINK_TOOL_TIME_LIMIT (whole seconds) may shorten, for tests.
int ToolTimeLimitSeconds() {
    const char* given = std::getenv("KORVLINK_TOOL_TIME_LIMIT");
    const long seconds = given != nullptr ? std::strtol(given, nullptr, 10) : 0;
    return seconds > 0 && seconds < kToolTimeLimitSeconds ? static_cast<int>(seconds) : kToolTimeLimitSeconds;
}

ToolRun RunTool(const char* tool, const std::string& folder) {
    ToolRun run;
    posix_spawn_file_actions_t actions;
    if ((run.spawnError = posix_spawn_file_actions_init(&actions)) != 0) return run;
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    // A process group of its own, so that ending it ends whatever it started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string program = tool;
    std::string argument = folder;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    run.spawnError = posix_spawnp(&child, argv[0], &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (run.spawnError != 0) return run;

    const int limit = ToolTimeLimitSeconds();
    const std::int64_t deadline = MonotonicMilliseconds() + limit * 1000;
    // Short pauses first: the tools are done within a fraction of a second.
    long pause = 1;
    while (true) {
        const pid_t ended = waitpid(child, &run.status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) return run;
        if (MonotonicMilliseconds() >= deadline) break;
        const timespec wait{0, pause * 1000000};
        nanosleep(&wait, nullptr);
        pause = std::min(pause * 2, 50L);
    }
    kill(-child, SIGKILL);
    while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {}
    run.endedAfter = limit;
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

std::vector<std::string> DesktopMimeAppsListPaths() {
    constexpr std::string_view kSuffix = "-mimeapps.list";
    std::vector<std::string> paths;
    for (const std::string& folder : {XdgBaseDirectory("XDG_CONFIG_HOME", ".config"), DesktopApplicationsFolder()}) {
        DIR* listing = opendir(folder.c_str());
        if (listing == nullptr) continue;
        while (const dirent* entry = readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix) {
                paths.push_back(folder + "/" + std::string(name));
            }
        }
        closedir(listing);
    }
    // In a steady order, for the messages.
    std::sort(paths.begin(), paths.end());
    return paths;
}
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

bool DesktopEntryInstalledForSystem(const std::string& executable) {
    for (const std::string& folder : XdgDataDirs(std::getenv("XDG_DATA_DIRS"))) {
        const std::string path = folder + "/applications/" + kDesktopEntryName;
        const FileRead entry = ReadRegularFile(path);
        if (entry.outcome == FileRead::Outcome::kMissing) continue;
        // The user's own folder among them: the entry there is the user's, which Install writes
        // and removes, not one the system keeps.
        if (entry.outcome == FileRead::Outcome::kRefused || SameExistingFile(path, DesktopEntryPath())) return false;
        const std::optional<std::string> program = PlainDesktopExecProgram(entry.bytes);
        if (!program) return false;
        // The program an opener would start, found as it finds one: the first executable file.
        for (const std::string& candidate : ProgramCandidates(*program, std::getenv("PATH"))) {
            struct stat file {};
            if (stat(candidate.c_str(), &file) == 0 && S_ISREG(file.st_mode) && access(candidate.c_str(), X_OK) == 0) {
                return SameExistingFile(candidate, executable);
            }
        }
        return false;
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
    if (run.endedAfter > 0) {
        return WriteFailed(folder, std::string(kTool) + " was still running after " + std::to_string(run.endedAfter) +
                                       " s, and was ended");
    }
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) return WriteResult();
    if (WIFEXITED(run.status)) {
        return WriteFailed(folder, std::string(kTool) + " failed with exit status " +
                                       std::to_string(WEXITSTATUS(run.status)));
    }
    return WriteFailed(folder, std::string(kTool) + " was ended by signal " + std::to_string(WTERMSIG(run.status)));
}
