// How korvlink reads the files it keeps, and places and removes its links and files: only
// regular files are read, never waited for, up to the size limit; links and removals stay
// within the user's own files.

#include "platform/posix/services/posix_safe_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/temp_dir.h"
#include "../support/test_users.h"

namespace {

namespace fs = std::filesystem;

// Each kind of entry is made once in a fresh folder, then read by path. "link" points to "file",
// so reading follows a link to a regular file. "zero" is a link to a device, so the refusal must
// come from what the link leads to, not from the link itself.
TEST(SafeFiles, OnlyRegularFilesAreReadUpToTheLimit) {
    TempDir dir;
    WriteFileText(dir / "file", "abc");
    fs::create_symlink("file", dir / "link");
    WriteFileText(dir / "at the limit", "");
    // resize_file pads with zero bytes to exactly kFileSizeLimit, so the limit is inclusive: this
    // file reads whole, while the one below it, one byte larger, is refused.
    fs::resize_file(dir / "at the limit", kFileSizeLimit);
    WriteFileText(dir / "over the limit", "");
    fs::resize_file(dir / "over the limit", kFileSizeLimit + 1);
    // The return value is not checked: if no FIFO is made, "fifo" reads as missing and its case
    // fails instead of passing silently.
    mkfifo((dir / "fifo").c_str(), 0644);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");

    using Outcome = FileRead::Outcome;
    // size is the expected bytes.size(). Every refused or missing case expects zero bytes, so a
    // refusal must never return part of the content.
    const struct {
        const char* name;
        Outcome outcome;
        std::string reason;
        std::size_t size;
    } cases[] = {
        {"file", Outcome::kRead, "", 3},
        {"link", Outcome::kRead, "", 3},
        {"at the limit", Outcome::kRead, "", kFileSizeLimit},
        {"over the limit", Outcome::kRefused, "File too large", 0},
        // Opened for reading, a FIFO would wait for a writer and /dev/zero never end.
        {"fifo", Outcome::kRefused, kRefusedNotRegular, 0},
        {"zero", Outcome::kRefused, kRefusedNotRegular, 0},
        {"folder", Outcome::kRefused, "Is a directory", 0},
        {"missing", Outcome::kMissing, "", 0},
        {"missing/below", Outcome::kMissing, "", 0},
    };
    // SCOPED_TRACE tags any failure inside the loop with the case name, because all the cases
    // share the same three expectations.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "missing/below" runs through a folder that does not exist. It must come back as kMissing
        // with no reason, the same as a plain missing file, not as a refusal.
        const FileRead read = ReadRegularFile(dir / c.name);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.reason, c.reason);
        EXPECT_EQ(read.bytes.size(), c.size);
    }
}

// is_symlink does not follow the link, so a regular file at path gives false. The error_code
// overload of read_symlink returns an empty path instead of throwing, so an unreadable link gives
// false for any non-empty target.
bool IsLinkTo(const std::string& path, const std::string& target) {
    std::error_code error;
    return fs::is_symlink(path) && fs::read_symlink(path, error) == target;
}

// Neither "new" nor "new/folder" exists beforehand, so PlaceSymbolicLink has to create the folders
// on the way to the link.
TEST(SafeFiles, LinksArePlacedAndRemovedAsLinks) {
    TempDir dir;
    const std::string link = dir / "new/folder/link";
    // ASSERT rather than EXPECT: the replacement below needs a link already in place.
    ASSERT_TRUE(PlaceSymbolicLink(link, "/usr/bin/korvlink").Written());
    EXPECT_TRUE(IsLinkTo(link, "/usr/bin/korvlink"));
    // The second call lands where a link already exists. The link must be replaced, so
    // read_symlink then gives the new target.
    ASSERT_TRUE(PlaceSymbolicLink(link, "/opt/korvlink").Written());
    EXPECT_TRUE(IsLinkTo(link, "/opt/korvlink"));

    // A link is removed, never what it leads to; other files are left by RemoveSymbolicLink.
    WriteFileText(dir / "target", "kept");
    // Here the link is absolute, unlike the relative links above. Removing it must not touch
    // "target", which the check on the same line group confirms.
    fs::create_symlink(dir / "target", dir / "to target");
    WriteFileText(dir / "plain", "kept");
    // Both calls report Written. For "plain", success means the regular file was left alone, not
    // deleted.
    EXPECT_TRUE(RemoveSymbolicLink(dir / "plain").Written());
    EXPECT_TRUE(RemoveSymbolicLink(dir / "to target").Written());
    EXPECT_TRUE(fs::exists(dir / "plain"));
    // symlink_status looks at the link itself. Plain exists() would follow the link to "target",
    // which still exists, and give true.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "to target")));
    EXPECT_TRUE(fs::exists(dir / "target"));
    EXPECT_TRUE(RemoveFile(dir / "plain").Written());
    EXPECT_FALSE(fs::exists(dir / "plain"));
    // Every folder on this path is missing. RemoveFile must treat that as done, not as a failure.
    EXPECT_TRUE(RemoveFile(dir / "missing/folder/file").Written()) << "nothing there is nothing to do";

    // A folder is neither replaced by a link nor removed.
    fs::create_directory(dir / "folder");
    // failures holds one WriteFailure per path that could not be written. Here there is exactly
    // one: the folder, with the system's reason text.
    EXPECT_EQ(PlaceSymbolicLink(dir / "folder", "x").failures,
              (std::vector<WriteFailure>{{dir / "folder", "Is a directory"}}));
    EXPECT_EQ(RemoveFile(dir / "folder").failures, (std::vector<WriteFailure>{{dir / "folder", "Is a directory"}}));
    // Neither call may have removed or replaced the folder, even though both failed.
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

// Only root can hand files to another user's uid, so the test skips rather than fails when run
// unprivileged.
TEST(SafeFiles, WhatBelongsToAnotherUserIsNeitherReplacedNorRemoved) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant files of another user";
    const passwd* nobody = getpwnam("nobody");
    // getpwnam returns null when there is no "nobody" account. In that case a fixed uid is used
    // instead, so the test still has a second owner.
    const uid_t other = nobody != nullptr ? nobody->pw_uid : 65534;
    TempDir dir;
    WriteFileText(dir / "theirs", "kept");
    // chown follows links, so the two entries are changed with two calls: chown for the file and
    // the folder, and lchown for the link itself.
    chown((dir / "theirs").c_str(), other, other);
    fs::create_symlink("theirs", dir / "their link");
    // lchown changes the owner of the link, not of "theirs", which chown would have reached.
    lchown((dir / "their link").c_str(), other, other);
    fs::create_directory(dir / "their folder");
    chown((dir / "their folder").c_str(), other, other);

    // std::function lets operations with different parameters share one table. Each lambda fixes
    // the extra arguments, such as the link target "x" or the new contents.
    const struct {
        const char* name;
        std::function<WriteResult(const std::string&)> write;
        std::string path;
        std::string reason;
    } cases[] = {
        {"removing their file", [](const std::string& path) { return RemoveFile(path); }, dir / "theirs", kRefusedOtherOwner},
        {"removing their link", [](const std::string& path) { return RemoveSymbolicLink(path); }, dir / "their link", kRefusedOtherLink},
        {"replacing their file by a link", [](const std::string& path) { return PlaceSymbolicLink(path, "x"); },
         dir / "theirs", kRefusedOtherOwner},
        {"a link in their folder", [](const std::string& path) { return PlaceSymbolicLink(path, "x"); },
         dir / "their folder/link", kRefusedOtherFolder},
        {"a folder in their folder",
         [](const std::string& path) { return UpdateFileAtomically(path, [](std::string_view) { return "x"; }); },
         dir / "their folder/sub/file", kRefusedOtherFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each refused write must report exactly one failure, naming the path asked for and the
        // reason.
        EXPECT_EQ(c.write(c.path).failures, (std::vector<WriteFailure>{{c.path, c.reason}}));
    }
    // An empty folder compares equal to the end iterator. This proves that neither the link nor
    // the "sub" folder was created inside their folder.
    EXPECT_EQ(fs::directory_iterator(dir / "their folder"), fs::directory_iterator());
    // After all five refused writes, their link still points at "theirs", and their file still
    // holds its original text.
    EXPECT_TRUE(IsLinkTo(dir / "their link", "theirs"));
    EXPECT_EQ(ReadFileText(dir / "theirs"), "kept");
}

// What korvlink reads decides what it starts and writes: a file is read only when it, and every
// folder and link on the way to it, is the user's or root's. Read as an ordinary user beside a
// second one, and as root, whose own files are all it trusts.
TEST(SafeFiles, ReadsOnlyWhatTheUserOrRootOwns) {
    // MayMakeUsers gates the test because two real accounts are needed: one reads while the other
    // owns what is planted.
    if (!MayMakeUsers()) GTEST_SKIP() << "needs root, to make the two users";
    TestUser me{"reader"};
    TestUser her{"planter"};
    ASSERT_TRUE(me.Made() && her.Made());
    TempDir dir;
    // The folder is made by root. Read and execute for group and others let the two users reach
    // into it at all.
    fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const std::string mine = dir / "mine", hers = dir / "hers";
    fs::create_directories(mine);
    fs::create_directories(hers + "/my folder");
    WriteFileText(mine + "/settings", "mine");
    WriteFileText(mine + "/root's", "root's");
    WriteFileText(mine + "/hers", "hers");
    WriteFileText(hers + "/settings", "hers");
    WriteFileText(hers + "/my file", "mine, in her folder");
    WriteFileText(hers + "/my folder/settings", "mine, below her folder");
    WriteFileText(dir / "root's", "root's");
    // The link's target is the user's own "settings". It is still refused below, because lchown
    // makes the link itself hers.
    fs::create_symlink("settings", mine + "/her link");
    // This link goes up and into her folder. It is refused for the folder on the way, not for the
    // link or the file.
    fs::create_symlink("../hers/settings", mine + "/link to her folder");
    me.Own(mine);
    her.Own(hers);
    // These come after her.Own(hers), so that, whatever that call reaches, these two entries end
    // up owned by the reader.
    me.Own(hers + "/my folder");
    me.Own(hers + "/my file");
    // A root-owned file inside the user's folder: the reader's case expects it to be read.
    chown((mine + "/root's").c_str(), 0, 0);
    chown((mine + "/hers").c_str(), her.Uid(), her.Gid());
    lchown((mine + "/her link").c_str(), her.Uid(), her.Gid());

    using Outcome = FileRead::Outcome;
    // asRoot cases are read by the test process itself, as root. The rest are read as the user
    // "reader".
    const struct {
        const char* name;
        bool asRoot;
        std::string path;
        Outcome outcome;
        std::string reason;
    } cases[] = {
        {"my file in my folder", false, mine + "/settings", Outcome::kRead, ""},
        {"root's file in my folder", false, mine + "/root's", Outcome::kRead, ""},
        {"root's file in root's folder", false, dir / "root's", Outcome::kRead, ""},
        {"missing", false, mine + "/missing", Outcome::kMissing, ""},
        {"her file in my folder", false, mine + "/hers", Outcome::kRefused, kRefusedOtherOwner},
        {"her link to my file", false, mine + "/her link", Outcome::kRefused, kRefusedOtherLink},
        {"my link into her folder", false, mine + "/link to her folder", Outcome::kRefused, kRefusedOtherFolder},
        {"her file in her folder", false, hers + "/settings", Outcome::kRefused, kRefusedOtherFolder},
        // She may swap what her folder holds: what is mine there is hers to replace.
        {"my file in her folder", false, hers + "/my file", Outcome::kRefused, kRefusedOtherFolder},
        {"my folder in her folder", false, hers + "/my folder/settings", Outcome::kRefused, kRefusedOtherFolder},
        // Root with another user's HOME.
        {"root, a user's file", true, mine + "/settings", Outcome::kRefused, kRefusedOtherFolder},
        {"root, its own file", true, dir / "root's", Outcome::kRead, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every file written here has content. So for kRead it also checks that bytes is
        // non-empty, which catches a read that reports success without data.
        const auto matches = [&] {
            const FileRead read = ReadRegularFile(c.path);
            return read.outcome == c.outcome && read.reason == c.reason && (c.outcome != Outcome::kRead || !read.bytes.empty());
        };
        // As root, the read happens in place, so the full expectations give precise messages.
        if (c.asRoot) {
            const FileRead read = ReadRegularFile(c.path);
            EXPECT_EQ(read.outcome, c.outcome);
            EXPECT_EQ(read.reason, c.reason);
        } else {
            // The check runs as "reader", and only its 0 or 1 comes back through Wait(). A
            // mismatch shows as 1 here, without the details of which field differed.
            EXPECT_EQ(WorkAs(me, [&] { return matches() ? 0 : 1; }).Wait(), 0);
        }
    }
}

}  // namespace
