// Starting the emulator or the viewer on Linux, WinExec's way: the command is split by the
// Windows runtime's rules, the document is added as one more argument exactly as it is, and the
// program is found on PATH and started in a session of its own. No shell is ever involved, so
// blanks, quotes, '$', ';' or bytes that are not UTF-8 in a file name are only ever an argument.

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/install_layout.h"
#include "platform/posix/posix_command_line_split.h"
#include "platform/posix/posix_program_search.h"
#include "platform/posix/posix_recent_starts.h"
#include "platform/posix/posix_safe_files.h"
#include "platform/posix/posix_system.h"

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

// The record of recent starts (posix_recent_starts.h) lives in the session's runtime folder,
// $XDG_RUNTIME_DIR/korvlink/recent-starts, which goes with the session. The desktop's rules make
// that folder the user's own, writable by no one else; korvlink takes it only when it is so
// (and then nobody else can have planted anything in it), and makes its own folder in it, never
// the runtime folder itself. Without one there is no record, and the marker is the only guard.
UniqueFd RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') return UniqueFd();
    UniqueFd folder(open(runtime, O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    struct stat status {};
    if (!folder.Valid() || fstat(folder.Get(), &status) != 0 || status.st_uid != geteuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return UniqueFd();
    }
    return folder;
}

// Milliseconds of a clock that never goes back and counts a suspended machine's time too.
std::int64_t Now() {
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Locks the record (`lock`: LOCK_SH to read it, LOCK_EX to change it), opening it first by the
// writing rules of posix_safe_files.h unless it is open already; false when there is none or it
// cannot be used. Every korvlink holds the lock for a few system calls only, never while a
// message is shown.
bool LockRecord(UniqueFd& record, int lock) {
    if (!record.Valid()) {
        UniqueFd runtime = RuntimeFolder();
        if (!runtime.Valid()) return false;
        std::string reason;
        record = OpenOwnFileIn(std::move(runtime), std::string(kProgramName) + "/recent-starts", 0600, 0700, reason);
    }
    while (record.Valid() && flock(record.Get(), lock) != 0) {
        if (errno != EINTR) record.Reset();
    }
    return record.Valid();
}

std::vector<RecentStart> ReadRecord(int record, std::int64_t now) {
    // Far more than kRememberedDocuments rows take; anything beyond is not ours and is dropped.
    char text[4096];
    const ssize_t length = pread(record, text, sizeof text, 0);
    return ParseRecentStarts(std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0), now);
}

// Adds the start of the document named `canonical` to the record, and lets the record go.
void RecordStart(UniqueFd& record, const std::string& canonical) {
    if (!LockRecord(record, LOCK_EX)) return;
    const std::int64_t now = Now();
    const std::string text = FormatRecentStarts(WithStart(ReadRecord(record.Get(), now), DocumentId(canonical), now));
    // Rewritten in place under the lock, which every reader takes too. A record torn by a
    // machine that stopped only loses rows (lines that do not read are dropped).
    if (pwrite(record.Get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        (void)!ftruncate(record.Get(), static_cast<off_t>(text.size()));
    }
    record.Reset();
}

// The record's verdict for a dry run, which writes nothing: the record is read where it
// exists, never created, and the runtime folder is taken by the same rule as for a real run.
bool DryRunStartRefused(const std::string& canonical) {
    if (!RuntimeFolder().Valid()) return false;
    const FileRead record = ReadRegularFile(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + kProgramName + "/recent-starts");
    if (record.outcome != FileRead::Outcome::kRead) return false;
    const std::int64_t now = Now();
    return StartRefused(ParseRecentStarts(record.bytes, now), DocumentId(canonical), now);
}

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int PosixSystem::StartProgram(const std::string& command, const std::string& document) {
    std::vector<std::string> argv = SplitCommandLine(command);
    if (argv.empty() || argv[0].empty()) return kStartFileNotFound;
    argv.push_back(document);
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
    RecordStart(m_startRecord, marker);
    return kStartedMinimum + 1;
}

bool PosixSystem::IsHandedBack(const std::string& document) const {
    const char* marker = std::getenv(kOpenedDocumentVariable);
    if (marker != nullptr && Canonical(document) == marker) return true;
    if (m_dryRun) return DryRunStartRefused(Canonical(document));
    if (!LockRecord(m_startRecord, LOCK_SH)) return false;
    const std::int64_t now = Now();
    const bool refused = StartRefused(ReadRecord(m_startRecord.Get(), now), DocumentId(Canonical(document)), now);
    // Kept open, unlocked, for StartProgram to add this start to: one walk of its path a run.
    flock(m_startRecord.Get(), LOCK_UN);
    if (refused) m_startRecord.Reset();
    return refused;
}

const std::string& PosixSystem::Canonical(const std::string& document) const {
    if (!m_canonical || m_canonical->first != document) m_canonical.emplace(document, MarkerFor(document));
    return m_canonical->second;
}

std::optional<std::string> FindProgram(const std::string& name, ProgramPlaces places) {
    for (const std::string& candidate : ProgramCandidates(name, std::getenv("PATH"))) {
        if (places == ProgramPlaces::kInstalled && candidate.front() != '/') continue;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return std::nullopt;
}

SetupDefaults PosixSystem::OfferedSetupDefaults(const SetupDefaults& /*programDefaults*/) {
    // The program's own name Windows programs, which never start here.
    SetupDefaults defaults;
    for (const char* viewer : kLinuxViewers) {
        if (FindProgram(viewer, ProgramPlaces::kInstalled)) defaults.viewerPresets.emplace_back(viewer);
    }
    if (!defaults.viewerPresets.empty()) defaults.viewerCommand = defaults.viewerPresets.front();
    return defaults;
}
