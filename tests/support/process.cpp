/*
 * Starts a test's program with posix_spawnp in a process group of its own, sending its standard
 * output and error to unlinked temporary files that the test can read with pread at any time.
 * Process owns the pid and both descriptors. Wait goes through WaitForGroupLeader, which kills the
 * group at the limit, and then keeps the result so that a later Wait or the destructor neither
 * waits nor kills again. RunProcess is a Process waited for once, with both outputs read after the
 * wait.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "exit_code.h"

namespace {

// An anonymous file for one output: the program writes it, the test reads it at any time. A file
// rather than a pipe, so that a grandchild that keeps the output open cannot hold up the test.
int AnonymousFile() {
    // mkostemp replaces the six X's in place, so the pattern must be a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvlink-output-XXXXXX").string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    // Unlinked at once, the file is reachable only through fd and leaves nothing on disk once
    // every descriptor to it is closed.
    if (fd >= 0) unlink(pattern.c_str());
    return fd;
}

std::string ReadFrom(int fd) {
    std::string text;
    if (fd < 0) return text;
    char chunk[65536];
    // The program's standard output is a dup2 of this same open file, so a plain read would move
    // the offset it writes at; pread reads from its own offset and leaves the shared one alone.
    for (off_t offset = 0;;) {
        const ssize_t got = pread(fd, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR) continue;
        // 0 is the end of what has been written so far, not necessarily the program's end.
        if (got <= 0) return text;
        text.append(chunk, static_cast<std::size_t>(got));
        offset += got;
    }
}

// The program and whatever it started that stayed in its process group.
void KillGroup(pid_t leader) {
    // The negative pid signals the whole group, whose id is the leader's pid because of
    // setpgroup(0) at spawn.
    kill(-leader, SIGKILL);
    kill(leader, SIGKILL);  // in case it left the group
    // Reaping keeps a killed leader from staying a zombie.
    waitpid(leader, nullptr, 0);
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

int WaitForGroupLeader(pid_t leader, std::chrono::milliseconds limit, const std::string& shown) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Short pauses first: most programs a test starts end within milliseconds.
    std::chrono::milliseconds pause(1);
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(leader, &status, WNOHANG);
        if (ended == leader) return ExitCodeOf(status);
        if (ended < 0 && errno != EINTR) {
            ADD_FAILURE() << "lost " << shown << ": " << std::strerror(errno);
            return -1;
        }
        // The deadline is checked only after waitpid, so a child that ends right at the limit is
        // still reported as ended.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8, 16 ms, then stay at 20 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    KillGroup(leader);
    return kStillRunning;
}

Process::Process(Command command) : m_command(std::move(command)) {
    if (m_command.argv.empty()) {
        ADD_FAILURE() << "no program to start";
        return;
    }
    m_output = AnonymousFile();
    // With errorsToOutput, m_errors stays -1, and Errors() then answers empty without reading.
    m_errors = m_command.errorsToOutput ? -1 : AnonymousFile();
    if (m_output < 0 || (!m_command.errorsToOutput && m_errors < 0)) {
        ADD_FAILURE() << "could not start " << Shown() << ": no file for its output: " << std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, m_output, 1);
    posix_spawn_file_actions_adddup2(&actions, m_command.errorsToOutput ? m_output : m_errors, 2);
    if (!m_command.directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, m_command.directory.c_str());
    }
    // A process group of its own, so that a limit reached ends what it started too; and no
    // signal blocked that a test thread happened to block.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // Group 0 makes the child's group id its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);

    // These copies must outlive posix_spawnp, because Pointers hands out their data() as the char*
    // arrays the call reads.
    std::vector<std::string> argv = m_command.argv, environment = m_command.environment;
    const int error = posix_spawnp(&m_pid, argv[0].c_str(), &actions, &attributes, Pointers(argv).data(),
                                   Pointers(environment).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        m_pid = -1;
        ADD_FAILURE() << "could not start " << Shown() << ": " << std::strerror(error);
    }
}

Process::~Process() {
    // After a Wait, m_exitCode is set, even to -1 after a kill, so a program already ended or
    // killed is not killed twice.
    if (m_pid > 0 && !m_exitCode) KillGroup(m_pid);
    if (m_output >= 0) close(m_output);
    if (m_errors >= 0) close(m_errors);
}

int Process::Wait(std::chrono::milliseconds limit) {
    if (m_exitCode) return *m_exitCode;
    if (m_pid <= 0) return -1;
    m_exitCode = WaitForGroupLeader(m_pid, limit, Shown());
    if (*m_exitCode != kStillRunning) return *m_exitCode;
    // -1 takes the place of kStillRunning, so a second Wait answers -1 at once.
    m_exitCode = -1;
    std::string errors = Errors();
    // Only the last 4000 characters are kept, marked with a leading "...".
    if (errors.size() > 4000) errors = "..." + errors.substr(errors.size() - 4000);
    ADD_FAILURE() << Shown() << " was still running after "
                  << std::chrono::duration_cast<std::chrono::duration<double>>(limit).count()
                  << " s: killed with its process group. It had written to standard error:\n"
                  << errors;
    return -1;
}

std::string Process::Output() const { return ReadFrom(m_output); }

std::string Process::Errors() const { return m_command.errorsToOutput ? std::string() : ReadFrom(m_errors); }

std::string Process::Shown() const {
    std::string shown;
    // For example, {"sh", "-c", "exit"} is shown as 'sh' '-c' 'exit'.
    for (const std::string& argument : m_command.argv) shown += (shown.empty() ? "'" : " '") + argument + "'";
    return shown.empty() ? "(no program)" : shown;
}

ProcessResult RunProcess(Command command, std::chrono::milliseconds limit) {
    Process process(std::move(command));
    ProcessResult result;
    result.exitCode = process.Wait(limit);
    result.output = process.Output();
    result.errors = process.Errors();
    return result;
}

std::vector<std::string> Inherited(const std::vector<std::string>& names) {
    std::vector<std::string> environment;
    for (const std::string& name : names) {
        // Unset variables are skipped; a variable set to empty still gives "NAME=".
        if (const char* value = std::getenv(name.c_str())) environment.push_back(name + "=" + value);
    }
    return environment;
}
