// Finding programs on PATH as posix_spawnp finds them, and the viewers setup mode offers on Linux.

#include "platform/posix/rules/posix_program_search.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/posix/services/posix_system.h"
#include "../support/temp_dir.h"

namespace {

// Each row gives the paths ProgramCandidates yields, in order, for a name and a PATH value, where
// a null PATH means the variable is unset. An empty entry, whether leading, between two colons or
// trailing, stands for the current folder and yields the bare name. Repeats are kept, so
// "/usr/bin::/bin:" gives four candidates with "view" twice. A name containing a slash is returned
// alone, and an empty name yields nothing.
TEST(ProgramCandidates, FollowPathAsPosixSpawnpDoes) {
    struct Row {
        const char* name;
        const char* program;
        const char* path;
        std::vector<std::string> candidates;
    };
    const Row rows[] = {
        {"each folder in order", "gedit", "/usr/local/bin:/usr/bin", {"/usr/local/bin/gedit", "/usr/bin/gedit"}},
        {"a name with a slash is that path", "./tools/view", "/usr/bin", {"./tools/view"}},
        {"an absolute path", "/opt/korvo/korvo", "/usr/bin", {"/opt/korvo/korvo"}},
        {"an empty entry is the current folder", "view", "/usr/bin::/bin:", {"/usr/bin/view", "view", "/bin/view", "view"}},
        {"an empty PATH is the current folder", "view", "", {"view"}},
        {"no PATH: the C library's default", "view", nullptr, {"/bin/view", "/usr/bin/view"}},
        {"no name, nothing to find", "", "/usr/bin", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ProgramCandidates(row.program, row.path), row.candidates);
    }
}

// Offered overwrites PATH in the whole test process, so SetUp keeps the value PATH had and
// TearDown puts it back. Without this, later tests would search the temporary folders.
class OfferedDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* path = std::getenv("PATH")) m_path = path;
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    // Creates the folder if needed and ignores a failure when it already exists. It then writes a
    // one-line script and gives it `mode`, so 0644 leaves a file that is present but not
    // executable.
    void Program(const std::string& folder, const std::string& name, mode_t mode) const {
        mkdir((dir / folder).c_str(), 0755);
        const std::string path = dir / (folder + "/" + name);
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), mode);
    }
    // The defaults handed in name Windows programs. The tests expect the viewer presets and
    // command to come only from what is found on PATH, and the emulator command to come back
    // empty.
    SetupDefaults Offered(const std::string& path) const {
        setenv("PATH", path.c_str(), 1);
        PosixSystem system(std::vector<std::string>{"korvlink"});
        return system.OfferedSetupDefaults({"x:\\korvo.exe", "Wordpad.exe", {"Wordpad.exe", "Notepad.exe"}});
    }

    TempDir dir;
    std::string m_path;
};

// The presets come in the order of the given list, not the order of PATH. "ghex" lies in the first
// PATH folder, yet "mousepad" comes first, and the viewer command is the first preset found.
TEST_F(OfferedDefaults, AreTheViewersFoundOnPathInTheListsOrder) {
    Program("a", "ghex", 0755);
    Program("b", "mousepad", 0755);
    Program("b", "kate", 0644);  // not executable: not a program
    mkdir((dir / "b/gedit").c_str(), 0755);  // a folder of that name is no program either
    // `/` binds tighter than `+`, so this is "<dir>/a:<dir>/b".
    const SetupDefaults offered = Offered(dir / "a" + ":" + dir / "b");
    EXPECT_EQ(offered.viewerPresets, (std::vector<std::string>{"mousepad", "ghex"}));
    EXPECT_EQ(offered.viewerCommand, "mousepad");
    EXPECT_EQ(offered.emulatorCommand, "");
}

// After chdir, a relative or empty PATH entry would reach the gedit written into folder "a". An
// empty result therefore shows that such entries are not searched, while the non-existent absolute
// folder "empty" shows the ordinary miss. The working directory is not restored afterwards.
TEST_F(OfferedDefaults, AreEmptyWhenNoViewerIsFound) {
    Program("a", "gedit", 0755);
    // The current folder (an empty entry, or a relative one) is no place a viewer is installed:
    // a double-click starts korvlink in another folder.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    // The four PATHs: empty, an absolute folder that does not exist, the relative "a", and ":"
    // (two empty entries).
    for (const std::string& path : {std::string(), dir / "empty", std::string("a"), std::string(":")}) {
        SCOPED_TRACE(path);
        const SetupDefaults offered = Offered(path);
        EXPECT_TRUE(offered.viewerPresets.empty());
        EXPECT_EQ(offered.viewerCommand, "");
        EXPECT_EQ(offered.emulatorCommand, "");
    }
}

}  // namespace
