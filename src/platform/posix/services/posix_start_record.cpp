// The record of recent starts, which stops a viewer that hands a document back to korvlink
// over and over (its rules: posix_recent_starts.h). Read before launcher mode starts anything,
// added to after it started a program.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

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

// Locks the record (`lock`: LOCK_SH to read it, LOCK_EX to change it), opening it first by the
// writing rules of posix_safe_files.h unless it is open already; false when there is none or it
// cannot be used. Every korvlink holds the lock for a few system calls only, never while a
// message is shown.
bool LockRecord(UniqueFd& record, int lock) {
    if (!record.Valid()) {
        UniqueFd runtime = RuntimeFolder();
        if (!runtime.Valid()) return false;
        std::string reason;
        record = OpenOwnFileIn(std::move(runtime), RecordName(), 0600, 0700, reason);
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
void RecordStartIn(UniqueFd& record, const std::string& canonical) {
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
    if (!LockRecord(m_startRecord, LOCK_SH)) return false;
    const std::int64_t now = Now();
    const bool refused = StartRefused(ReadRecord(m_startRecord.Get(), now), DocumentId(Canonical(document)), now);
    // Kept open, unlocked, for StartProgram to add this start to: one walk of its path a run.
    flock(m_startRecord.Get(), LOCK_UN);
    if (refused) m_startRecord.Reset();
    return refused;
}

void PosixSystem::RecordStart(const std::string& canonical) { RecordStartIn(m_startRecord, canonical); }
