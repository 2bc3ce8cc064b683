#include "platform/posix/services/posix_safe_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/posix/services/posix_monotonic_clock.h"

namespace {

constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
// The kernel's own limit on the links one path may pass.
constexpr int kLinkLimit = 40;

// Why a file cannot be used: the system's error, or korvlink's own words.
struct Refusal {
    int error = 0;
    const char* words = nullptr;

    std::string Reason() const { return words != nullptr ? words : std::strerror(error); }
};

Refusal SystemError(int error) { return Refusal{error, nullptr}; }
Refusal Refused(const char* words) { return Refusal{0, words}; }

// The names of `path`, last first, so that the next one is at the back.
void PushNames(std::vector<std::string>& pending, std::string_view path) {
    std::vector<std::string> names;
    while (!path.empty()) {
        const std::size_t slash = std::min(path.find('/'), path.size());
        if (slash > 0) names.emplace_back(path.substr(0, slash));
        path.remove_prefix(std::min(slash + 1, path.size()));
    }
    pending.insert(pending.end(), names.rbegin(), names.rend());
}

bool OwnedByUser(const struct stat& status) { return status.st_uid == geteuid(); }

// Links of the user's own, and of the system's (root's), are followed; another user's are not:
// they could send root's writes anywhere. What is read follows the same rule for every file and
// folder: what another user owns, that user could change or swap under korvlink.
bool Trusted(const struct stat& status) { return OwnedByUser(status) || status.st_uid == 0; }

// The target of the symbolic link that `link` (an O_PATH descriptor) is.
bool ReadLink(int link, std::string& target) {
    for (std::size_t size = 256; size <= 65536; size *= 4) {
        target.assign(size, '\0');
        const ssize_t length = readlinkat(link, "", target.data(), target.size());
        if (length < 0) return false;
        if (static_cast<std::size_t>(length) < size) {
            target.resize(static_cast<std::size_t>(length));
            return true;
        }
    }
    errno = ENAMETOOLONG;
    return false;
}

// Where a path leads for a write: the folder that holds its last name, and what is there.
struct Place {
    UniqueFd folder;  // O_PATH; a folder of the user's
    std::string name;
    UniqueFd entry;  // O_PATH, O_NOFOLLOW: what the name is, when anything is
    struct stat status {};
};

struct ResolveRules {
    bool followLast = true;  // false: the last name is the link itself (to replace or remove it)
    mode_t createFolders = 0;  // the mode of missing folders, which are created; 0: none is
    // For a read: every folder on the way, the first included, belongs to the user or to root,
    // and the last need not be the user's nor writable.
    bool reading = false;
};

// Whether the folder `at` may be passed through on the way to a file that is read.
bool TrustedFolder(int at, Refusal& refusal) {
    struct stat folder {};
    if (fstat(at, &folder) != 0) return refusal = SystemError(errno), false;
    if (!Trusted(folder)) return refusal = Refused(kRefusedOtherFolder), false;
    return true;
}

// Follows `path` one name at a time from the folder `at` (for a path that is not absolute), by
// the writing rules. Every name is opened with O_PATH and O_NOFOLLOW and looked at through that
// descriptor, so what is checked is what is used.
bool Resolve(UniqueFd at, const std::string& path, const ResolveRules& rules, Place& place, Refusal& refusal) {
    std::vector<std::string> pending;
    PushNames(pending, path);
    if (!path.empty() && path[0] == '/') at = UniqueFd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!at.Valid()) return refusal = SystemError(errno), false;
    if (pending.empty()) return refusal = SystemError(path.empty() ? ENOENT : EISDIR), false;
    if (rules.reading && !TrustedFolder(at.Get(), refusal)) return false;
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const bool last = pending.empty();
        if (last) place.name = name;
        UniqueFd entry(openat(at.Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.Valid()) {
            if (errno != ENOENT) return refusal = SystemError(errno), false;
            if (last) break;
            if (rules.createFolders == 0) return refusal = SystemError(ENOENT), false;
            struct stat folder {};
            if (fstat(at.Get(), &folder) != 0) return refusal = SystemError(errno), false;
            if (!OwnedByUser(folder)) return refusal = Refused(kRefusedOtherFolder), false;
            if (mkdirat(at.Get(), name.c_str(), rules.createFolders) != 0 && errno != EEXIST) {
                return refusal = SystemError(errno), false;
            }
            pending.push_back(name);  // and open it
            continue;
        }
        struct stat status {};
        if (fstat(entry.Get(), &status) != 0) return refusal = SystemError(errno), false;
        if (S_ISLNK(status.st_mode) && (!last || rules.followLast)) {
            if (++links > kLinkLimit) return refusal = SystemError(ELOOP), false;
            if (!Trusted(status)) return refusal = Refused(kRefusedOtherLink), false;
            std::string target;
            if (!ReadLink(entry.Get(), target)) return refusal = SystemError(errno), false;
            if (target.empty()) return refusal = SystemError(ENOENT), false;
            if (target[0] == '/') {
                at = UniqueFd(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!at.Valid()) return refusal = SystemError(errno), false;
                if (rules.reading && !TrustedFolder(at.Get(), refusal)) return false;
            }
            PushNames(pending, target);
            if (pending.empty()) return refusal = SystemError(EISDIR), false;  // a link to "/"
            continue;
        }
        if (last) {
            place.entry = std::move(entry);
            place.status = status;
            break;
        }
        if (!S_ISDIR(status.st_mode)) return refusal = SystemError(ENOTDIR), false;
        if (rules.reading && !Trusted(status)) return refusal = Refused(kRefusedOtherFolder), false;
        at = std::move(entry);
    }
    // A last name of "." or ".." is a folder itself, which no write replaces.
    if (place.entry.Valid() && S_ISDIR(place.status.st_mode)) return refusal = SystemError(EISDIR), false;

    if (rules.reading) {
        place.folder = std::move(at);
        return true;
    }
    struct stat folder {};
    if (fstat(at.Get(), &folder) != 0) return refusal = SystemError(errno), false;
    if (!OwnedByUser(folder)) return refusal = Refused(kRefusedOtherFolder), false;
    // Even root leaves a folder alone that nobody may write to.
    if ((folder.st_mode & kAnyWrite) == 0) return refusal = SystemError(EACCES), false;
    place.folder = std::move(at);
    return true;
}

bool Resolve(const std::string& path, const ResolveRules& rules, Place& place, Refusal& refusal) {
    return Resolve(UniqueFd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0)), path, rules, place, refusal);
}

// A regular file of the user's that may be written: what a write may replace or change.
bool WritableOwnFile(const struct stat& status, Refusal& refusal) {
    if (S_ISDIR(status.st_mode)) return refusal = SystemError(EISDIR), false;
    if (!S_ISREG(status.st_mode)) return refusal = Refused(kRefusedNotRegular), false;
    if (!OwnedByUser(status)) return refusal = Refused(kRefusedOtherOwner), false;
    if ((status.st_mode & kAnyWrite) == 0) return refusal = SystemError(EACCES), false;
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens for reading or writing the regular file that `entry` (an O_PATH descriptor, already
// looked at) is: through /proc, which opens that very file whatever happened to its name since;
// without /proc, by its name again (`at`, `name`), and only when that is still the same file.
UniqueFd Reopen(int entry, const struct stat& status, int at, const char* name, int flags) {
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const std::string self = "/proc/self/fd/" + std::to_string(entry);
    // The mode 0 keeps the compiler's checked open() out, an import launcher mode would pay for.
    UniqueFd fd(open(self.c_str(), flags, 0));
    if (!fd.Valid() && errno == ENOENT) fd = UniqueFd(openat(at, name, flags, 0));
    struct stat opened {};
    if (fd.Valid() && (fstat(fd.Get(), &opened) != 0 || !SameFile(opened, status))) {
        errno = EAGAIN;
        fd.Reset();
    }
    return fd;
}

// Reads all of `fd`, refusing more than kFileSizeLimit bytes (the file may grow while it is read).
bool ReadBounded(int fd, off_t size, std::string& bytes, Refusal& refusal) {
    if (size > static_cast<off_t>(kFileSizeLimit)) return refusal = SystemError(EFBIG), false;
    // Room for what fstat said and one byte more, to see the end in the same read.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t length = 0;
    while (true) {
        if (length == bytes.size()) {
            if (bytes.size() > kFileSizeLimit) return refusal = SystemError(EFBIG), false;
            bytes.resize(std::min(bytes.size() * 2, kFileSizeLimit + 1));
        }
        const ssize_t count = read(fd, bytes.data() + length, bytes.size() - length);
        if (count < 0) {
            if (errno == EINTR) continue;
            return refusal = SystemError(errno), false;
        }
        if (count == 0) break;
        length += static_cast<std::size_t>(count);
    }
    bytes.resize(length);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The name of a temporary for the file `base`: ".<base>.<process id>.<attempt>.tmp".
std::string TemporaryName(const std::string& base, int attempt) {
    return "." + base + "." + std::to_string(getpid()) + "." + std::to_string(attempt) + ".tmp";
}

bool IsTemporaryOf(std::string_view name, const std::string& base) {
    const std::string prefix = "." + base + ".";
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return false;
    }
    const std::string_view numbers = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
    const std::size_t dot = numbers.find('.');
    const auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return dot != std::string_view::npos && digits(numbers.substr(0, dot)) && digits(numbers.substr(dot + 1));
}

// Every writer makes its temporary while it holds the folder's lock and renames or removes it
// before letting go, so one that the lock's holder finds was left by a writer that died in
// between (killed, or the machine went down). Without this they would pile up.
void RemoveStaleTemporaries(int folder, const std::string& base) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (IsTemporaryOf(entry->d_name, base)) unlinkat(folder, entry->d_name, 0);
    }
    closedir(entries);
}

// A new file beside the one named `base` in `folder`, named so that no other writer picks it,
// created with `mode` (less the umask).
UniqueFd CreateTemporary(int folder, const std::string& base, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(base, attempt);
        UniqueFd fd(openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.Valid() || errno != EEXIST) return fd;
    }
    return UniqueFd();
}

// The value of the extended attribute `name` of `fd`.
bool ReadAttribute(int fd, const char* name, std::string& value) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = fgetxattr(fd, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t length = fgetxattr(fd, name, value.data(), value.size());
        if (length >= 0) {
            value.resize(static_cast<std::size_t>(length));
            return true;
        }
        if (errno != ERANGE) return false;  // grew in between: asked again
    }
    return false;
}

// Gives `copy` the access list (an ACL beyond the mode's bits) and the user's own extended
// attributes (user.*) of `original`, as careful editors keep them: dropped, the list's other
// users would lose their rights, and the owning group would gain the list's mask in their
// place. Neither is ever more than the user could give the file by hand. A file system that
// keeps neither has none to copy.
bool CopyAccessListAndAttributes(int original, int copy) {
    constexpr char kAccessList[] = "system.posix_acl_access";
    std::string names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = flistxattr(original, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t length = flistxattr(original, names.data(), names.size());
        if (length >= 0) {
            names.resize(static_cast<std::size_t>(length));
            break;
        }
        if (errno != ERANGE || attempt == 3) return false;
    }
    bool accessList = false;
    std::string value;
    // The names, each ended by a NUL.
    for (std::size_t at = 0, end = 0; (end = names.find('\0', at)) != std::string::npos; at = end + 1) {
        const char* name = names.c_str() + at;
        const bool isAccessList = std::strcmp(name, kAccessList) == 0;
        if (!isAccessList && std::strncmp(name, "user.", 5) != 0) continue;
        if (!ReadAttribute(original, name, value)) {
            if (errno == ENODATA) continue;  // removed in between
            return false;
        }
        if (fsetxattr(copy, name, value.data(), value.size(), 0) != 0) return false;
        accessList = accessList || isAccessList;
    }
    // The folder's default list may have given the new file one that the old did not have.
    return accessList || fremovexattr(copy, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP;
}

// The folder of `place` opened for its listing and fsync, which O_PATH cannot do.
UniqueFd OpenFolder(const Place& place) {
    return UniqueFd(openat(place.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The lock that writers of one file take: ".<file name>.lock" beside it, a file of the user's
// that nobody else may open (0600). A lock on the folder itself, or on the file, any user who
// may read them could take and hold, and every save would wait for them. Whoever holds the lock
// removes the lock file before letting go, so none is left behind; a writer that was waiting on
// the removed file finds it gone once it has the lock, and takes the new one instead. A lock
// file that a killed writer left behind is taken like any other, and then removed.
class WriteLock {
public:
    WriteLock() = default;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() { Release(); }

    // Takes the lock of the file `base` in `folder` (which stays open while it is held), waiting
    // up to kLockWaitMilliseconds for another writer to let go of it.
    bool Take(int folder, const std::string& base, Refusal& refusal) {
        Release();
        m_name = "." + base + ".lock";
        const std::int64_t deadline = MonotonicMilliseconds() + kLockWaitMilliseconds;
        while (true) {
            UniqueFd lock = Open(folder, refusal);
            if (!lock.Valid()) {
                // Where nothing can be written, no writer can change the file either.
                return refusal.words == nullptr && refusal.error == EROFS;
            }
            // Waiting in short pauses rather than in flock itself, which would wait for as long
            // as the holder holds on.
            long pause = 1;
            while (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) return refusal = SystemError(errno), false;
                if (MonotonicMilliseconds() >= deadline) return refusal = Refused(kRefusedLockBusy), false;
                const timespec wait{0, pause * 1000000};
                nanosleep(&wait, nullptr);
                pause = std::min(pause * 2, 20L);
            }
            struct stat held {};
            struct stat named {};
            if (fstat(lock.Get(), &held) == 0 && held.st_nlink > 0 &&
                fstatat(folder, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named)) {
                m_folder = folder;
                m_lock = std::move(lock);
                return true;
            }
            // The holder before removed the file as it let go: a lock on it locks nothing.
            if (MonotonicMilliseconds() >= deadline) return refusal = Refused(kRefusedLockBusy), false;
        }
    }

    void Release() {
        if (!m_lock.Valid()) return;
        unlinkat(m_folder, m_name.c_str(), 0);
        m_lock.Reset();
    }

private:
    // Opens the lock file, creating it when it is missing; one already there must be a regular
    // file of the user's, looked at before it is opened. Opened for writing: on NFS, flock is
    // the server's byte-range lock, and only a file open for writing may have an exclusive one.
    UniqueFd Open(int folder, Refusal& refusal) const {
        for (int attempt = 0; attempt < 10; ++attempt) {
            UniqueFd fd(openat(folder, m_name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (fd.Valid()) return fd;
            if (errno != EEXIST) return refusal = SystemError(errno), UniqueFd();
            const UniqueFd entry(openat(folder, m_name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat status {};
            if (entry.Valid() && fstat(entry.Get(), &status) != 0) return refusal = SystemError(errno), UniqueFd();
            if (entry.Valid() && !WritableOwnFile(status, refusal)) return UniqueFd();
            if (entry.Valid()) fd = Reopen(entry.Get(), status, folder, m_name.c_str(), O_RDWR);
            if (fd.Valid()) return fd;
            // Removed by its holder in between: made anew on the next round.
            if (entry.Valid() && errno != ENOENT && errno != EAGAIN) return refusal = SystemError(errno), UniqueFd();
        }
        return refusal = SystemError(EAGAIN), UniqueFd();
    }

    int m_folder = -1;
    std::string m_name;
    UniqueFd m_lock;
};

}  // namespace

FileRead ReadRegularFile(const std::string& path) {
    FileRead result;
    const auto refused = [&](const Refusal& refusal) {
        result.outcome = FileRead::Outcome::kRefused;
        result.reason = refusal.Reason();
        return result;
    };
    // Walked as a write walks, one O_PATH descriptor at a time: a FIFO is never waited on, a
    // device never opened, and what is checked is what is read.
    Refusal refusal;
    Place place;
    if (!Resolve(path, ResolveRules{true, 0, true}, place, refusal)) {
        // A folder on the way that is missing holds no file.
        if (refusal.words == nullptr && refusal.error == ENOENT) return result;
        return refused(refusal);
    }
    if (!place.entry.Valid()) return result;
    const struct stat& status = place.status;
    if (!S_ISREG(status.st_mode)) return refused(Refused(kRefusedNotRegular));
    if (!Trusted(status)) return refused(Refused(kRefusedOtherOwner));
    if (status.st_size > static_cast<off_t>(kFileSizeLimit)) return refused(SystemError(EFBIG));
    const UniqueFd fd = Reopen(place.entry.Get(), status, place.folder.Get(), place.name.c_str(), O_RDONLY);
    if (!fd.Valid()) return refused(SystemError(errno));
    if (!ReadBounded(fd.Get(), status.st_size, result.bytes, refusal)) return refused(refusal);
    result.outcome = FileRead::Outcome::kRead;
    return result;
}

WriteResult UpdateFileAtomically(const std::string& path,
                                 const std::function<std::string(std::string_view)>& edit) {
    return EditFileAtomically(path, [&](std::string_view old) { return FileEdit{edit(old), std::string()}; });
}

WriteResult EditFileAtomically(const std::string& path, const std::function<FileEdit(std::string_view)>& edit) {
    // The user is told of the file by the name they know it by.
    const auto failed = [&](const Refusal& refusal) { return WriteFailed(path, refusal.Reason()); };
    Refusal refusal;
    Place place;
    UniqueFd folder;
    // Let go (and its file removed) before `folder` closes, after the rename.
    WriteLock lock;
    UniqueFd entry;
    // A name that became a link between the walk and the lock is walked again.
    for (int attempt = 0;; ++attempt) {
        place = Place();
        if (!Resolve(path, ResolveRules{true, 0777}, place, refusal)) return failed(refusal);
        folder = OpenFolder(place);
        if (!folder.Valid()) return failed(SystemError(errno));
        if (!lock.Take(folder.Get(), place.name, refusal)) return failed(refusal);
        // Looked at again under the lock: another writer may have renamed its file in since.
        entry = UniqueFd(openat(folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry.Valid() && errno != ENOENT) return failed(SystemError(errno));
        if (entry.Valid() && fstat(entry.Get(), &place.status) != 0) return failed(SystemError(errno));
        if (!entry.Valid() || !S_ISLNK(place.status.st_mode)) break;
        if (attempt == 3) return failed(SystemError(ELOOP));
        lock.Release();
        folder.Reset();
    }
    RemoveStaleTemporaries(folder.Get(), place.name);

    const bool exists = entry.Valid();
    std::string old;
    UniqueFd original;
    if (exists) {
        if (!WritableOwnFile(place.status, refusal)) return failed(refusal);
        original = Reopen(entry.Get(), place.status, folder.Get(), place.name.c_str(), O_RDONLY);
        if (!original.Valid()) return failed(SystemError(errno));
        if (!ReadBounded(original.Get(), place.status.st_size, old, refusal)) return failed(refusal);
    }

    const FileEdit edited = edit(old);
    if (!edited.refusal.empty()) return WriteFailed(path, edited.refusal);
    const std::string& updated = edited.bytes;
    if (updated == old && (exists || updated.empty())) return WriteResult();
    if (updated.size() > kFileSizeLimit) return failed(Refused(kRefusedTooLarge));

    // The replacement of a file is nobody's but the user's until it has the old file's rights:
    // made with those of a new file, another user could open it while it is written, and read
    // what a private file holds through that descriptor for as long as they like.
    std::string temporary;
    UniqueFd fd = CreateTemporary(folder.Get(), place.name, exists ? 0600 : 0666, temporary);
    if (!fd.Valid()) return failed(SystemError(errno));
    int error = 0;
    const auto step = [&](bool done) {
        if (!done && error == 0) error = errno;
        return done;
    };
    bool ok = step(WriteAll(fd.Get(), updated));
    if (ok && exists) {
        // The group first, where the user may give it (one of theirs; the owner is the user),
        // since a change of group takes the set-group-ID bit away.
        (void)!fchown(fd.Get(), static_cast<uid_t>(-1), place.status.st_gid);
        ok = step(fchmod(fd.Get(), place.status.st_mode & 07777) == 0) &&
             step(CopyAccessListAndAttributes(original.Get(), fd.Get()));
    }
    ok = ok && step(fsync(fd.Get()) == 0);
    // A full disk may only show when the file is closed.
    ok = step(fd.Close()) && ok;
    ok = ok && step(renameat(folder.Get(), temporary.c_str(), folder.Get(), place.name.c_str()) == 0);
    if (!ok) {
        unlinkat(folder.Get(), temporary.c_str(), 0);
        return failed(SystemError(error));
    }
    // Makes the rename itself durable.
    fsync(folder.Get());
    return WriteResult();
}

WriteResult PlaceSymbolicLink(const std::string& link, const std::string& target) {
    const auto failed = [&](const Refusal& refusal) { return WriteFailed(link, refusal.Reason()); };
    Refusal refusal;
    Place place;
    if (!Resolve(link, ResolveRules{false, 0777}, place, refusal)) return failed(refusal);
    if (place.entry.Valid()) {
        if (S_ISLNK(place.status.st_mode)) {
            if (!OwnedByUser(place.status)) return failed(Refused(kRefusedOtherLink));
            std::string current;
            if (ReadLink(place.entry.Get(), current) && current == target) return WriteResult();
        } else if (!WritableOwnFile(place.status, refusal)) {
            return failed(refusal);
        }
    }
    const int folder = place.folder.Get();
    const std::string temporary = "." + place.name + "." + std::to_string(getpid()) + ".tmp";
    unlinkat(folder, temporary.c_str(), 0);
    if (symlinkat(target.c_str(), folder, temporary.c_str()) != 0) return failed(SystemError(errno));
    if (renameat(folder, temporary.c_str(), folder, place.name.c_str()) != 0) {
        const int error = errno;
        unlinkat(folder, temporary.c_str(), 0);
        return failed(SystemError(error));
    }
    return WriteResult();
}

namespace {

// What Remove takes away at the end of a path.
enum class Removable { kFileOrLink, kLink, kFile };

WriteResult Remove(const std::string& path, Removable removable, bool* removed, bool* isLink = nullptr) {
    if (removed != nullptr) *removed = false;
    if (isLink != nullptr) *isLink = false;
    const auto failed = [&](const Refusal& refusal) { return WriteFailed(path, refusal.Reason()); };
    Refusal refusal;
    Place place;
    if (!Resolve(path, ResolveRules{false, 0}, place, refusal)) {
        // Nothing to remove where a folder on the way is missing.
        return refusal.words == nullptr && refusal.error == ENOENT ? WriteResult() : failed(refusal);
    }
    if (!place.entry.Valid()) return WriteResult();
    const bool link = S_ISLNK(place.status.st_mode);
    if (isLink != nullptr) *isLink = link;
    if ((removable == Removable::kLink && !link) || (removable == Removable::kFile && link)) return WriteResult();
    if (link && !OwnedByUser(place.status)) return failed(Refused(kRefusedOtherLink));
    if (!link && !WritableOwnFile(place.status, refusal)) return failed(refusal);
    if (unlinkat(place.folder.Get(), place.name.c_str(), 0) != 0) {
        return errno == ENOENT ? WriteResult() : failed(SystemError(errno));
    }
    if (removed != nullptr) *removed = true;
    return WriteResult();
}

}  // namespace

WriteResult RemoveFile(const std::string& path, bool* removed) {
    return Remove(path, Removable::kFileOrLink, removed);
}

WriteResult RemoveSymbolicLink(const std::string& path, bool* removed) { return Remove(path, Removable::kLink, removed); }

WriteResult RemoveRegularFile(const std::string& path, bool* removed, bool* link) {
    return Remove(path, Removable::kFile, removed, link);
}

namespace {

UniqueFd OpenOwnFile(UniqueFd folder, const std::string& path, mode_t mode, mode_t folderMode, std::string& reason,
                     bool secondLook) {
    Refusal refusal;
    Place place;
    // The walk takes the folder over and closes it; a second look starts from a copy of it.
    UniqueFd base(secondLook || !folder.Valid() ? -1 : fcntl(folder.Get(), F_DUPFD_CLOEXEC, 0));
    if (!Resolve(std::move(folder), path, ResolveRules{true, folderMode}, place, refusal)) {
        reason = refusal.Reason();
        return UniqueFd();
    }
    if (place.entry.Valid()) {
        if (!WritableOwnFile(place.status, refusal)) {
            reason = refusal.Reason();
            return UniqueFd();
        }
        // The folder is the user's own: only the user could change the name since it was looked
        // at, so opening it again (and checking it is the same file) is as good as through /proc.
        UniqueFd fd(openat(place.folder.Get(), place.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (fd.Valid() && (fstat(fd.Get(), &opened) != 0 || !SameFile(opened, place.status))) {
            errno = EAGAIN;
            fd.Reset();
        }
        if (!fd.Valid()) reason = std::strerror(errno);
        return fd;
    }
    UniqueFd fd(openat(place.folder.Get(), place.name.c_str(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
    // Another process created it first: take that one, by the same rules.
    if (!fd.Valid() && errno == EEXIST && !secondLook) {
        return OpenOwnFile(std::move(base), path, mode, folderMode, reason, true);
    }
    if (!fd.Valid()) reason = std::strerror(errno);
    return fd;
}

}  // namespace

UniqueFd OpenOwnFile(const std::string& path, mode_t mode, mode_t folderMode, std::string& reason) {
    return OpenOwnFile(UniqueFd(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC, 0)), path, mode, folderMode, reason, false);
}

UniqueFd OpenOwnFileIn(UniqueFd folder, const std::string& path, mode_t mode, mode_t folderMode, std::string& reason) {
    return OpenOwnFile(std::move(folder), path, mode, folderMode, reason, false);
}
