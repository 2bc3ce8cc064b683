#include "test_users.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

namespace {

// useradd and userdel refuse to work while another holds the user database's lock (tests that
// run at once make users at once): they are asked again for a while.
ProcessResult RunUserTool(const std::vector<std::string>& argv) {
    ProcessResult result;
    for (int attempt = 0; attempt < 50; ++attempt) {
        result = RunProcess(Command{argv, Inherited({"PATH"}), {}, true});
        if (result.exitCode == 0 || result.output.find("lock") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return result;
}

}  // namespace

bool MayMakeUsers() { return geteuid() == 0; }

TestUser::TestUser(const std::string& role) : m_name("kl-" + role + "-" + std::to_string(getpid())) {
    // Without root the test skips itself; nothing to make.
    if (!MayMakeUsers()) return;
    const std::vector<std::string> useradd = {"/usr/sbin/useradd", "--no-create-home", "--home-dir", "/nonexistent",
                                              "--shell", "/usr/sbin/nologin", "--user-group", m_name};
    ProcessResult made = RunUserTool(useradd);
    // A user of that name left by a test that was killed (its process id came round again).
    constexpr int kNameInUse = 9;
    if (made.exitCode == kNameInUse && RunUserTool({"/usr/sbin/userdel", m_name}).exitCode == 0) {
        made = RunUserTool(useradd);
    }
    if (made.exitCode != 0) {
        ADD_FAILURE() << "could not make the user " << m_name << ": " << made.output;
        return;
    }
    const passwd* entry = getpwnam(m_name.c_str());
    if (entry == nullptr) {
        ADD_FAILURE() << "the user " << m_name << " was made but cannot be found";
        return;
    }
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
    m_made = true;
}

TestUser::~TestUser() {
    if (m_made) RunUserTool({"/usr/sbin/userdel", m_name});
}

void TestUser::Own(const std::string& path) const {
    namespace fs = std::filesystem;
    EXPECT_EQ(lchown(path.c_str(), m_uid, m_gid), 0) << path;
    if (!fs::is_directory(fs::symlink_status(path))) return;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        EXPECT_EQ(lchown(entry.path().c_str(), m_uid, m_gid), 0) << entry.path();
    }
}

Command AsUser(const TestUser& user, Command command) {
    std::vector<std::string> argv = {"setpriv", "--reuid=" + std::to_string(user.Uid()),
                                     "--regid=" + std::to_string(user.Gid()), "--clear-groups", "--"};
    argv.insert(argv.end(), command.argv.begin(), command.argv.end());
    command.argv = std::move(argv);
    return command;
}

WorkAs::WorkAs(const TestUser& user, std::function<int()> work) : m_shown("work as " + user.Name()) {
    if (!user.Made()) {
        ADD_FAILURE() << "no user for " << m_shown;
        return;
    }
    m_pid = fork();
    if (m_pid < 0) {
        ADD_FAILURE() << "could not start " << m_shown;
        return;
    }
    if (m_pid > 0) {
        setpgid(m_pid, m_pid);  // at once, so that a kill finds the group even before the child made it
        return;
    }
    // The child: a group of its own, then the user's ids alone, the group's first (only root may
    // change them), and no way back.
    setpgid(0, 0);
    if (setgroups(0, nullptr) != 0 || setgid(user.Gid()) != 0 || setuid(user.Uid()) != 0 || geteuid() != user.Uid()) {
        _exit(126);
    }
    _exit(work());
}

WorkAs::~WorkAs() {
    if (m_pid > 0 && m_exitCode == -2) WaitForGroupLeader(m_pid, std::chrono::milliseconds(0), m_shown);
}

int WorkAs::Wait(std::chrono::milliseconds limit) {
    if (m_exitCode != -2) return m_exitCode;
    if (m_pid <= 0) return -1;
    m_exitCode = WaitForGroupLeader(m_pid, limit, m_shown);
    if (m_exitCode == kStillRunning) {
        m_exitCode = -1;
        ADD_FAILURE() << m_shown << " was still running after "
                      << std::chrono::duration_cast<std::chrono::duration<double>>(limit).count()
                      << " s: killed with its process group";
    }
    return m_exitCode;
}
