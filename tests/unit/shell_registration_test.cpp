// The shell registration on Linux: which files it writes where, and what it leaves alone.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/temp_dir.h"
#include "../support/system_at.h"
#include "config/shell_registration.h"
#include "platform/posix/desktop/posix_mime_package.h"
#include "platform/posix/services/posix_profile_file.h"
#include "platform/posix/services/posix_system.h"

namespace {

class ShellRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        UseDataHome(root / "data");
        // Not the system's folders: a korvlink installed there would bring its entry and type.
        setenv("XDG_DATA_DIRS", (root / "share").c_str(), 1);
    }
    void UseDataHome(const std::string& path) {
        dataHome = path;
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    }
    WriteResult Register(const std::string& executable) const {
        return SystemAt(executable).WriteShellOpenCommand(kUnknownOpenCommandKey, ShellOpenCommand(executable));
    }
    std::string Registry() const { return ReadFileTextOrMissing(root / "config/korvlink/registry.reg"); }
    std::string Entry() const { return ReadFileTextOrMissing(EntryPath()); }
    std::string MimeApps() const { return ReadFileTextOrMissing(root / "config/mimeapps.list"); }
    std::string Link() const { return dataHome + "/korvlink/korvlink"; }
    std::string EntryPath() const { return dataHome + "/applications/korvlink-open.desktop"; }

    TempDir root;
    std::string dataHome;
};

TEST_F(ShellRegistration, WritesTheRegistryFileTheDesktopEntryAndTheDefault) {
    ASSERT_TRUE(Register("/usr/bin/korvlink").Written());
    EXPECT_EQ(Registry(),
              "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command]\n"
              "@=\"/usr/bin/korvlink \\\"%1\\\"\"\n");
    for (const char* line : {"\nExec=/usr/bin/korvlink %f\n", "\nTryExec=/usr/bin/korvlink\n", "\nIcon=korvlink\n",
                             "\nMimeType=application/octet-stream;application/x-korvo-resource-fork;"
                             "application/x-apple-rsr;\n"}) {
        EXPECT_NE(Entry().find(line), std::string::npos) << Entry();
    }
    const std::string types[] = {"application/octet-stream", "application/x-korvo-resource-fork",
                                 "application/x-apple-rsr"};
    std::string defaults;
    for (const std::string& type : types) defaults += type + "=korvlink-open.desktop;\n";
    // Each group under Install's mark, so that --unregister takes it out again.
    EXPECT_EQ(MimeApps(), "[Default Applications]\n# Added by korvlink Install; korvlink --unregister takes it out.\n" +
                              defaults + "\n[Added Associations]\n# Added by korvlink Install after a line break; " +
                              "korvlink --unregister takes them out.\n" + defaults);
}

// The resource forks' type goes to the user's MIME database unless the system's has it from the
// installation korvlink runs from; a copy installed under the user's data folder is its own.
TEST_F(ShellRegistration, AddsTheMimeTypeForTheUserWhenTheSystemDoesNotHaveIt) {
    const std::string prefix = root / "prefix";
    const std::string installed = prefix + "/share/mime/packages/korvlink.xml";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/korvlink");
    std::filesystem::create_directories(prefix + "/share/mime/packages");
    std::ofstream(installed) << kMimePackageText;
    const struct {
        const char* name;
        const char* dataDirs;  // null: unset
        bool userDataHome;     // korvlink installed in the user's data folder
        std::string expected;  // the user's file
    } cases[] = {
        {"installed in a system folder", nullptr, false, "<missing>"},
        {"a build tree", "/usr/share", false, UserMimePackageText()},
        {"installed under ~/.local", "/usr/share", true, kMimePackageText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("XDG_DATA_DIRS", c.dataDirs != nullptr ? c.dataDirs : (prefix + "/share:/usr/share").c_str(), 1);
        UseDataHome(c.userDataHome ? prefix + "/share" : root / c.name);
        ASSERT_TRUE(Register(prefix + "/bin/korvlink").Written());
        EXPECT_EQ(ReadFileTextOrMissing(dataHome + "/mime/packages/korvlink.xml"), c.expected);
        // The user's database, rebuilt: desktops read the type from its cache.
        EXPECT_EQ(std::filesystem::exists(dataHome + "/mime/mime.cache"), c.expected != "<missing>");
    }
    unsetenv("XDG_DATA_DIRS");
}

// The user's copy of the type is Install's when it carries Install's mark, and is then brought
// up to date; any other file there is someone else's: kept as it is, and named with the reason,
// while the rest of the registration is written all the same.
TEST_F(ShellRegistration, AMimeTypeFileInstallDidNotWriteIsKeptAndNamed) {
    const std::string package = dataHome + "/mime/packages/korvlink.xml";
    std::filesystem::create_directories(dataHome + "/mime/packages");
    const std::string foreign = "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/"
                                "shared-mime-info\"/>\n";
    const struct {
        const char* name;
        std::string before, after;
        std::vector<WriteFailure> failures;
    } cases[] = {
        {"Install's own, from an older Install", UserMimePackageText() + "<!-- older -->\n", UserMimePackageText(), {}},
        {"someone else's", foreign, foreign, {{package, kKeptNotInstalls}}},
        {"the package's own text, without the mark", kMimePackageText, kMimePackageText,
         {{package, kKeptNotInstalls}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(root / "config/mimeapps.list");
        std::ofstream(package, std::ios::binary | std::ios::trunc) << c.before;
        EXPECT_EQ(Register("/usr/bin/korvlink").failures, c.failures);
        EXPECT_EQ(ReadFileTextOrMissing(package), c.after);
        EXPECT_NE(Entry(), "<missing>");
        EXPECT_NE(MimeApps().find("application/x-korvo-resource-fork=korvlink-open.desktop;"), std::string::npos);
    }
}

// Installed for every user (the package's entry is the one openers find, and it starts this very
// executable), the defaults name the package's entry, and the user gets no entry of their own:
// one left from an earlier Install, which would hide the package's, goes with its link.
// Anywhere else the user's entry is written as before.
TEST_F(ShellRegistration, TheDefaultsNameThePackagesEntryWhereItStartsThisExecutable) {
    namespace fs = std::filesystem;
    const std::string prefix = root / "usr", executable = prefix + "/bin/korvlink", other = root / "other/bin";
    for (const std::string& program : {executable, other + "/korvlink"}) {
        fs::create_directories(fs::path(program).parent_path());
        std::ofstream(program) << "#!/bin/sh\n";
        chmod(program.c_str(), 0755);
    }
    fs::create_directories(prefix + "/share/applications");
    fs::copy_file(KORVLINK_PACKAGED_OPENER_ENTRY, prefix + "/share/applications/korvlink-open.desktop");
    fs::create_directories(root / "shadowing/applications");
    std::ofstream(root / "shadowing/applications/korvlink-open.desktop")
        << "[Desktop Entry]\nType=Application\nName=other\nExec=/opt/other/korvlink %f\n";
    const std::string path = std::getenv("PATH");
    const struct {
        const char* name;
        std::string dataDirs, path;
        bool installed;
    } cases[] = {
        {"the package's entry, its program found on PATH", prefix + "/share", prefix + "/bin:" + path, true},
        {"after a folder without the entry", root / "share:" + prefix + "/share", prefix + "/bin:" + path, true},
        {"PATH finds another korvlink first", prefix + "/share", other + ":" + prefix + "/bin:" + path, false},
        {"PATH does not find this one", prefix + "/share", path, false},
        {"not in XDG_DATA_DIRS", root / "share", prefix + "/bin:" + path, false},
        {"hidden by another entry of that name", root / "shadowing:" + prefix + "/share", prefix + "/bin:" + path,
         false},
        // Where the user's folder is one of them too, the user's own entry is found there first.
        {"the user's folder first", dataHome + ":" + prefix + "/share", prefix + "/bin:" + path, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("XDG_DATA_DIRS", c.dataDirs.c_str(), 1);
        setenv("PATH", c.path.c_str(), 1);
        fs::create_directories(dataHome + "/applications");
        fs::create_directories(dataHome + "/korvlink");
        // From an earlier Install of this very korvlink, in a form that needed the link.
        std::ofstream(EntryPath(), std::ios::trunc) << "[Desktop Entry]\nExec=" << executable << " %f\n";
        fs::remove(Link());
        fs::create_symlink("/opt/my apps/korvlink", Link());
        const WriteResult result = Register(executable);
        setenv("PATH", path.c_str(), 1);
        EXPECT_TRUE(result.Written()) << result.failures.at(0).target << ": " << result.failures.at(0).reason;
        if (c.installed) {
            EXPECT_EQ(Entry(), "<missing>");
        } else {
            EXPECT_NE(Entry().find("\nExec=" + executable + " %f\n"), std::string::npos) << Entry();
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));
        EXPECT_NE(MimeApps().find("[Default Applications]\n# Added by korvlink Install; korvlink --unregister takes "
                                  "it out.\napplication/octet-stream=korvlink-open.desktop;\n"),
                  std::string::npos) << MimeApps();
    }

    // A user's entry that cannot be removed would hide the package's: named, and the defaults
    // are left as they were.
    setenv("XDG_DATA_DIRS", (prefix + "/share").c_str(), 1);
    setenv("PATH", (prefix + "/bin:" + path).c_str(), 1);
    fs::remove(root / "config/mimeapps.list");
    chmod((dataHome + "/applications").c_str(), 0555);
    const WriteResult refused = Register(executable);
    chmod((dataHome + "/applications").c_str(), 0755);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(refused.failures, (std::vector<WriteFailure>{{EntryPath(), "Permission denied"}}));
    EXPECT_EQ(MimeApps(), "<missing>");
}

TEST_F(ShellRegistration, AnExecutableNotEveryOpenerCanStartIsNamedThroughALink) {
    for (const std::string executable : {"/opt/my apps/korvlink", "/opt/50%/korvlink"}) {
        SCOPED_TRACE(executable);
        ASSERT_TRUE(Register(executable).Written());
        EXPECT_EQ(std::filesystem::read_symlink(Link()), executable);
        EXPECT_NE(Entry().find("\nExec=" + Link() + " %f\n"), std::string::npos) << Entry();
    }
    // Registered again from a path every opener can start, the link is no longer needed.
    ASSERT_TRUE(Register("/usr/bin/korvlink").Written());
    EXPECT_FALSE(std::filesystem::is_symlink(Link()));
    EXPECT_NE(Entry().find("\nExec=/usr/bin/korvlink %f\n"), std::string::npos) << Entry();
}

TEST_F(ShellRegistration, WhereOnlyQuotingHelpsTheExecutableIsQuoted) {
    UseDataHome(root / "my data");
    ASSERT_TRUE(Register("/opt/my apps/korvlink").Written());
    EXPECT_NE(Entry().find("\nExec=\"/opt/my apps/korvlink\" %f\n"), std::string::npos) << Entry();
    EXPECT_FALSE(std::filesystem::exists(Link()));
}

TEST_F(ShellRegistration, WhenNoOpenerCouldStartItTheDesktopIsLeftAloneWithOneLine) {
    UseDataHome(root / "100%");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Register("/opt/50%/korvlink").Written());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("/opt/50%/korvlink"), std::string::npos) << errors;
    EXPECT_NE(Registry(), "<missing>");
    EXPECT_EQ(Entry(), "<missing>");
    EXPECT_EQ(MimeApps(), "<missing>");
}

// Each file is tried whatever became of the one before, except the list, which names the entry:
// a file that cannot be written keeps its bytes and is named with the system's reason.
TEST_F(ShellRegistration, AFileThatCannotBeWrittenKeepsItsBytesAndIsNamed) {
    const std::string oldList = "[Default Applications]\napplication/octet-stream=previous.desktop;\n";
    const std::string registry = root / "config/korvlink/registry.reg", list = root / "config/mimeapps.list";
    const std::string applications = dataHome + "/applications";
    std::filesystem::create_directories(root / "config/korvlink");
    std::filesystem::create_directories(applications);
    std::ofstream(list) << oldList;
    std::ofstream(registry) << "REGEDIT4\n";

    chmod(registry.c_str(), 0444);
    EXPECT_EQ(Register("/usr/bin/korvlink").failures,
              (std::vector<WriteFailure>{{registry, "Permission denied"}}));
    EXPECT_EQ(Registry(), "REGEDIT4\n");
    EXPECT_NE(Entry(), "<missing>") << "the desktop's files are written all the same";
    EXPECT_NE(MimeApps(), oldList);

    chmod(registry.c_str(), 0644);
    std::filesystem::remove(EntryPath());
    std::ofstream(list, std::ios::trunc) << oldList;
    chmod(applications.c_str(), 0555);
    EXPECT_EQ(Register("/usr/bin/korvlink").failures,
              (std::vector<WriteFailure>{{EntryPath(), "Permission denied"}}));
    EXPECT_NE(Registry(), "REGEDIT4\n");
    EXPECT_EQ(MimeApps(), oldList) << "the list would name an entry that is not there";

    chmod(applications.c_str(), 0755);
    chmod(list.c_str(), 0444);
    EXPECT_EQ(Register("/usr/bin/korvlink").failures, (std::vector<WriteFailure>{{list, "Permission denied"}}));
    EXPECT_EQ(MimeApps(), oldList);
    chmod(list.c_str(), 0644);

    // Without the tool that rebuilds the user's MIME database, desktops would not see the type:
    // said as a file that could not be saved, and the rest is written all the same.
    const std::string path = std::getenv("PATH");
    setenv("PATH", (root / "no tools").c_str(), 1);
    EXPECT_EQ(Register("/usr/bin/korvlink").failures,
              (std::vector<WriteFailure>{{dataHome + "/mime", "update-mime-database not found (it comes with shared-mime-info)"}}));
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(MimeApps(), oldList);
}

TEST(ShellOpenCommand, QuotesThePathWhenTheTextAsStoredHoldsABlank) {
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/korvlink", "/usr/bin/korvlink \"%1\""},
        {"C:\\Program Files\\KORVLINK.EXE", "\"C:\\Program Files\\KORVLINK.EXE\" \"%1\""},
        {"/opt/tab\tbed/korvlink", "\"/opt/tab\tbed/korvlink\" \"%1\""},
        // A line break is stored as a blank, so it needs the quotes as much.
        {"/x/new\nline/bin/korvlink", "\"/x/new line/bin/korvlink\" \"%1\""},
        {"/x/new\r\nline/korvlink", "\"/x/new  line/korvlink\" \"%1\""},
    };
    for (const auto& [path, command] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ShellOpenCommand(path), command);
    }
}

TEST_F(ShellRegistration, ALineBreakInTheExecutablesPathGivesAQuotedCommandInTheRegistryFile) {
    ASSERT_TRUE(Register("/x/new\nline/bin/korvlink").Written());
    EXPECT_EQ(Registry(),
              "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command]\n"
              "@=\"\\\"/x/new line/bin/korvlink\\\" \\\"%1\\\"\"\n");
}

}  // namespace
