// OK when a file cannot be written: the program's application object with the real GTK module
// and the real Linux services, writing into a temporary home. Every write is still tried, the
// files that could be written are, the others keep their old bytes, and one message box names
// each file that failed with the system's reason. Some rows stop root too (CI runs as root):
// they need root, and skip without it.

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/system_at.h"
#include "../support/temp_dir.h"
#include "../support/write_blockers.h"
#include "support/gtk_test_driver.h"
#include "app/launcher_app.h"
#include "app/unread_settings.h"
#include "platform/posix/services/posix_safe_files.h"
#include "platform/posix/services/posix_lazy_ui.h"
#include "ui/resource_ids.h"

namespace {

constexpr char kSetup[] = "Korvo Explorer extension";
constexpr char kMessage[] = "korvlink";  // the application's title
constexpr char kOldSettings[] = "[Setup]\nKorvo path=old\nViewer path=old viewer\n";

struct Files {
    std::string settings, registry, entry, mimeApps;
};

class FailedSave : public ::testing::Test {
public:
    FailedSave() {
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        std::filesystem::create_directories(root / "config/korvlink");
        std::ofstream(files.settings) << kOldSettings;
    }

    // Runs setup mode while the user presses Install, answers its box, types an emulator
    // command and presses OK; then, when `expectMessage`, reads the message that follows and
    // closes it. An unexpected message keeps the program from ending until it is dismissed.
    // The program's exit code.
    int InstallAndOk(bool expectMessage, std::string& message) {
        std::atomic<bool> ended{false};
        std::thread user([&] {
            // Settings that could not be read are told of before the dialog shows.
            if (expectOpeningMessage && driver.WaitForWindow(kMessage)) {
                openingMessage = driver.MessageBox(kMessage).text;
                driver.PressKey(kMessage, "Return");
                driver.WaitForNoWindow(kMessage);
            }
            if (driver.WaitForWindow(kSetup)) {
                driver.Click(kSetup, IDC_INSTALL);
                if (driver.WaitForWindow(kMessage)) driver.PressKey(kMessage, "Return");
                driver.WaitForNoWindow(kMessage);
                driver.Type(kSetup, IDC_EMULATOR_PATH, "new");
                driver.Click(kSetup, IDOK);
                // The message the program shows after its dialog has gone.
                if (expectMessage && driver.WaitForWindow(kMessage)) {
                    message = driver.MessageBox(kMessage).text;
                    driver.PressKey(kMessage, "Return");
                }
            }
            for (int attempt = 0; !GtkTestDriver::WaitUntil([&] { return ended.load(); }); ++attempt) {
                if (attempt == 3) {
                    ADD_FAILURE() << "the program does not end";
                    std::_Exit(1);
                }
                driver.DismissEverything();
            }
        });
        const int exitCode = AfxWinMain(app, system, ui);
        ended = true;
        user.join();
        return exitCode;
    }

    bool expectOpeningMessage = false;
    std::string openingMessage;
    TempDir root;
    Files files{root / "config/korvlink/korvlink.INI", root / "config/korvlink/registry.reg",
                root / "data/applications/korvlink-open.desktop", root / "config/mimeapps.list"};
    SystemAt system{KORVLINK_BINARY};
    CLauncherApp app;
    LazyUi ui{KORVLINK_GTK_MODULE, "korvlink"};
    GtkTestDriver driver;
};

// Something that `action` undoes when it goes.
std::shared_ptr<void> UndoneBy(std::function<void()> action) {
    return std::shared_ptr<void>(new int(0), [action](void* unused) {
        action();
        delete static_cast<int*>(unused);
    });
}

struct Case {
    const char* name;
    // Makes some writes fail; what it returns undoes that when it goes (null: it could not).
    std::function<std::shared_ptr<void>(const Files&)> block;
    std::vector<std::string> failed;  // "path: reason", in the order they were written
};

void CheckCase(FailedSave& test, const Case& c) {
    SCOPED_TRACE(c.name);
    const Files& files = test.files;
    // Each row edits the old command: OK writes only what changed.
    WriteFileText(files.settings, kOldSettings);
    const std::shared_ptr<void> blocked = c.block(files);
    ASSERT_TRUE(blocked) << "could not make the write fail";
    const std::string before = ReadFileText(files.settings);

    std::string message;
    const int exitCode = test.InstallAndOk(!c.failed.empty(), message);

    std::string expected;
    for (const std::string& line : c.failed) expected += (expected.empty() ? "" : "\n") + ("Could not save " + line);
    EXPECT_EQ(message, expected);
    EXPECT_EQ(exitCode, c.failed.empty() ? 0 : 1);
    // A file that failed keeps its old bytes; the others are written.
    const auto failed = [&](const std::string& path) {
        for (const std::string& line : c.failed) {
            if (line.rfind(path + ": ", 0) == 0) return true;
        }
        return false;
    };
    if (failed(files.settings)) {
        EXPECT_EQ(ReadFileText(files.settings), before);
    } else {
        EXPECT_EQ(ReadFileText(files.settings), "[Setup]\nKorvo path=new\nViewer path=old viewer\n");
    }
    EXPECT_EQ(ReadFileTextOrMissing(files.registry).find("@=\"" KORVLINK_BINARY) != std::string::npos,
              !failed(files.registry));
    EXPECT_EQ(ReadFileTextOrMissing(files.mimeApps).find("korvlink-open.desktop") != std::string::npos,
              !failed(files.mimeApps));
}

TEST_F(FailedSave, EveryWriteIsTriedAndEachThatFailedIsNamedInOneMessage) {
    const Case cases[] = {
        {"everything written: nothing is said", [](const Files&) { return UndoneBy([] {}); }, {}},
        {"a folder in the place of mimeapps.list",
         [](const Files& files) {
             std::filesystem::remove(files.mimeApps);
             std::filesystem::create_directories(files.mimeApps);
             return UndoneBy([=] { std::filesystem::remove(files.mimeApps); });
         },
         {files.mimeApps + ": Is a directory"}},
        {"a FIFO in the place of mimeapps.list (reading it would wait forever)",
         [](const Files& files) {
             std::filesystem::remove(files.mimeApps);
             mkfifo(files.mimeApps.c_str(), 0644);
             return UndoneBy([=] { std::filesystem::remove(files.mimeApps); });
         },
         {files.mimeApps + ": Not a regular file"}},
        {"a read-only settings file (korvlink leaves it alone)",
         [](const Files& files) {
             chmod(files.settings.c_str(), 0444);
             return UndoneBy([=] { chmod(files.settings.c_str(), 0644); });
         },
         {files.settings + ": Permission denied"}},
    };
    for (const Case& c : cases) CheckCase(*this, c);
}

// Someone else: the owner of what another user planted.
uid_t OtherUser() {
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_uid : 65534;
}

// One failure at a time: each row starts from a fresh home.
class FailedSaveAsRoot : public FailedSave {
protected:
    void SetUp() override {
        if (!PrivateMounts()) GTEST_SKIP() << "needs root, to mount and to make a file immutable";
    }
};

TEST_F(FailedSaveAsRoot, AnImmutableSettingsFile) {
    CheckCase(*this, {"chattr +i",
                      [](const Files& files) -> std::shared_ptr<void> {
                          auto immutable = std::make_shared<ImmutableFile>(files.settings);
                          return immutable->Set() ? immutable : nullptr;
                      },
                      {files.settings + ": Operation not permitted"}});
}

TEST_F(FailedSaveAsRoot, AReadOnlyMountOfTheSettingsFolder) {
    CheckCase(*this, {"mount --bind, read-only",
                      [](const Files& files) -> std::shared_ptr<void> {
                          auto mounted = std::make_shared<TestMount>(
                              TestMount::ReadOnly(std::filesystem::path(files.settings).parent_path()));
                          return mounted->Mounted() ? mounted : nullptr;
                      },
                      {files.settings + ": Read-only file system", files.registry + ": Read-only file system"}});
}

TEST_F(FailedSaveAsRoot, AFullDisk) {
    CheckCase(*this, {"a full tmpfs",
                      [](const Files& files) -> std::shared_ptr<void> {
                          const std::string folder = std::filesystem::path(files.settings).parent_path();
                          auto mounted = std::make_shared<TestMount>(TestMount::SmallDisk(folder, 64 * 1024));
                          if (!mounted->Mounted()) return nullptr;
                          std::ofstream(files.settings) << kOldSettings;
                          return FillUp(folder) ? mounted : nullptr;
                      },
                      {files.settings + ": No space left on device", files.registry + ": No space left on device"}});
}

// What another user planted, or a device: refused, reported, and left as it was. Root's own
// files are safe from a link that "nobody" planted in a home root runs korvlink with: not read
// (setup says so as it opens), and the edit OK would write over it is not written.
TEST_F(FailedSaveAsRoot, APlantedLinkAndADevice) {
    const std::string rootsFile = root / "passwd";
    const std::string device = root / "null2";
    const uid_t other = OtherUser();
    expectOpeningMessage = true;
    CheckCase(*this, {"nobody's link to a file of root's, and a link to a device",
                      [&](const Files& files) -> std::shared_ptr<void> {
                          std::ofstream(rootsFile) << "root:x:0:0:root:/root:/bin/sh\n";
                          std::filesystem::remove(files.settings);
                          std::filesystem::create_symlink(rootsFile, files.settings);
                          if (lchown(files.settings.c_str(), other, other) != 0) return nullptr;
                          if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return nullptr;
                          std::filesystem::create_symlink(device, files.mimeApps);
                          return UndoneBy([] {});
                      },
                      {files.settings + ": " + kRefusedOtherLink + kNotReadWhenOpened,
                       files.mimeApps + ": Not a regular file"}});
    EXPECT_EQ(openingMessage, kCouldNotRead + files.settings + ": " + kRefusedOtherLink + "\n" + kUnreadSettingsShown);
    EXPECT_EQ(ReadFileText(rootsFile), "root:x:0:0:root:/root:/bin/sh\n");
    EXPECT_TRUE(std::filesystem::is_character_file(device));
}

}  // namespace
