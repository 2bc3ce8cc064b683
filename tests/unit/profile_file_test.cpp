// The Linux profile file: where it lives and how writes keep what was there.

#include "platform/posix/services/posix_profile_file.h"
#include "platform/posix/services/posix_safe_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/settings_value.h"
#include "../support/temp_dir.h"
#include "../support/write_blockers.h"
#include "platform/posix/services/posix_system.h"

namespace {

// Counts a directory's entries without recursing. The error_code overloads mean a missing path or
// a non-directory gives 0 instead of throwing.
std::size_t EntriesIn(const std::string& directory) {
    std::size_t count = 0;
    std::error_code notAFolder;
    for (std::filesystem::directory_iterator entry(directory, notAFolder), end; !notAFolder && entry != end;
         entry.increment(notAFolder)) {
        ++count;
    }
    return count;
}

// An absolute XDG_CONFIG_HOME gets "korvlink" appended. A relative value counts the same as an
// unset one, and both fall back to HOME/.config/korvlink.
TEST(ProfileFile, LivesUnderXdgConfigHomeOrHome) {
    TempDir home;
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    EXPECT_EQ(ProfileDirectory(), home / "cfg/korvlink");
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(ProfileDirectory(), home / ".config/korvlink");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProfileDirectory(), home / ".config/korvlink");
}

// The missing folders a and b are made first. A new file gets a [Setup] group and LF line ends.
TEST(ProfileFile, AWriteCreatesTheDirectoriesAndTheFile) {
    TempDir dir;
    const std::string path = dir / "a/b/korvlink.INI";
    ASSERT_TRUE(SetValue(path, "Korvo path", "emu"));
    EXPECT_EQ(ReadFileTextOrMissing(path), "[Setup]\nKorvo path=emu\n");
}

TEST(ProfileFile, EveryOtherByteStays) {
    TempDir dir;
    const std::string path = dir / "korvlink.INI";
    // CRLF line ends, blank lines, padding around '=', and a group and key spelt in other cases
    // ("[setup]", "korvo PATH").
    const std::string before = "; mine\r\n\r\n[Other]\r\nx = 1 \r\n\r\n[setup]\r\n  korvo PATH  =  old  \r\n\r\n[Last]\r\ny=2";
    WriteFileText(path, before);
    ASSERT_TRUE(SetValue(path, "Korvo path", "new"));
    ASSERT_TRUE(SetValue(path, "Viewer path", "view"));
    // The group and key match regardless of case, and their spelling and the blanks before '='
    // stay. Only the value is replaced. The new key goes after the group's last line and before
    // its blank line, with the file's CRLF. [Last] gets no final line break.
    EXPECT_EQ(ReadFileTextOrMissing(path),
              "; mine\r\n\r\n[Other]\r\nx = 1 \r\n\r\n[setup]\r\n  korvo PATH  =new\r\nViewer path=view\r\n\r\n[Last]\r\ny=2");
    // One entry, the profile itself, so each of the two writes left no temporary in the folder.
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left behind";
}

// Only names shaped ".korvlink.INI.<number>.<number>.tmp" count as stale. A non-numeric part, a
// missing part, an extra suffix, a missing leading dot or another file's name leaves the file
// alone.
TEST(ProfileFile, TemporariesLeftByAKilledWriterAreRemovedByTheNextWrite) {
    TempDir dir;
    const std::string path = dir / "korvlink.INI";
    const struct {
        const char* name;
        bool stale;
    } files[] = {
        {".korvlink.INI.4242.0.tmp", true},
        {".korvlink.INI.1.17.tmp", true},
        {".korvlink.INI.bak", false},
        {".korvlink.INI.x.0.tmp", false},
        {".korvlink.INI.1.tmp", false},
        {".korvlink.INI.1.0.tmp.old", false},
        {"korvlink.INI.1.0.tmp", false},
        {".other.INI.1.0.tmp", false},
    };
    // Every planted file holds "x" and the profile does not exist yet, so the write below also
    // creates it.
    for (const auto& file : files) WriteFileText(dir / file.name, "x");
    ASSERT_TRUE(SetValue(path, "Korvo path", "emu"));
    for (const auto& file : files) {
        EXPECT_EQ(std::filesystem::exists(dir / file.name), !file.stale) << file.name;
    }
    EXPECT_EQ(ReadFileTextOrMissing(path), "[Setup]\nKorvo path=emu\n");
}

TEST(ProfileFile, PermissionsAreKept) {
    TempDir dir;
    const std::string path = dir / "korvlink.INI";
    WriteFileText(path, "[Setup]\n");
    chmod(path.c_str(), 0640);
    ASSERT_TRUE(SetValue(path, "Korvo path", "emu"));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits, so the check fails
    // if the written file came out with any mode but 0640.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(ProfileFile, ASymbolicLinkStaysALinkAndItsTargetIsWritten) {
    TempDir dir;
    std::filesystem::create_directory(dir / "real");
    const std::string target = dir / "real/settings.ini";
    const std::string link = dir / "korvlink.INI";
    WriteFileText(target, "[Setup]\nKorvo path=old\n");
    // A relative link target resolves against the link's own folder, here dir/real/settings.ini.
    std::filesystem::create_symlink("real/settings.ini", link);
    ASSERT_TRUE(SetValue(link, "Korvo path", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileTextOrMissing(target), "[Setup]\nKorvo path=new\n");

    // A dangling link gets its target created.
    const std::string dangling = dir / "dangling.INI";
    std::filesystem::create_symlink("real/new.ini", dangling);
    // The file is written through the dangling link, so real/new.ini is created and the link
    // itself stays a link.
    ASSERT_TRUE(SetValue(dangling, "Korvo path", "x"));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadFileTextOrMissing(dir / "real/new.ini"), "[Setup]\nKorvo path=x\n");
}

// What stops a write, and what the user is told of it: the file's path and the system's reason.
// The old file stays whole and no temporary is left behind.
struct BlockedWrite {
    const char* name;
    // Makes writes to the file fail; what it returns undoes that when it goes.
    std::function<std::shared_ptr<void>(const std::string& folder, const std::string& file)> block;
    // The exact reason expected in the single WriteFailure for the profile path.
    std::string reason;
};

// Each case gets a fresh config home and its block, then one write of "Korvo path" through
// PosixSystem. The write must report exactly one failure, for the profile, and leave both its text
// and the folder's entry count unchanged.
void CheckBlockedWrites(const std::vector<BlockedWrite>& cases) {
    for (const BlockedWrite& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        // PosixSystem finds the profile through XDG_CONFIG_HOME, so the variable is set before the
        // system is made.
        setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
        const std::string folder = home / "korvlink", file = folder + "/korvlink.INI";
        std::filesystem::create_directory(folder);
        // blocked is declared after home, so it is destroyed first and any undo runs before
        // TempDir removes the folder. A read-only folder could not be emptied otherwise.
        const std::shared_ptr<void> blocked = c.block(folder, file);
        ASSERT_TRUE(blocked) << "could not block the write";
        const std::string before = ReadFileTextOrMissing(file);
        const std::size_t entries = EntriesIn(folder);

        const char* argv[] = {"korvlink"};
        PosixSystem system(1, argv);
        const WriteResult result = system.WriteProfileText("korvlink.INI", "Setup", "Korvo path", "new");
        EXPECT_EQ(result.failures, (std::vector<WriteFailure>{{file, c.reason}}));
        EXPECT_EQ(ReadFileTextOrMissing(file), before);
        EXPECT_EQ(EntriesIn(folder), entries);
    }
}

// An old file, "[Setup]\nKorvo path=old\n", in `folder`.
void OldFile(const std::string& file) { WriteFileText(file, "[Setup]\nKorvo path=old\n"); }

TEST(ProfileFile, AWriteThatFailsNamesTheFileAndWhyAndKeepsTheOldOne) {
    // Wraps an action in a shared_ptr whose deleter runs it. The int only gives the pointer a
    // non-null value, so ASSERT_TRUE(blocked) passes.
    const auto undo = [](std::function<void()> action) {
        return std::shared_ptr<void>(new int(0), [=](void* unused) {
            action();
            delete static_cast<int*>(unused);
        });
    };
    CheckBlockedWrites({
        {"a read-only file (korvlink leaves it alone, even as root)",
         [&](const std::string&, const std::string& file) {
             OldFile(file);
             // The same "Permission denied" is expected when the test runs as root, whose opens
             // are not stopped by a 0444 mode.
             chmod(file.c_str(), 0444);
             return std::make_shared<int>();
         },
         "Permission denied"},
        {"a read-only folder",
         [&](const std::string& folder, const std::string& file) {
             OldFile(file);
             // A 0555 folder stops a temporary from being made beside the file. The undo restores
             // 0755, so the folder can be removed.
             chmod(folder.c_str(), 0555);
             return undo([=] { chmod(folder.c_str(), 0755); });
         },
         "Permission denied"},
        {"a folder in the file's place",
         [](const std::string&, const std::string& file) {
             std::filesystem::create_directory(file);
             return std::make_shared<int>();
         },
         "Is a directory"},
        {"a file in the folder's place",
         [](const std::string& folder, const std::string&) {
             std::filesystem::remove(folder);
             // The korvlink folder becomes a regular file, so the profile path's parent is not a
             // directory.
             WriteFileText(folder, "x");
             return std::make_shared<int>();
         },
         "Not a directory"},
    });
}

// Someone else: the owner of what another user planted.
uid_t OtherUser() {
    const passwd* nobody = getpwnam("nobody");
    // Falls back to a fixed uid when the user database has no "nobody" entry.
    return nobody != nullptr ? nobody->pw_uid : 65534;
}

// What was planted where korvlink keeps its settings is neither written through nor waited for:
// the write is refused with the reason, the planted thing is left as it was.
TEST(ProfileFile, HostileFilesAreNeitherWrittenNorWaitedFor) {
    const auto kept = [] { return std::make_shared<int>(); };
    std::vector<BlockedWrite> cases = {
        {"a FIFO in the file's place (reading it would wait for a writer forever)",
         [&](const std::string&, const std::string& file) {
             mkfifo(file.c_str(), 0644);
             return kept();
         },
         kRefusedNotRegular},
        {"a file above the size limit (the write would cut it)",
         [&](const std::string&, const std::string& file) {
             OldFile(file);
             // truncate extends the file with zero bytes to one byte past kFileSizeLimit.
             truncate(file.c_str(), kFileSizeLimit + 1);
             return kept();
         },
         "File too large"},
    };
    // Only root can plant what another user plants, or make a device node. The cases run after
    // this block, so what they use lives as long as they do.
    const uid_t other = OtherUser();
    if (geteuid() == 0) {
        cases.push_back({"a link to a device (the write would replace the device node with a file)",
                         [&](const std::string& folder, const std::string& file) {
                             // A character device node is made beside the korvlink folder, and the
                             // profile path becomes a link to it.
                             mknod((folder + "/../null2").c_str(), S_IFCHR | 0666, makedev(1, 3));
                             symlink("../null2", file.c_str());
                             return kept();
                         },
                         kRefusedNotRegular});
        cases.push_back({"another user's link to a file of the user's elsewhere (root's /etc/passwd)",
                         [&](const std::string& folder, const std::string& file) {
                             WriteFileText(folder + "/../passwd", "root:x:0:0:root:/root:/bin/sh\n");
                             symlink("../passwd", file.c_str());
                             // lchown changes the owner of the link itself, not of its target, so
                             // only the link belongs to the other user.
                             lchown(file.c_str(), other, other);
                             return kept();
                         },
                         kRefusedOtherLink});
        cases.push_back({"a file of another user",
                         [&](const std::string&, const std::string& file) {
                             OldFile(file);
                             chown(file.c_str(), other, other);
                             return kept();
                         },
                         kRefusedOtherOwner});
        cases.push_back({"a folder of another user",
                         [&](const std::string& folder, const std::string&) {
                             // Only the folder changes owner; it holds no old file, so the read
                             // before the write finds it missing.
                             chown(folder.c_str(), other, other);
                             return kept();
                         },
                         kRefusedOtherFolder});
    }
    CheckBlockedWrites(cases);
}

// Both keys come from one read of the file: a writer in between cannot hand launcher mode one old
// and one new command.
TEST(ProfileFile, BothKeysComeFromOneReadOfTheFile) {
    TempDir home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    std::filesystem::create_directory(home / "korvlink");
    const std::string file = home / "korvlink/korvlink.INI";
    WriteFileText(file, "[Setup]\nKorvo path=old emu\nViewer path=old viewer\n");
    const char* argv[] = {"korvlink"};
    PosixSystem system(1, argv);
    // This first read takes in the whole file. The rewrite that follows does not reach the next
    // read, which still gives the old viewer.
    EXPECT_EQ(system.ReadProfileText("korvlink.INI", "Setup", "Korvo path", ""), "old emu");
    WriteFileText(file, "[Setup]\nKorvo path=new emu\nViewer path=new viewer\n");
    EXPECT_EQ(system.ReadProfileText("korvlink.INI", "Setup", "Viewer path", ""), "old viewer");
    // A write works on the file as it is, and what is read after it is read anew.
    ASSERT_TRUE(system.WriteProfileText("korvlink.INI", "Setup", "Korvo path", "written").Written());
    EXPECT_EQ(ReadFileTextOrMissing(file), "[Setup]\nKorvo path=written\nViewer path=new viewer\n");
    EXPECT_EQ(system.ReadProfileText("korvlink.INI", "Setup", "Viewer path", ""), "new viewer");
}

// A file that is there but not read is told apart from a missing one, with its reason, and a
// value of the user's from a default; either way every key reads as its default.
TEST(ProfileFile, AReadSaysWhatItFoundOfTheFileAndOfEachKey) {
    using Outcome = ProfileRead::Outcome;
    using Source = ProfileValue::Source;
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> make;
        Outcome outcome;
        std::string reason;
        Source emulator;
    };
    // The reason is empty unless the file was refused. Every failing case gives the key its
    // default.
    const Case cases[] = {
        {"no file", [](const std::string&) {}, Outcome::kMissing, "", Source::kDefault},
        {"a file with the key", [](const std::string& file) { WriteFileText(file, "[Setup]\nKorvo path=emu\n"); },
         Outcome::kRead, "", Source::kUserFile},
        {"a file without it", [](const std::string& file) { WriteFileText(file, "[Other]\nKorvo path=emu\n"); },
         Outcome::kRead, "", Source::kDefault},
        {"a folder in its place", [](const std::string& file) { mkdir(file.c_str(), 0755); }, Outcome::kRefused,
         "Is a directory", Source::kDefault},
        {"a FIFO in its place", [](const std::string& file) { mkfifo(file.c_str(), 0644); }, Outcome::kRefused,
         kRefusedNotRegular, Source::kDefault},
        {"a file above the size limit",
         [](const std::string& file) {
             WriteFileText(file, "[Setup]\nKorvo path=emu\n");
             truncate(file.c_str(), kFileSizeLimit + 1);
         },
         Outcome::kRefused, "File too large", Source::kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
        std::filesystem::create_directory(home / "korvlink");
        const std::string file = home / "korvlink/korvlink.INI";
        c.make(file);
        const char* argv[] = {"korvlink"};
        PosixSystem system(1, argv);
        // The default "def " comes back as "def", with its trailing blank dropped, as the expected
        // text below shows.
        const ProfileValue emulator = system.ReadProfileKey("korvlink.INI", "Setup", "Korvo path", "def ");
        EXPECT_EQ(emulator.source, c.emulator);
        EXPECT_EQ(emulator.text, c.emulator == Source::kUserFile ? "emu" : "def");
        // Exactly one record, for the profile path, tells whether the file was read, missing or
        // refused, and why.
        const std::vector<ProfileRead> reads = system.ProfileFileReads("korvlink.INI");
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].path, file);
        EXPECT_EQ(reads[0].outcome, c.outcome);
        EXPECT_EQ(reads[0].reason, c.reason);
    }
}

// CI runs as root, whom a read-only mode does not stop: these stop root too.
TEST(ProfileFile, WhatStopsRootStopsTheWriteToo) {
    if (!PrivateMounts()) GTEST_SKIP() << "needs root, to mount and to make a file immutable";
    CheckBlockedWrites({
        {"an immutable file (chattr +i)",
         [](const std::string&, const std::string& file) -> std::shared_ptr<void> {
             OldFile(file);
             // A null result makes CheckBlockedWrites fail the case with "could not block the
             // write", instead of testing an unblocked write.
             auto immutable = std::make_shared<ImmutableFile>(file);
             return immutable->Set() ? immutable : nullptr;
         },
         "Operation not permitted"},
        {"a read-only mount of the folder",
         [](const std::string& folder, const std::string& file) -> std::shared_ptr<void> {
             OldFile(file);
             auto mounted = std::make_shared<TestMount>(TestMount::ReadOnly(folder));
             return mounted->Mounted() ? mounted : nullptr;
         },
         "Read-only file system"},
        {"a full disk",
         [](const std::string& folder, const std::string& file) -> std::shared_ptr<void> {
             // The small file system is mounted over the folder before the old file is written, so
             // that file lives on it. FillUp then takes the space left, which is what the write
             // needs.
             auto mounted = std::make_shared<TestMount>(TestMount::SmallDisk(folder, 64 * 1024));
             if (!mounted->Mounted()) return nullptr;
             OldFile(file);
             return FillUp(folder) ? mounted : nullptr;
         },
         "No space left on device"},
    });
}

TEST(ProfileFile, AnUnchangedValueWritesNothing) {
    TempDir dir;
    const std::string path = dir / "korvlink.INI";
    WriteFileText(path, "[Setup]\nKorvo path=same\n");
    const auto before = std::filesystem::last_write_time(path);
    struct stat oldStatus {};
    stat(path.c_str(), &oldStatus);
    ASSERT_TRUE(SetValue(path, "Korvo path", "same"));
    struct stat newStatus {};
    stat(path.c_str(), &newStatus);
    // The same inode and modification time show the file was neither replaced nor rewritten.
    EXPECT_EQ(oldStatus.st_ino, newStatus.st_ino);
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST(ProfileFile, PosixSystemReadsAndWritesTheNamedProfile) {
    TempDir home;
    setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
    const char* argv[] = {"korvlink"};
    PosixSystem system(1, argv);
    // No file exists yet, so the default is returned without its trailing blanks.
    EXPECT_EQ(system.ReadProfileText("korvlink.INI", "Setup", "Korvo path", "def  "), "def");
    EXPECT_TRUE(system.WriteProfileText("korvlink.INI", "Setup", "Korvo path", "emu -a").Written());
    EXPECT_EQ(system.ReadProfileText("korvlink.INI", "Setup", "Korvo path", ""), "emu -a");
    EXPECT_EQ(ReadFileTextOrMissing(home / "korvlink/korvlink.INI"), "[Setup]\nKorvo path=emu -a\n");
    // A key holding '=' is refused, and Written() is false.
    EXPECT_FALSE(system.WriteProfileText("korvlink.INI", "Setup", "bad=key", "v").Written());
}

}  // namespace
