// How long a save waits for another save of the same file.

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "../support/temp_dir.h"
#include "platform/posix/services/posix_safe_files.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const std::string& path) {
    const FileRead file = ReadRegularFile(path);
    return file.outcome == FileRead::Outcome::kRead ? file.bytes : "<not read>";
}

WriteResult Save(const std::string& path, const std::string& bytes) {
    return UpdateFileAtomically(path, [&](std::string_view) { return bytes; });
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
