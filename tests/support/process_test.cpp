// The guard every test that starts a program relies on: a program that hangs fails the test at
// the limit, and nothing it started in its process group outlives it.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "file_text.h"
#include "process.h"
#include "temp_dir.h"

namespace {

TEST(Process, AProgramStillRunningAtTheLimitFailsTheTestAndItsGroupIsKilled) {
    // Orphans come to this process, which can then tell how the shell's child ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TempDir dir;
    // The shell starts a child that would keep running, then waits for it.
    const std::string script = "sleep 300 & echo $! >'" + (dir / "child") + "'; echo waiting >&2; wait";
    EXPECT_NONFATAL_FAILURE(
        {
            Process hung({{"sh", "-c", script}, {"PATH=/usr/bin:/bin"}});
            EXPECT_EQ(hung.Wait(std::chrono::milliseconds(500)), -1);
            EXPECT_EQ(hung.Wait(), -1) << "a second wait gives the same result at once";
        },
        "still running after 0.5 s: killed with its process group. It had written to standard error:\nwaiting");
    const pid_t child = std::atoi(ReadFileText(dir / "child").c_str());
    ASSERT_GT(child, 0);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 500 && ended == 0; ++i) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_EQ(ended, child) << "the shell's child outlived it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(Process, GivesTheExitCodeOrTheSignalAndKeepsTheOutputsApartOrTogether) {
    struct Case {
        std::vector<std::string> argv;
        bool together;
        int exitCode;
        std::string output, errors;
    };
    const Case cases[] = {
        {{"sh", "-c", "echo out; echo err >&2; exit 3"}, false, 3, "out\n", "err\n"},
        {{"sh", "-c", "echo out; echo err >&2; echo out2"}, true, 0, "out\nerr\nout2\n", ""},
        {{"sh", "-c", "kill -TERM $$"}, false, 128 + SIGTERM, "", ""},
        // Standard input is empty, never the test's own.
        {{"sh", "-c", "cat; pwd"}, false, 0, "/\n", ""},
        {{"env"}, false, 0, "ONLY=this\nPATH=/usr/bin:/bin\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.back());
        Command command{c.argv, {"ONLY=this", "PATH=/usr/bin:/bin"}, "/"};
        command.errorsToOutput = c.together;
        const ProcessResult run = RunProcess(command);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors, c.errors);
    }
}

TEST(Process, AProgramThatCannotStartFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(RunProcess({{"korvlink-no-such-program"}, {}}).exitCode, -1),
                            "could not start 'korvlink-no-such-program': No such file or directory");
}

}  // namespace
