// What a file korvlink saves keeps of the file it replaces (mode, access list, extended
// attributes), and how long a save waits for another save of the same file.

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/process.h"
#include "../support/temp_dir.h"
#include "platform/posix/services/posix_safe_files.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const std::string& path) {
    const FileRead file = ReadRegularFile(path);
    return file.outcome == FileRead::Outcome::kRead ? file.bytes : "<not read>";
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

WriteResult Save(const std::string& path, const std::string& bytes) {
    return UpdateFileAtomically(path, [&](std::string_view) { return bytes; });
}

// The access list as getfacl shows it, without the header (which names the file); "" without
// the tool.
std::string AccessList(const std::string& path) {
    const ProcessResult shown = RunProcess(Command{{"getfacl", "--omit-header", "--numeric", path}, Inherited({"PATH"})});
    return shown.exitCode == 0 ? shown.output : "";
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
    return length >= 0 ? std::string(value, static_cast<std::size_t>(length)) : "<none>";
}

// A file with an access list giving one more user (not the owner's group) read and write, and
// two attributes of the user's, as careful editors keep them. The group's bits that `ls` shows
// are the list's mask then: a copy that dropped the list would give the owning group write.
TEST(ReplacedFile, KeepsItsAccessListAndAttributes) {
    TempDir dir;
    const std::string path = dir / "registry.reg";
    WriteFile(path, "old");
    chmod(path.c_str(), 0640);
    const bool attributes = setxattr(path.c_str(), "user.origin", "https://example.org/", 20, 0) == 0 &&
                            setxattr(path.c_str(), "user.tag", "", 0, 0) == 0;
    const bool accessList =
        RunProcess(Command{{"setfacl", "-m", "u:12345:rw-", path}, Inherited({"PATH"})}).exitCode == 0;
    if (!attributes && !accessList) {
        GTEST_SKIP() << "the file system of " << dir.Path() << " keeps neither access lists nor user attributes"
                     << " (or setfacl is missing)";
    }
    const std::string list = AccessList(path);
    if (accessList) {
        ASSERT_NE(list.find("user:12345:rw-"), std::string::npos) << list;
    }
    const mode_t mode = ModeOf(path);

    ASSERT_TRUE(Save(path, "new").Written());
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(ModeOf(path), mode);
    if (accessList) {
        EXPECT_EQ(AccessList(path), list);
    }
    if (attributes) {
        EXPECT_EQ(Attribute(path, "user.origin"), "https://example.org/");
        EXPECT_EQ(Attribute(path, "user.tag"), "");
    }
}

// A save that cannot have the file's lock within seconds fails, saying why, instead of waiting
// for as long as the other holds it; the file stays as it was, and the other save goes through.
TEST(ReplacedFile, ASaveThatWaitsTooLongForTheLockFails) {
    TempDir dir;
    const std::string path = dir / "korvlink.INI";
    WriteFile(path, "[Setup]\r\n");
    int editing[2], finish[2];
    ASSERT_EQ(pipe(editing), 0);
    ASSERT_EQ(pipe(finish), 0);
    // Another korvlink, stopped in the middle of its save (as a stopped process would be).
    const pid_t other = fork();
    if (other == 0) {
        const bool saved = UpdateFileAtomically(path, [&](std::string_view) {
                               (void)!write(editing[1], "e", 1);
                               char byte;
                               (void)!read(finish[0], &byte, 1);
                               return std::string("[Setup]\r\nViewer path=other\r\n");
                           }).Written();
        _exit(saved ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(editing[0], &byte, 1), 1);

    EXPECT_EQ(Save(path, "[Setup]\r\nViewer path=mine\r\n").failures,
              (std::vector<WriteFailure>{{path, kRefusedLockBusy}}));
    EXPECT_EQ(Read(path), "[Setup]\r\n");

    (void)!write(finish[1], "f", 1);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(path), "[Setup]\r\nViewer path=other\r\n");
    EXPECT_TRUE(Save(path, "[Setup]\r\nViewer path=mine\r\n").Written());
}

}  // namespace
