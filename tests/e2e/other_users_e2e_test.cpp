// korvlink as an ordinary user beside a second, hostile one, on one machine: her home is the
// usual kind (every folder 0755, as useradd and the usual umask leave them), so the other user
// may list her folders, open them for reading, and try every file in them. Nothing the other does
// there may hold up a save of korvlink's user or read what korvlink's user keeps private. Also
// here: the desktop's tools, which korvlink waits for, never hold it up for good.
//
// The users are made by the test (as root; without root those tests skip); the registration is
// made by the code Install runs, as the user, and undone by the real binary, as the user.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "../support/process.h"
#include "../support/system_at.h"
#include "../support/temp_dir.h"
#include "../support/test_users.h"
#include "config/shell_registration.h"
#include "platform/posix/desktop/posix_desktop_entry.h"
#include "platform/posix/services/posix_safe_files.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Install as the code behind the setup dialog's button does it, for the korvlink under test.
int Install() {
    return SystemAt(KORVLINK_BINARY).WriteShellOpenCommand(kUnknownOpenCommandKey, ShellOpenCommand(KORVLINK_BINARY))
                   .Written()
               ? 0
               : 1;
}

// A home in a temporary tree, named by HOME alone, with the folders korvlink writes in made
// beforehand; the registration code of this process (and of its children) uses it.
class HomeTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The usual umask, so that her folders are the usual 0755 ones.
        umask(022);
        fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        for (const std::string& folder : Folders()) fs::create_directories(folder);
        setenv("HOME", home.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) unsetenv(name);
        // No system folder: the type of resource forks is not the system's (Install adds it to
        // her MIME database), nor is korvlink installed there, whatever this machine has.
        setenv("XDG_DATA_DIRS", DataDirs().c_str(), 1);
    }

    // The folders in which korvlink writes, links or removes files.
    Strings Folders() const {
        return {home + "/.config/korvlink", home + "/.local/share/applications", home + "/.local/share/mime/packages"};
    }

    Command Korvlink(const Strings& arguments, const Strings& extraEnvironment = {}) const {
        // The extra variables first: of two of one name, the first is the one read.
        Command command{{KORVLINK_BINARY}, extraEnvironment};
        command.argv.insert(command.argv.end(), arguments.begin(), arguments.end());
        for (const std::string& variable : {"XDG_DATA_DIRS=" + DataDirs(), std::string("PATH=/usr/bin:/bin")}) {
            command.environment.push_back(variable);
        }
        command.environment.push_back("HOME=" + home);
        command.errorsToOutput = true;
        return command;
    }

    std::string DataDirs() const { return root / "share"; }

    TempDir root;
    const std::string home = root / "home";
};

class OtherUsers : public HomeTree {
protected:
    void SetUp() override {
        if (!MayMakeUsers()) GTEST_SKIP() << "needs root, to make the two users";
        HomeTree::SetUp();
        ASSERT_TRUE(her.Made() && other.Made());
        her.Own(home);
    }

    TestUser her{"user"};
    TestUser other{"other"};
};

// Anyone who may read a folder may lock it (flock). A lock of the other user's on every folder
// korvlink writes in, taken before and held throughout, keeps neither OK in the setup dialog
// nor --unregister waiting.
TEST_F(OtherUsers, HerLockedFoldersHoldUpNoSave) {
    ASSERT_EQ(WorkAs(her, Install).Wait(), 0);

    int held[2];
    ASSERT_EQ(pipe(held), 0);
    const Strings folders = {home + "/.config", home + "/.config/korvlink", home + "/.local/share/applications",
                             home + "/.local/share/mime/packages"};
    WorkAs locker(other, [&] {
        for (const std::string& folder : folders) {
            const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) return 1;
        }
        (void)!write(held[1], "h", 1);
        for (;;) pause();
    });
    close(held[1]);
    char byte = 0;
    ASSERT_EQ(read(held[0], &byte, 1), 1) << "the other user could not lock her folders";
    close(held[0]);

    // What OK does with a changed command.
    WorkAs save(her, [] {
        return PosixSystem(0, nullptr).WriteProfileText("korvlink.INI", "Setup", "Viewer path", "viewer").Written() ? 0 : 1;
    });
    EXPECT_EQ(save.Wait(), 0);
    const ProcessResult undone = RunProcess(AsUser(her, Korvlink({"--unregister"})));
    EXPECT_EQ(undone.exitCode, 0) << undone.output;
    EXPECT_FALSE(fs::exists(home + "/.local/share/applications/" + kDesktopEntryName));
}

// A private file (0600) stays private while it is saved: the other user, trying every name in
// the folder over and over while it is saved again and again, reads none of its bytes.
TEST_F(OtherUsers, HerPrivateFileCannotBeReadWhileItIsSaved) {
    constexpr int kSaves = 300;
    const std::string folder = home + "/.config/korvlink";
    const std::string path = folder + "/registry.reg";
    // Large enough that writing it takes a while.
    const std::string secret = "REGEDIT4\r\n\r\n; secret " + std::string(128 * 1024, 's') + "\r\n";
    WriteFile(path, secret);
    chmod(path.c_str(), 0600);
    her.Own(path);

    int stop[2], report[2];
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(report), 0);
    WorkAs reader(other, [&] {
        close(stop[1]);
        int seen = 0, read = 0;
        pollfd stopped{stop[0], POLLIN, 0};
        while (poll(&stopped, 1, 0) == 0) {
            DIR* entries = opendir(folder.c_str());
            if (entries == nullptr) return 1;
            while (const dirent* entry = readdir(entries)) {
                const std::string name = entry->d_name;
                if (name == "." || name == ".." || name == "registry.reg") continue;
                ++seen;
                const int fd = open((folder + "/" + name).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
                char start[8];
                if (fd >= 0 && ::read(fd, start, sizeof start) == sizeof start &&
                    std::string(start, sizeof start) == secret.substr(0, sizeof start)) {
                    ++read;
                }
                if (fd >= 0) close(fd);
            }
            closedir(entries);
        }
        dprintf(report[1], "%d %d", seen, read);
        return 0;
    });
    close(stop[0]);
    close(report[1]);

    WorkAs writer(her, [&] {
        for (int save = 0; save < kSaves; ++save) {
            const auto edit = [&](std::string_view) { return secret + "; save " + std::to_string(save) + "\r\n"; };
            if (!UpdateFileAtomically(path, edit).Written()) return 1;
        }
        return 0;
    });
    EXPECT_EQ(writer.Wait(), 0);
    close(stop[1]);
    EXPECT_EQ(reader.Wait(), 0);
    int seen = 0, read = 0;
    FILE* counts = fdopen(report[0], "r");
    ASSERT_EQ(fscanf(counts, "%d %d", &seen, &read), 2);
    fclose(counts);
    EXPECT_GT(seen, 0) << "the other user never saw the folder change: the test proved nothing";
    EXPECT_EQ(read, 0) << "the other user read her private file " << read << " times in " << kSaves << " saves";
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// Her settings decide what korvlink starts, so they are hers alone: root run with her HOME (a
// kept HOME, sudo -E) and another user whose XDG_CONFIG_HOME points into her folder start
// nothing of hers, and hear why; a file she may not read herself is named, not taken as missing.
TEST_F(OtherUsers, HerSettingsStartNothingForAnotherUser) {
    const std::string settings = home + "/.config/korvlink/korvlink.INI";
    const std::string marks = root / "marks";
    fs::create_directories(marks);
    fs::permissions(marks, fs::perms::all);
    const std::string document = root / "report";
    WriteFile(document, "x");
    WriteFile(root / "%report", "x");
    // Her command touches the document too.
    her.Own(document);
    const std::string inHerFolder = settings + ": " + kRefusedOtherFolder;
    const auto notDefined = [&](const std::string& because) {
        return "korvlink: ignored the settings in " + because + "\nkorvlink: Korvo path is not defined! / " + because +
               "\n";
    };
    struct Case {
        const char* name;
        std::function<Command(Command)> as;
        mode_t mode;
        std::string output;  // empty: her command runs
    };
    const Case cases[] = {
        {"root with her HOME", [](Command command) { return command; }, 0644, notDefined(inHerFolder)},
        {"the other user with XDG_CONFIG_HOME in her folder",
         [&](Command command) {
             command.environment.insert(command.environment.begin(), "XDG_CONFIG_HOME=" + home + "/.config");
             return AsUser(other, command);
         },
         0644, notDefined(inHerFolder)},
        {"she may not read it herself", [&](Command command) { return AsUser(her, command); }, 0,
         notDefined(settings + ": Permission denied")},
        {"she runs it", [&](Command command) { return AsUser(her, command); }, 0644, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string started = marks + "/" + c.name;
        WriteFile(settings, "[Setup]\nKorvo path=touch \"" + started + "\"\n");
        her.Own(settings);
        chmod(settings.c_str(), c.mode);
        const ProcessResult run = RunProcess(c.as(Korvlink({document})));
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, c.output);
        // korvlink does not wait for what it starts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(c.output.empty() ? 10 : 1);
        while (!fs::exists(started) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(fs::exists(started), c.output.empty());
    }
}

using DesktopTools = HomeTree;

// A desktop tool that never ends is ended after the time limit (shortened here through
// KORVLINK_TOOL_TIME_LIMIT), with what it started, and named like any failed tool.
TEST_F(DesktopTools, AToolThatNeverEndsIsEnded) {
    ASSERT_EQ(Install(), 0);

    // Each stand-in writes down its process id, then sleeps as that same process.
    const std::string tools = root / "tools";
    const std::string started = root / "started";
    fs::create_directories(tools);
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        WriteFile(tools + "/" + tool, "#!/bin/sh\necho $$ >> '" + started + "'\nexec sleep 1000\n");
        fs::permissions(tools + "/" + tool, fs::perms::owner_all);
    }
    const ProcessResult undone =
        RunProcess(Korvlink({"--unregister"}, {"PATH=" + tools + ":/usr/bin:/bin", "KORVLINK_TOOL_TIME_LIMIT=1"}));
    EXPECT_EQ(undone.exitCode, 1) << undone.output;
    EXPECT_NE(undone.output.find("korvlink: Could not undo " + home + "/.local/share/mime: update-mime-database "
                                 "was still running after 1 s, and was ended\n"),
              std::string::npos)
        << undone.output;
    // Both were started, and neither runs any more.
    std::ifstream pids(started);
    int count = 0;
    for (pid_t pid = 0; pids >> pid; ++count) EXPECT_NE(kill(pid, 0), 0) << "the tool " << pid << " still runs";
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(fs::exists(home + "/.local/share/applications/" + kDesktopEntryName));
}

}  // namespace
