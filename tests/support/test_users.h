#pragma once

// Test-only: ordinary users made for one test, and work done as one of them. CI runs as root,
// and root meets nothing of what another user can do to an ordinary one: a test about users
// makes its own (korvlink's user and a second, hostile one) and runs each side as its user.
// Making users needs root; a test that needs them skips itself when MayMakeUsers() is false.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "process.h"

// Whether this process may make users: it runs as root.
bool MayMakeUsers();

// A user of the machine for as long as the object lives (useradd, then userdel), with a group of
// its own and no home folder: the test makes the folders it needs and gives them to the user.
// The name holds the role and this process's id, so that tests running at once never share one.
class TestUser {
public:
    explicit TestUser(const std::string& role);
    ~TestUser();
    TestUser(const TestUser&) = delete;
    TestUser& operator=(const TestUser&) = delete;

    // Whether the user exists; when not, the test has failed saying why.
    bool Made() const { return m_made; }
    const std::string& Name() const { return m_name; }
    uid_t Uid() const { return m_uid; }
    gid_t Gid() const { return m_gid; }
    // Gives `path`, and everything below it when it is a folder, to the user and its group.
    void Own(const std::string& path) const;

private:
    std::string m_name;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_made = false;
};

// `command` run as `user` (setpriv: the user's ids, no other groups, the command's own
// environment), to be started by Process or RunProcess.
Command AsUser(const TestUser& user, Command command);

// A function run as `user` by a child process of the test, which ends with what the function
// returns. The child is forked from the test as it stands, so it sees the test's variables and
// its environment; what it finds out it returns or writes to a pipe, since a failed expectation
// in the child never reaches the test. Like Process, it leads a process group of its own, and a
// wait that reaches its limit kills the group and fails the test.
class WorkAs {
public:
    WorkAs(const TestUser& user, std::function<int()> work);
    // Work still running is killed, and reaped.
    ~WorkAs();
    WorkAs(const WorkAs&) = delete;
    WorkAs& operator=(const WorkAs&) = delete;

    // What the function returned, or 128 + the signal that ended the child; -1 when the child
    // could not start or was still running at `limit` (it is then killed and the test fails).
    int Wait(std::chrono::milliseconds limit = kProcessLimit);

private:
    std::string m_shown;
    pid_t m_pid = -1;
    int m_exitCode = -2;
};
