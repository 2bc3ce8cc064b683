// The record of recent starts, which stops a viewer that hands a document back to korvlink
// over and over (its rules: posix_recent_starts.h). Checked when launcher mode is about to start
// a program, and added to once it has started it, under one lock held in between: korvlinks
// started at once on one document (a loop turning fast, a desktop repeating an open) each see the
// starts of the others, so none of them starts past the limit.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/install_layout.h"
#include "platform/posix/rules/posix_recent_starts.h"
#include "platform/posix/services/posix_safe_files.h"
#include "platform/posix/services/posix_system.h"

namespace {

// The record's path in the runtime folder.
std::string RecordName() { return std::string(kProgramName) + "/recent-starts"; }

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

// How long a korvlink waits for the record's lock. Each holds it for a few system calls and one
// program start, so a wait this long means one is stuck (stopped in a debugger, say); this run
// then goes without the guard rather than hang.
constexpr std::int64_t kRecordLockWait = 3000;  // milliseconds

// The record, opened by the writing rules of posix_safe_files.h and locked for this run alone;
// none when there is no record, it cannot be used, or its lock is not had within kRecordLockWait.
UniqueFd LockedRecord() {
    UniqueFd runtime = RuntimeFolder();
    if (!runtime.Valid()) return UniqueFd();
    std::string reason;
    UniqueFd record = OpenOwnFileIn(std::move(runtime), RecordName(), 0600, 0700, reason);
    if (!record.Valid()) return record;
    // Asked again and again rather than waited for in flock(), which cannot be given a limit
    // without a signal; the pause grows from 1 ms to 16 ms, far below a holder's time.
    const std::int64_t deadline = Now() + kRecordLockWait;
    timespec pause{0, 1000000};
    while (flock(record.Get(), LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || Now() >= deadline) return UniqueFd();
        nanosleep(&pause, nullptr);
        pause.tv_nsec = std::min(pause.tv_nsec * 2, 16000000L);
    }
    return record;
}

std::vector<RecentStart> ReadRecord(int record, std::int64_t now) {
    // Far more than kRememberedDocuments rows take; anything beyond is not ours and is dropped.
    char text[4096];
    const ssize_t length = pread(record, text, sizeof text, 0);
    return ParseRecentStarts(std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0), now);
}

// The record's verdict for a dry run, which writes nothing: the record is read where it
// exists, never created, and the runtime folder is taken by the same rule as for a real run.
bool DryRunStartRefused(const std::string& canonical) {
    if (!RuntimeFolder().Valid()) return false;
    const FileRead record = ReadRegularFile(std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + RecordName());
    if (record.outcome != FileRead::Outcome::kRead) return false;
    const std::int64_t now = Now();
    return StartRefused(ParseRecentStarts(record.bytes, now), DocumentId(canonical), now);
}

}  // namespace

bool PosixSystem::IsHandedBack(const std::string& document) const {
    const char* marker = std::getenv(kOpenedDocumentVariable);
    if (marker != nullptr && Canonical(document) == marker) return true;
    if (m_dryRun) return DryRunStartRefused(Canonical(document));
    // The path is resolved before the lock is taken, which is held for as short a time as can be:
    // until StartProgram has added this start or found that it cannot start.
    const std::uint64_t id = DocumentId(Canonical(document));
    m_startRecord = LockedRecord();
    if (!m_startRecord.Valid()) return false;
    const std::int64_t now = Now();
    const bool refused = StartRefused(ReadRecord(m_startRecord.Get(), now), id, now);
    // Let go before the message is shown, which may stay for minutes.
    if (refused) m_startRecord.Reset();
    return refused;
}

void PosixSystem::RecordStart(int record, const std::string& canonical) {
    const std::int64_t now = Now();
    const std::string text = FormatRecentStarts(WithStart(ReadRecord(record, now), DocumentId(canonical), now));
    // Rewritten in place under the lock, which every korvlink takes. A record torn by a machine
    // that stopped only loses rows (lines that do not read are dropped).
    if (pwrite(record, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        (void)!ftruncate(record, static_cast<off_t>(text.size()));
    }
}
