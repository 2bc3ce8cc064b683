// Finding a program as posix_spawnp will: the PATH search's candidates (posix_program_search.h),
// the first that is a regular file this process may execute.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/posix/rules/posix_program_search.h"
#include "platform/posix/services/posix_system.h"

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name, ProgramPlaces places) {
    for (const std::string& candidate : ProgramCandidates(name, std::getenv("PATH"))) {
        if (places == ProgramPlaces::kInstalled && candidate.front() != '/') continue;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}
