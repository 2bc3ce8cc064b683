// Starting the emulator or the viewer on Linux, WinExec's way: the command is split by the
// Windows runtime's rules, the document is added as one more argument exactly as it is, and the
// program is found on PATH and started in a session of its own. No shell is ever involved, so
// blanks, quotes, '$', ';' or bytes that are not UTF-8 in a file name are only ever an argument.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/posix/rules/posix_command_line_split.h"
#include "platform/posix/services/posix_system.h"

extern char** environ;

namespace {

int StartFailure(int error) {
    switch (error) {
        case ENOENT: return kStartFileNotFound;
        case ENOTDIR: return kStartPathNotFound;
        case EACCES:
        case EPERM: return kStartAccessDenied;
        case ENOEXEC: return kStartBadFormat;
        default: return kStartOutOfResources;
    }
}

// The document as the marker names it: its canonical path where it resolves, so that the same
// file reached by another spelling (relative, through a link) is recognised.
std::string MarkerFor(const std::string& document) {
    char resolved[PATH_MAX];
    if (realpath(document.c_str(), resolved) != nullptr) return resolved;
    return document;
}

// The parent's environment less any old marker, then the marker for this document.
std::vector<std::string> ChildEnvironment(const std::string& marker) {
    const std::string prefix = std::string(kOpenedDocumentVariable) + "=";
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) entries.emplace_back(*entry);
    }
    entries.push_back(prefix + marker);
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::vector<std::string> ProgramArguments(const std::string& command, const std::string& document) {
    std::vector<std::string> argv = SplitCommandLine(command);
    argv.push_back(document);
    return argv;
}

int PosixSystem::StartProgram(const std::string& command, const std::string& document) {
    // Locked by IsHandedBack; closed, so let go, on every way out of here.
    const UniqueFd record = std::move(m_startRecord);
    std::vector<std::string> argv = ProgramArguments(command, document);
    // The splitter always gives a program name; an empty one names no program.
    if (argv[0].empty()) return kStartFileNotFound;
    const std::string marker = Canonical(document);
    std::vector<std::string> environment = ChildEnvironment(marker);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return kStartOutOfResources;
    // A session of its own: the started program outlives korvlink and its terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0].c_str(), nullptr, &attributes,
                                   Pointers(argv).data(), Pointers(environment).data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return StartFailure(error);
    if (record.Valid()) RecordStart(record.Get(), marker);
    return kStartedMinimum + 1;
}

const std::string& PosixSystem::Canonical(const std::string& document) const {
    if (!m_canonical || m_canonical->first != document) m_canonical.emplace(document, MarkerFor(document));
    return m_canonical->second;
}
