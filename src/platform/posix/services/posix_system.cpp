/*
 * Builds the command line from argv, finds the running executable, and reads and writes the
 * settings file under ProfileDirectory. Profile loads one file once into m_profile, which
 * ReadProfileKey and ProfileFileReads share; WriteProfileText drops that cache, so the next read
 * loads the file again.
 */
#include "platform/posix/services/posix_system.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/ini_text.h"
#include "platform/install_layout.h"
#include "platform/posix/rules/posix_command_line_options.h"
#include "platform/posix/services/posix_profile_file.h"
#include "platform/posix/services/posix_safe_files.h"

std::string ComposeCommandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        // For argv {"/bin/v\"x", d}, the name is written as "/bin/vx" and d as
        // DocumentArgument(d), each in double quotes, with one blank between them.
        std::string argument = i == 0 ? argv[i] : DocumentArgument(argv[i]);
        if (i == 0) argument.erase(std::remove(argument.begin(), argument.end(), '"'), argument.end());
        if (i > 0) line += ' ';
        line += '"' + argument + '"';
    }
    return line;
}

PosixSystem::PosixSystem(int argc, const char* const* argv) : m_argv(argv, argv + argc) {}

std::string PosixSystem::CommandLine() const { return ComposeCommandLine(m_argv); }

std::string PosixSystem::ModuleFileName() const {
    char path[PATH_MAX];
    // realpath resolves the /proc link to the running file; where that fails, argv[0] is used, or
    // the program's name when argv is empty.
    if (realpath("/proc/self/exe", path) != nullptr) return path;
    return m_argv.empty() ? std::string(kProgramName) : m_argv[0];
}

const PosixSystem::LoadedProfile& PosixSystem::Profile(const std::string& fileName) {
    // The cache is kept only for the same file name; asking for another name reloads and replaces
    // it, so at most one file is held.
    if (!m_profile || m_profile->fileName != fileName) {
        const std::string path = ProfileDirectory() + "/" + fileName;
        FileRead file = ReadRegularFile(path);
        const auto outcome = file.outcome == FileRead::Outcome::kRead      ? ProfileRead::Outcome::kRead
                             : file.outcome == FileRead::Outcome::kMissing ? ProfileRead::Outcome::kMissing
                                                                           : ProfileRead::Outcome::kRefused;
        // Told whatever follows: a refused file is never passed over in silence, even where
        // neither a box nor the dialog says more.
        if (outcome == ProfileRead::Outcome::kRefused && m_toldRefused.insert(path).second) {
            // insert(...).second is true only the first time a path is refused in this run, so
            // each path is named at most once.
            std::fprintf(stderr, "%s: ignored the settings in %s: %s\n", kProgramName, path.c_str(), file.reason.c_str());
        }
        // Bytes are kept only for a file that was read, so a missing or refused file leaves every
        // key at its default.
        m_profile = LoadedProfile{fileName, ProfileRead{path, outcome, std::move(file.reason)},
                                  outcome == ProfileRead::Outcome::kRead ? std::move(file.bytes) : std::string()};
    }
    return *m_profile;
}

ProfileValue PosixSystem::ReadProfileKey(const std::string& fileName, const std::string& section,
                                         const std::string& key, const std::string& defaultValue) {
    if (const std::optional<std::string> value = FindIniValue(Profile(fileName).bytes, section, key)) {
        return ProfileValue{ProfileStoredValue(*value), ProfileValue::Source::kUserFile};
    }
    return ProfileValue{ProfileDefaultValue(defaultValue), ProfileValue::Source::kDefault};
}

std::vector<ProfileRead> PosixSystem::ProfileFileReads(const std::string& fileName) {
    return {Profile(fileName).read};
}

WriteResult PosixSystem::WriteProfileText(const std::string& fileName, const std::string& section,
                                          const std::string& key, const std::string& value) {
    const std::string path = ProfileDirectory() + "/" + fileName;
    // A section or key that IsWritableIniName rejects fails with EINVAL's text, and the file is
    // never touched.
    if (!IsWritableIniName(section, key)) return WriteFailed(path, std::strerror(EINVAL));
    // Dropped before the write, whether or not it succeeds, so the next read sees the file as it
    // then stands.
    m_profile.reset();
    return UpdateFileAtomically(path, [&](std::string_view old) { return WithIniValue(old, section, key, value); });
}

bool PosixSystem::PathIsPresent(const std::string& path) { return EntryExists(path); }

bool EntryExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}
