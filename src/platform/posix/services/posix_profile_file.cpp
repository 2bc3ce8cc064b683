/*
 * Finds korvlink's configuration folder by the XDG rules. The home folder comes from HOME, then
 * from the password database, and as a last resort is "/".
 */
#include "platform/posix/services/posix_profile_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/install_layout.h"

namespace {

std::string HomeDirectory() {
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

}  // namespace

std::string XdgBaseDirectory(const char* variable, const std::string& underHome) {
    const char* value = std::getenv(variable);
    // A relative setting is invalid and must be ignored.
    return (value != nullptr && value[0] == '/') ? std::string(value) : HomeDirectory() + "/" + underHome;
}

// Example: with XDG_CONFIG_HOME unset and HOME /home/a, the result is /home/a/.config/ followed by
// kProgramName.
std::string ProfileDirectory() { return XdgBaseDirectory("XDG_CONFIG_HOME", ".config") + "/" + kProgramName; }
