#pragma once

// Every file korvlink reads, writes or removes on Linux goes through here, so that a file of
// another user, a device or a FIFO planted where korvlink keeps its files can neither hang it
// nor be written through it.
//
// Reading (ReadRegularFile): only a regular file is read, of at most kFileSizeLimit bytes, and
// only one that the user or root owns, reached through folders and symbolic links of the user's
// or root's (the path walked as a write walks it, below): what korvlink reads decides what it
// starts and writes, and a file another user could change or swap would let that user decide.
// So root with another user's HOME reads nothing of that user's. What the path names is looked
// at before it is opened for reading (O_PATH and fstat), so a FIFO is never waited on and a
// device never opened, and the descriptor read from is that same file.
//
// Writing (UpdateFileAtomically, PlaceSymbolicLink, RemoveFile, OpenOwnFile): the path is
// followed one name at a time (openat with O_NOFOLLOW, fstat of what was opened, never a stat of
// a path and then an open of it):
//  - a symbolic link, at any point of the path, is followed only when it belongs to the user
//    running korvlink or to root (links of the system, such as /home -> /var/home); a link of
//    another user is refused, so nobody can point root's writes at a file of root's choosing;
//  - the file written must be a regular file that belongs to the user, and the folder that holds
//    it must belong to the user; a file or folder is created only inside a folder of the user's.
//    Root is a user like any other here: it writes only root's files in root's folders;
//  - a file or folder that has no write permission at all is left alone, as read-only, by root
//    too.
// A refusal leaves everything as it was and is reported like any failed write, with the reason
// in words: the system's (strerror) or one of the kRefused... texts below.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/posix/services/posix_unique_fd.h"
#include "platform/write_result.h"

// The largest file korvlink reads: far above any settings file, mimeapps.list or registry.reg a
// desktop leaves (a few kilobytes), small enough that reading and parsing it costs nothing worth
// noticing. A larger file is refused, as one that is not a regular file is.
inline constexpr std::size_t kFileSizeLimit = 1024 * 1024;

// The reasons korvlink gives for files it refuses, beside the system's own.
inline constexpr char kRefusedNotRegular[] = "Not a regular file";
inline constexpr char kRefusedOtherOwner[] = "Owned by another user";
inline constexpr char kRefusedOtherFolder[] = "In a folder owned by another user";
inline constexpr char kRefusedOtherLink[] = "Symbolic link owned by another user";
inline constexpr char kRefusedLockBusy[] = "Locked by another program for over 5 seconds";
// korvlink reads no file larger than kFileSizeLimit: one it wrote so would be out of its reach,
// and what it wrote could not be undone.
inline constexpr char kRefusedTooLarge[] = "Would grow larger than 1 MiB, more than korvlink reads back";

// How long a write waits for another write of the same file to finish; past that it fails with
// kRefusedLockBusy. A write takes milliseconds: one that holds the lock this long has stopped.
inline constexpr int kLockWaitMilliseconds = 5000;

// What reading a file found.
struct FileRead {
    enum class Outcome {
        kRead,     // `bytes` holds the whole file
        kMissing,  // nothing of that name (or a folder on the way is missing)
        kRefused,  // not read: `reason` says why
    };
    Outcome outcome = Outcome::kMissing;
    std::string bytes;
    std::string reason;
};

// Reads the whole regular file `path` (links followed), of at most kFileSizeLimit bytes, without
// ever blocking.
FileRead ReadRegularFile(const std::string& path);

// Replaces the bytes of the file `path` with edit(old bytes) ("" when the file is missing), by
// the writing rules above:
//  - a symbolic link is followed and its target written (the link stays a link);
//  - missing folders are created (with mode 0777 less the umask);
//  - an advisory lock covers the read, the edit and the write, so that concurrent writers each
//    see the other's result and lose nothing. It is the file ".<file name>.lock" beside the
//    file (that is, beside the target of a link), which only the user may open, and which is
//    removed again as the lock is let go; a lock another writer holds for more than
//    kLockWaitMilliseconds fails the write (kRefusedLockBusy) rather than waiting on;
//  - the new bytes go to a temporary file in the same folder, which is flushed to disk and
//    renamed over the old one, so a crash leaves the old file or the new one, never a torn one;
//    the temporary is ".<file name>.<process id>.<n>.tmp", and one that a killed writer left
//    behind is removed by the next write. It is made 0600, whatever the file's mode, and given
//    the file's rights only once written;
//  - the file keeps its permissions, group, access list (POSIX ACL) and the user's extended
//    attributes (user.*), or the write fails; an unchanged result writes nothing;
//  - the old file is read by ReadRegularFile's rules: one that is too large is refused, not cut;
//    new bytes larger than kFileSizeLimit are not written (kRefusedTooLarge);
//  - a missing file stays missing when the edit gives nothing.
// On any failure the old file stays whole, and the result names `path` (as given, before links
// are followed) with the reason.
WriteResult UpdateFileAtomically(const std::string& path,
                                 const std::function<std::string(std::string_view)>& edit);

// What an edit makes of a file: its new bytes, or, when `refusal` is not empty, why the file must
// stay as it is.
struct FileEdit {
    std::string bytes;
    std::string refusal;
};
// UpdateFileAtomically for an edit that may refuse, seeing the file under the lock: a refusal
// writes nothing, and is the result's reason.
WriteResult EditFileAtomically(const std::string& path, const std::function<FileEdit(std::string_view)>& edit);

// Makes `link` a symbolic link to `target`, replacing in one rename a link or a regular file of
// the user's that is there; missing folders are created. A link that already points there is
// left as it is. `link` itself is never followed.
WriteResult PlaceSymbolicLink(const std::string& link, const std::string& target);

// Removes the regular file or symbolic link `path` names (a link itself, never what it points
// to). Nothing there is success; a folder or an entry of another user is refused. `removed`,
// when given, says whether something was removed.
WriteResult RemoveFile(const std::string& path, bool* removed = nullptr);

// Removes `path` when it is a symbolic link of the user's; anything else there is left alone.
WriteResult RemoveSymbolicLink(const std::string& path, bool* removed = nullptr);

// Removes `path` when it is a regular file of the user's (links on the way to it followed). A
// symbolic link at its end is neither removed nor followed: `link` says there is one, so that a
// caller can write through it instead, where a write to `path` lands.
WriteResult RemoveRegularFile(const std::string& path, bool* removed, bool* link);

// Opens the regular file `path` for reading and writing in place, creating it (with `mode`, and
// its missing folders with `folderMode`) when it is missing, by the writing rules above. For a
// small record that is rewritten under a lock rather than replaced. On failure the descriptor
// is not valid and `reason` says why.
UniqueFd OpenOwnFile(const std::string& path, mode_t mode, mode_t folderMode, std::string& reason);
// The same, with a relative `path` followed from `folder` (a descriptor of a folder the caller
// has checked, such as the session's runtime folder; O_PATH will do), which it takes.
UniqueFd OpenOwnFileIn(UniqueFd folder, const std::string& path, mode_t mode, mode_t folderMode, std::string& reason);
