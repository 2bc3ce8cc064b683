#pragma once

// A program a test starts: an exact argv, environment and working directory, standard input from
// /dev/null, standard output and error kept, and a wait with a limit. The program leads a process
// group of its own; when it is still running at the limit, the whole group is killed and the
// test fails saying which program hung. A hung program then fails its test in seconds instead of
// holding the whole run until ctest's own limit.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct Command {
    // argv[0] without a '/' is looked up on this process's PATH.
    std::vector<std::string> argv;
    // The program's whole environment, "NAME=value" each.
    std::vector<std::string> environment;
    // Its working directory; empty: the test's own.
    std::string directory = {};
    // Standard error into standard output, interleaved as written.
    bool errorsToOutput = false;
};

// Far above what any program the tests start needs, on a busy machine under the sanitizers. The
// test's TIMEOUT stays the outer guard.
inline constexpr std::chrono::seconds kProcessLimit{20};

class Process {
public:
    // Starts the program; a program that cannot start fails the test.
    explicit Process(Command command);
    // A program still running is killed with its process group, and reaped.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Waits up to `limit` for the program to end: its exit code, or 128 + the signal that ended
    // it. -1 when it could not start, or when it was still running at the limit (its process
    // group is then killed and the test fails). Once it has ended, the same result at once.
    int Wait(std::chrono::milliseconds limit = kProcessLimit);
    // What it has written so far.
    std::string Output() const;
    std::string Errors() const;

private:
    std::string Shown() const;

    Command m_command;
    int m_output = -1, m_errors = -1;
    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
};

struct ProcessResult {
    int exitCode = -1;
    std::string output, errors;
};

// Starts the program and waits for its end, as Process::Wait does.
ProcessResult RunProcess(Command command, std::chrono::milliseconds limit = kProcessLimit);

// Waits up to `limit` for the child `leader`, which leads a process group of its own, to end:
// its exit code, or 128 + the signal that ended it. At the limit the group is killed, the child
// reaped, and the answer is kStillRunning; the caller says what hung. -1 when the child was lost
// (the test has then failed, naming `shown`).
inline constexpr int kStillRunning = -3;
int WaitForGroupLeader(pid_t leader, std::chrono::milliseconds limit, const std::string& shown);

// "NAME=value" of each variable of this process's environment that is set.
std::vector<std::string> Inherited(const std::vector<std::string>& names);
