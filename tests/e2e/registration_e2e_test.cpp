// korvlink registered with the desktop, then started by real openers on real files. HOME and
// every XDG_* directory lie in a temporary tree, so the openers see our registration, the
// stand-in applications of the tree (a previous default, a text editor) and a stand-in for the
// system's folders with the common MIME types, and nothing of the user who runs the tests nor of
// what this machine has installed (korvlink's own package included).
//
// What works without a display (GLib 2.74, xdg-utils 1.1.3):
//  - `gio open` on a local file needs neither a display nor a session bus: it reads the default
//    from mimeapps.list and starts the entry's Exec itself. GIO_USE_VFS=local: a local path
//    needs no more, and the test does not depend on whether a virtual file system daemon (which
//    would want a session bus) is installed.
//  - `xdg-open` goes the way of the desktop it detects. Under GNOME (XDG_CURRENT_DESKTOP) it
//    hands the file to `gio open`. Under no desktop it knows, it reads the entries itself, but
//    only when it believes a display is there: without DISPLAY it tries mailcap and text web
//    browsers instead. For that way DISPLAY names a display that nobody serves; xdg-open only
//    tests that the variable is set, and nothing on the way opens it.
// korvlink itself runs with no display: the recorder it starts, as the emulator, writes down
// the arguments it received.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/process.h"
#include "../support/recorded_argv.h"
#include "../support/system_at.h"
#include "../support/system_share.h"
#include "../support/temp_dir.h"
#include "config/shell_registration.h"
#include "platform/posix/desktop/posix_desktop_entry.h"
#include "platform/posix/desktop/posix_mime_apps_text.h"
#include "platform/posix/services/posix_profile_file.h"
#include "platform/posix/services/posix_safe_files.h"
#include "platform/posix/services/posix_system.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;


struct Opener {
    const char* name;
    Strings command;
    Strings environment;
    bool followsTheRulesOnly;  // reads quoted Exec lines, but not as xdg-open does without a desktop
};

const Opener kOpeners[] = {
    {"gio open", {"gio", "open"}, {}, true},
    {"xdg-open under GNOME", {"xdg-open"}, {"XDG_CURRENT_DESKTOP=GNOME"}, true},
    {"xdg-open under no desktop it knows", {"xdg-open"}, {"XDG_CURRENT_DESKTOP=X-Generic", "DISPLAY=:97"}, false},
};

// A list as a user's desktop leaves it: comments, groups of its own, a previous default.
const std::string kExistingList =
    "# set by hand\n"
    "[Default Applications]\n"
    "application/octet-stream=previous.desktop;\n"
    "text/plain=editor.desktop;\n"
    "\n"
    "[Added Associations]\n"
    "application/octet-stream=previous.desktop;\n"
    "image/png=editor.desktop;\n"
    "\n"
    "[X-Someone Else]\n"
    "key=value\n";

class RegistrationE2E : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* directory : {"home", "config/korvlink", "cache", "share/applications", "docs"}) {
            fs::create_directories(root / directory);
        }
        mkdir((root / "run").c_str(), 0700);
        MakeSystemShare(system.Path());
        UseDataHome(root / "data");
        WriteFileText(root / "config/korvlink/korvlink.INI",
                      "[Setup]\nKorvo path=\"" RECORDER_BINARY "\" emulator\n"
                      "Viewer path=\"" RECORDER_BINARY "\" viewer\n");
        // Unquoted: xdg-open's own reader takes the first blank-separated word as the program.
        for (const std::string name : {"previous", "editor"}) {
            WriteFileText(root / ("share/applications/" + name + ".desktop"),
                          "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" RECORDER_BINARY " " +
                              name + " %f\nMimeType=" +
                              (name == "editor" ? "text/plain;" : "application/octet-stream;") + "\n");
        }
        WriteFileText(MimeAppsPath(), kExistingList);
    }

    // The registration reads these from this process's environment, the openers from theirs.
    void UseDataHome(const std::string& path) {
        dataHome = path;
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("XDG_DATA_DIRS", DataDirs().c_str(), 1);
    }

    Strings Environment(const Strings& extra) const {
        Strings environment = {
            "HOME=" + (root / "home"),         "PATH=" + path,
            "XDG_CONFIG_HOME=" + (root / "config"), "XDG_DATA_HOME=" + dataHome,
            "XDG_DATA_DIRS=" + DataDirs(), "XDG_CACHE_HOME=" + (root / "cache"),
            "XDG_RUNTIME_DIR=" + (root / "run"), "GIO_USE_VFS=local",
            "RECORDER_OUT=" + Recorded(),
        };
        environment.insert(environment.end(), extra.begin(), extra.end());
        return environment;
    }

    // Runs `command` to its end, standard output and error together.
    ProcessResult Execute(const Strings& command, const Strings& extraEnvironment = {}) const {
        Command execute{command, Environment(extraEnvironment)};
        execute.errorsToOutput = true;
        return RunProcess(execute);
    }

    void Register(const std::string& executable) const {
        ASSERT_TRUE(
            SystemAt(executable).WriteShellOpenCommand(kUnknownOpenCommandKey, ShellOpenCommand(executable)).Written());
        const ProcessResult validation = Execute({"desktop-file-validate", EntryPath()});
        EXPECT_EQ(validation.exitCode, 0);
        EXPECT_EQ(validation.output, "") << ReadFileTextOrMissing(EntryPath());
    }

    // A copy of korvlink in `folder` of the tree (a link would not do: the registration names
    // the file the link leads to).
    std::string CopyOfKorvlink(const std::string& folder) const {
        const std::string copy = root / (folder + "/korvlink");
        fs::create_directories(fs::path(copy).parent_path());
        fs::copy_file(KORVLINK_BINARY, copy);
        fs::permissions(copy, fs::perms::owner_all);
        return copy;
    }

    // A document and its companion, so that korvlink starts the emulator on it.
    std::string Document(const std::string& name, const std::string& bytes) const {
        WriteFileText(root / ("docs/" + name), bytes);
        WriteFileText(root / ("docs/%" + name), bytes);
        return root / ("docs/" + name);
    }
    static std::string BinaryBytes() { return std::string("\x00\x01\xff", 3); }

    // Opens `document` with `opener` and returns what the started recorder received: its
    // arguments, then "marker=..." (korvlink does not wait for it, so the file is polled for).
    Strings OpenWith(const Opener& opener, const std::string& document) const {
        fs::remove(Recorded());
        Strings command = opener.command;
        command.push_back(document);
        const ProcessResult run = Execute(command, opener.environment);
        const Strings parts = WaitForRecording(Recorded());
        if (parts.empty()) return {"nothing started", "exit " + std::to_string(run.exitCode), run.output};
        return parts;
    }

    // The default application for binary files (or `type`), as GIO and as xdg-mime read the
    // lists; GIO's first line whole when it names none.
    std::string GioDefault(const std::string& type = kUnknownContentType, const Strings& environment = {}) const {
        const std::string output = Execute({"gio", "mime", type}, environment).output;
        const std::string line = output.substr(0, output.find('\n'));
        return line.rfind("Default application for", 0) == 0 ? line.substr(line.rfind(": ") + 2) : line;
    }
    Strings GioDefaults() const {
        Strings defaults;
        for (const char* type : kClaimedContentTypes) defaults.push_back(std::string(type) + ": " + GioDefault(type));
        return defaults;
    }
    // What GIO takes a file for, by its name and its first bytes, as file managers do.
    std::string ContentType(const std::string& path) const {
        std::string output = Execute({"gio", "info", "-a", "standard::content-type", path}).output;
        const std::string label = "standard::content-type: ";
        const std::size_t at = output.find(label);
        if (at == std::string::npos) return output;
        output = output.substr(at + label.size());
        return output.substr(0, output.find('\n'));
    }
    ProcessResult Unregister() const { return Execute({KORVLINK_BINARY, "--unregister"}); }
    // What Install could not write; the test's Register() requires that it wrote everything.
    std::vector<WriteFailure> InstallFailures() const {
        return SystemAt(KORVLINK_BINARY).WriteShellOpenCommand(kUnknownOpenCommandKey, ShellOpenCommand(KORVLINK_BINARY)).failures;
    }
    // Every file under the temporary tree but the recorder's, with its bytes or link target.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root.Path())) {
            const std::string path = entry.path();
            // The desktop's cache of the entries, rebuilt by its tool, which knows none of ours.
        if (path == Recorded() || entry.is_directory() || entry.path().filename() == "mimeinfo.cache") continue;
            files[path] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string()
                                             : ReadFileTextOrMissing(path);
        }
        return files;
    }
    std::string XdgMimeDefault() const {
        std::string output = Execute({"xdg-mime", "query", "default", kUnknownContentType}).output;
        while (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    }

    std::string DataDirs() const {
        return (packageShare.empty() ? "" : packageShare + ":") + (root / "share") + ":" + system.Path();
    }
    std::string Recorded() const { return root / "recorded"; }
    std::string EntryPath() const { return dataHome + "/applications/" + kDesktopEntryName; }
    std::string MimeAppsPath() const { return root / "config/mimeapps.list"; }

    TempDir root;
    // Apart from the tree, whose files the tests compare before and after.
    TempDir system;
    std::string dataHome;
    // Where korvlink's package is installed in the tree: its share folder, first of the system's.
    std::string packageShare;
    std::string path = "/usr/bin:/bin";
};

// Every line of a list but those of the type korvlink registers for.
std::string OtherLines(const std::string& list) {
    std::string others;
    std::istringstream lines(list);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(std::string(kUnknownContentType) + "=", 0) != 0) others += line + "\n";
    }
    return others;
}

TEST_F(RegistrationE2E, BinaryFilesReachKorvlinkFromEveryOpenerWhereverItIsInstalled) {
    const std::string awkwardFolder = CopyOfKorvlink("opt/korv link 100% \"q\" $x `id` 'a'\\b");
    int opened = 0;
    for (const std::string& executable : {std::string(KORVLINK_BINARY), awkwardFolder}) {
        Register(executable);
        for (const Opener& opener : kOpeners) {
            for (const std::string name : {"image", "with  blanks and \"quotes\" 'too'"}) {
                SCOPED_TRACE(executable + " | " + opener.name + " | " + name);
                // A document of its own each time: korvlink refuses to start one a fifth time in
                // a row within seconds, as it would in a loop.
                const std::string document = Document(std::to_string(++opened) + " " + name, BinaryBytes());
                EXPECT_EQ(OpenWith(opener, document), (Strings{"emulator", document, "marker=" + document}));
            }
        }
    }
}

TEST_F(RegistrationE2E, WhereOnlyQuotingHelpsOpenersThatFollowTheRulesStillStartKorvlink) {
    // With blanks in both the data folder and korvlink's own, the entry names korvlink in quotes.
    // xdg-open under no known desktop is left out: it splits its search path at blanks and
    // never finds the entry of any program the user installed there.
    UseDataHome(root / "my data");
    const std::string executable = CopyOfKorvlink("opt/korv link \"q\" $x \\b");
    Register(executable);
    EXPECT_NE(ReadFileTextOrMissing(EntryPath()).find("Exec=\""), std::string::npos)
        << ReadFileTextOrMissing(EntryPath());
    for (const Opener& opener : kOpeners) {
        if (!opener.followsTheRulesOnly) continue;
        SCOPED_TRACE(opener.name);
        const std::string document = Document("with blanks \"q\"", BinaryBytes());
        EXPECT_EQ(OpenWith(opener, document), (Strings{"emulator", document, "marker=" + document}));
    }
}

TEST_F(RegistrationE2E, TextFilesStillGoToTheTextEditor) {
    Register(KORVLINK_BINARY);
    const std::string letter = Document("letter", "Dear Sir,\nthis is text.\n");
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.name);
        EXPECT_EQ(OpenWith(opener, letter).at(0), "editor");
    }
}

// Install, then --unregister: every default is GIO's default of before again, the list is the
// user's list byte for byte, and every file Install wrote is gone; a second --unregister finds
// nothing to undo and changes nothing.
TEST_F(RegistrationE2E, UnregisterGivesBackEveryPreviousDefaultAndASecondChangesNothing) {
    const Strings before = GioDefaults();
    ASSERT_EQ(before.at(0), "application/octet-stream: previous.desktop");
    const auto untouched = Tree();

    // From a folder whose path needs the symbolic link, so that Install writes every file it can.
    const std::string copy = CopyOfKorvlink("opt/korv link");
    Register(copy);
    Register(copy);
    const std::string registered = ReadFileTextOrMissing(MimeAppsPath());
    const std::string added = "application/x-korvo-resource-fork=korvlink-open.desktop;\n"
                              "application/x-apple-rsr=korvlink-open.desktop;\n";
    EXPECT_EQ(OtherLines(registered), "# set by hand\n[Default Applications]\ntext/plain=editor.desktop;\n" + added +
                                          "\n[Added Associations]\nimage/png=editor.desktop;\n" + added +
                                          "\n[X-Someone Else]\nkey=value\n");
    EXPECT_NE(registered.find("application/octet-stream=korvlink-open.desktop;previous.desktop;\n"),
              std::string::npos) << registered;
    for (const std::string& line : GioDefaults()) EXPECT_EQ(line.substr(line.find(": ") + 2), kDesktopEntryName);
    EXPECT_EQ(XdgMimeDefault(), "korvlink-open.desktop");
    for (const std::string& path : {EntryPath(), dataHome + "/korvlink/korvlink", dataHome + "/mime/packages/korvlink.xml",
                                    (root / "config/korvlink/registry.reg")}) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    }

    const ProcessResult undone = Unregister();
    EXPECT_EQ(undone.exitCode, 0) << undone.output;
    EXPECT_EQ(undone.output.rfind("Unregistered korvlink from the desktop:\n", 0), 0u) << undone.output;
    EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), kExistingList);
    EXPECT_EQ(GioDefaults(), before);
    EXPECT_EQ(XdgMimeDefault(), "previous.desktop");
    const std::string document = Document("image", BinaryBytes());
    EXPECT_EQ(OpenWith(kOpeners[0], document).at(0), "previous");
    // What is left of Install: the copies of korvlink the test made, the folders, and the
    // user's MIME database that update-mime-database rebuilt without the type.
    auto left = Tree();
    for (auto file = left.begin(); file != left.end();) {
        const bool made = file->first.find("/opt/") != std::string::npos ||
                          file->first.rfind(dataHome + "/mime/", 0) == 0 || file->first.find("/docs/") != std::string::npos;
        file = made ? left.erase(file) : std::next(file);
    }
    EXPECT_EQ(left, untouched);

    const auto once = Tree();
    const ProcessResult again = Unregister();
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.output, "Nothing to undo: korvlink is not registered with the desktop.\n");
    EXPECT_EQ(Tree(), once);
}

// Installed for every user (the package's hidden entry in a system folder, naming a program that
// PATH finds to be this korvlink), Install writes no entry of the user's: the defaults name the
// package's, every opener starts korvlink through it, and --unregister gives the list back.
TEST_F(RegistrationE2E, InstalledForEveryUserTheDefaultsNameThePackagesEntry) {
    const std::string executable = CopyOfKorvlink("usr/bin");
    packageShare = root / "usr/share";
    fs::create_directories(packageShare + "/applications");
    fs::copy_file(KORVLINK_PACKAGED_OPENER_ENTRY, packageShare + "/applications/korvlink-open.desktop");
    path = (root / "usr/bin:") + path;
    const std::string testsPath = std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    setenv("XDG_DATA_DIRS", DataDirs().c_str(), 1);
    const WriteResult installed =
        SystemAt(executable).WriteShellOpenCommand(kUnknownOpenCommandKey, ShellOpenCommand(executable));
    setenv("PATH", testsPath.c_str(), 1);
    ASSERT_TRUE(installed.Written());

    EXPECT_FALSE(fs::exists(fs::symlink_status(EntryPath())));
    for (const std::string& line : GioDefaults()) EXPECT_EQ(line.substr(line.find(": ") + 2), kDesktopEntryName);
    int opened = 0;
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.name);
        const std::string document = Document(std::to_string(++opened) + " image", BinaryBytes());
        EXPECT_EQ(OpenWith(opener, document), (Strings{"emulator", document, "marker=" + document}));
    }

    const ProcessResult undone = Unregister();
    EXPECT_EQ(undone.exitCode, 0) << undone.output;
    EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), kExistingList);
    EXPECT_EQ(GioDefault(), "previous.desktop");
}

// What cannot be undone is named, and the exit status says so; the rest is undone all the same,
// and the next --unregister finishes the job.
TEST_F(RegistrationE2E, UnregisterNamesWhatItCouldNotUndo) {
    Register(KORVLINK_BINARY);
    chmod((root / "config").c_str(), 0555);
    const ProcessResult partly = Unregister();
    chmod((root / "config").c_str(), 0755);
    EXPECT_EQ(partly.exitCode, 1);
    EXPECT_NE(partly.output.find("korvlink: Could not undo " + MimeAppsPath() + ": Permission denied\n"),
              std::string::npos) << partly.output;
    EXPECT_NE(ReadFileTextOrMissing(MimeAppsPath()), kExistingList);
    // The entry is gone all the same, and GIO passes over a default that names no entry.
    EXPECT_FALSE(fs::exists(EntryPath()));
    EXPECT_EQ(GioDefault(), "previous.desktop");

    const ProcessResult rest = Unregister();
    EXPECT_EQ(rest.exitCode, 0) << rest.output;
    EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), kExistingList);
}

// --unregister undoes Install where Install wrote: through the user's own link to a file of
// theirs, which gets its bytes back and stays where it is, the link with it; a file that held
// nothing but what Install wrote, and that Install made, is removed. Each is said as it was done.
TEST_F(RegistrationE2E, UnregisterUndoesWhereInstallWroteThroughTheUsersLink) {
    const std::string registry = root / "config/korvlink/registry.reg";
    const std::string dotfile = root / "dotfiles/registry.reg";
    const struct {
        const char* name;
        bool link;
        std::string said;
    } cases[] = {
        {"a file Install made", false, "\n  removed " + registry + ", which held only what Install wrote\n"},
        {"the user's link to an empty file", true,
         "\n  removed korvlink's open command from " + registry +
             " (a symbolic link: the file it leads to is kept, now empty)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.link) {
            fs::create_directories(root / "dotfiles");
            WriteFileText(dotfile, "");
            fs::create_symlink(dotfile, registry);
        }
        Register(KORVLINK_BINARY);
        ASSERT_NE(ReadFileTextOrMissing(registry).find("korvlink"), std::string::npos);
        const ProcessResult undone = Unregister();
        EXPECT_EQ(undone.exitCode, 0) << undone.output;
        EXPECT_NE(undone.output.find(c.said), std::string::npos) << undone.output;
        if (c.link) {
            ASSERT_TRUE(fs::is_symlink(registry));
            EXPECT_EQ(fs::read_symlink(registry), dotfile);
            EXPECT_TRUE(fs::is_regular_file(dotfile));
            EXPECT_EQ(ReadFileTextOrMissing(dotfile), "");
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(registry)));
        }
        EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), kExistingList);
    }
}

// A document of that name is opened, never taken for the option: the registration stays.
TEST_F(RegistrationE2E, ADocumentNamedLikeTheOptionIsOpened) {
    Register(KORVLINK_BINARY);
    Document("--unregister", BinaryBytes());
    fs::remove(Recorded());
    Command open{{KORVLINK_BINARY, "--unregister"}, Environment({})};
    open.directory = root / "docs";
    EXPECT_EQ(RunProcess(open).exitCode, 0);
    for (int i = 0; i < 500 && !fs::exists(Recorded()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ReadFileTextOrMissing(Recorded()).substr(0, 22), std::string("emulator\0--unregister\0", 22));
    EXPECT_TRUE(fs::exists(EntryPath()));
}

// A resource fork of `size` bytes as the emulator writes one: a header with the offsets and
// lengths of its data (at 256) and its map (after the data), big-endian, and the map beginning
// with a copy of it. So its first bytes are 00 00 01 00, and its fifth byte is 0 while the map
// begins within 64 KiB: a Windows icon's magic. `file` calls it application/x-apple-rsr.
std::string ResourceFork(std::size_t size) {
    constexpr std::uint32_t kDataOffset = 256, kMapLength = 30;
    const std::uint32_t dataLength = static_cast<std::uint32_t>(size) - kDataOffset - kMapLength;
    const std::uint32_t mapOffset = kDataOffset + dataLength;
    std::string header;
    for (const std::uint32_t field : {kDataOffset, mapOffset, dataLength, kMapLength}) {
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((field >> shift) & 0xFF);
    }
    std::string fork(size, '\0');
    fork.replace(0, header.size(), header);
    // The map: the header again, then (after a handle, a file number and attributes) the offsets
    // of its type list and name list, and an empty type list.
    fork.replace(mapOffset, header.size(), header);
    fork.replace(mapOffset + 24, 6, std::string("\x00\x1c\x00\x1e\xff\xff", 6));
    return fork;
}

// GIO takes a resource fork for our type by its name, whatever its bytes: a small one begins as
// a Windows icon does, which GIO's magic would otherwise find. The data file keeps its type, and
// once the type is gone (--unregister), so does the fork.
TEST_F(RegistrationE2E, ResourceForksAreKnownByTheirNameAfterInstall) {
    const std::string small = ResourceFork(600), big = ResourceFork(70 * 1024);
    const struct {
        const char* name;
        std::string bytes;
        const char* registered;
        const char* unregistered;
    } cases[] = {
        {"%small", small, "application/x-korvo-resource-fork", "image/vnd.microsoft.icon"},
        {"%big", big, "application/x-korvo-resource-fork", "application/octet-stream"},
        {"small", small, "image/vnd.microsoft.icon", "image/vnd.microsoft.icon"},
        {"%letter", "Dear Sir,\nthis is text.\n", "application/x-korvo-resource-fork", "text/plain"},
    };
    for (const auto& c : cases) WriteFileText(root / ("docs/" + std::string(c.name)), c.bytes);
    Register(KORVLINK_BINARY);
    for (const auto& c : cases) EXPECT_EQ(ContentType(root / ("docs/" + std::string(c.name))), c.registered) << c.name;
    // And a double-click on the small fork starts the emulator on its data file.
    EXPECT_EQ(OpenWith(kOpeners[0], root / "docs/%small"),
              (Strings{"emulator", root / "docs/small", "marker=" + (root / "docs/small")}));

    ASSERT_EQ(Unregister().exitCode, 0);
    for (const auto& c : cases) EXPECT_EQ(ContentType(root / ("docs/" + std::string(c.name))), c.unregistered) << c.name;
}

// A list of CR line ends, as old Macintosh editors write them: GLib splits lines at LF only,
// reads no group in it, and ignores the whole file. Install makes those line ends LF, so the
// desktop reads the list again, with korvlink first and the previous default after it; taking
// korvlink out gives the list GLib reads.
TEST_F(RegistrationE2E, AListOfCarriageReturnLineEndsIsReadByTheDesktopAfterInstall) {
    std::string crList = kExistingList;
    std::replace(crList.begin(), crList.end(), '\n', '\r');
    WriteFileText(MimeAppsPath(), crList);
    ASSERT_NE(GioDefault(), "previous.desktop") << "GLib reads lone CR line ends";

    Register(KORVLINK_BINARY);
    EXPECT_EQ(GioDefault(), "korvlink-open.desktop");

    ASSERT_EQ(Unregister().exitCode, 0);
    EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), kExistingList);
    EXPECT_EQ(GioDefault(), "previous.desktop");
}

// Whatever Install writes, --unregister must read back: a list that Install would grow past the
// most korvlink reads is left as it was, and named; the previous default stays the default.
TEST_F(RegistrationE2E, InstallLeavesAListItWouldGrowPastWhatKorvlinkReads) {
    const std::string padding = "# " + std::string(kFileSizeLimit - kExistingList.size() - 3, 'x') + "\n";
    const std::string full = kExistingList + padding;
    ASSERT_EQ(full.size(), kFileSizeLimit);
    WriteFileText(MimeAppsPath(), full);

    const std::vector<WriteFailure> failures = InstallFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, MimeAppsPath());
    EXPECT_NE(failures[0].reason.find("1 MiB"), std::string::npos) << failures[0].reason;
    EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), full);
    EXPECT_EQ(GioDefault(), "previous.desktop");
    const ProcessResult undone = Unregister();
    EXPECT_EQ(undone.exitCode, 0) << undone.output;
    EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), full);
}

// A list the desktop cannot read (GLib ignores all of it) cannot make korvlink the default:
// Install says so, with the reason, and leaves the list as it was.
TEST_F(RegistrationE2E, InstallSaysWhenTheDesktopCannotReadTheList) {
    const struct {
        const char* name;
        std::string list;
    } cases[] = {
        {"a byte order mark at its start", "\xef\xbb\xbf" + kExistingList},
        {"a line in Latin-1 that is neither group, key nor comment", kExistingList + "\xe9" "diteur\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileText(MimeAppsPath(), c.list);
        ASSERT_NE(GioDefault(), "previous.desktop") << "GLib reads the list";
        const std::vector<WriteFailure> failures = InstallFailures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].target, MimeAppsPath());
        EXPECT_EQ(failures[0].reason.rfind("The desktop cannot read this file: ", 0), 0u) << failures[0].reason;
        EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), c.list);
    }
}

// --unregister gives back the list byte for byte: entries as they were spelt, and no group, line
// break or file that Install added.
TEST_F(RegistrationE2E, UnregisterGivesBackTheListAsItWasSpelt) {
    const struct {
        const char* name;
        std::string list;  // "<missing>": none
    } cases[] = {
        {"no list", "<missing>"},
        {"a default spelt without its last semicolon, no added group, no final line break",
         "[Default Applications]\napplication/octet-stream=previous.desktop"},
        {"only another group", "[X-Someone Else]\nkey=value\n"},
        {"both groups without the types", "[Added Associations]\ntext/plain=editor.desktop\n\n"
                                          "[Default Applications]\ntext/plain=editor.desktop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(MimeAppsPath());
        if (c.list != "<missing>") WriteFileText(MimeAppsPath(), c.list);
        const std::string before = GioDefault();
        Register(KORVLINK_BINARY);
        EXPECT_EQ(GioDefault(), kDesktopEntryName);
        const ProcessResult undone = Unregister();
        EXPECT_EQ(undone.exitCode, 0) << undone.output;
        EXPECT_EQ(ReadFileTextOrMissing(MimeAppsPath()), c.list);
        EXPECT_EQ(GioDefault(), before);
    }
}

// A desktop's own list comes before mimeapps.list: with a default there, GIO under that desktop
// never asks mimeapps.list. Install puts korvlink first in every such list the user has, for any
// desktop and in both folders (the one under the data folder counts only where the
// configuration folder names no default, so GIO cannot show it here), and never makes one;
// --unregister gives each back as it was.
TEST_F(RegistrationE2E, DesktopListsOfTheUserCarryKorvlinkToo) {
    const std::string kde = root / "config/kde-mimeapps.list";
    const std::string kdeList = "[Default Applications]\napplication/octet-stream=editor.desktop\n";
    const std::string cinnamon = dataHome + "/applications/x-cinnamon-mimeapps.list";
    const std::string cinnamonList =
        "# mine\n[Default Applications]\napplication/octet-stream = editor.desktop;previous.desktop;\n";
    fs::create_directories(dataHome + "/applications");
    WriteFileText(kde, kdeList);
    WriteFileText(cinnamon, cinnamonList);
    const Strings underKde = {"XDG_CURRENT_DESKTOP=KDE"};
    ASSERT_EQ(GioDefault(kUnknownContentType, underKde), "editor.desktop");

    Register(KORVLINK_BINARY);
    EXPECT_EQ(GioDefault(kUnknownContentType, underKde), kDesktopEntryName);
    EXPECT_EQ(ReadFileTextOrMissing(cinnamon),
              "# mine\n[Default Applications]\n"
              "application/octet-stream = korvlink-open.desktop;editor.desktop;previous.desktop;\n");
    EXPECT_FALSE(fs::exists(root / "config/gnome-mimeapps.list"));

    const ProcessResult undone = Unregister();
    EXPECT_EQ(undone.exitCode, 0) << undone.output;
    EXPECT_EQ(ReadFileTextOrMissing(kde), kdeList);
    EXPECT_EQ(ReadFileTextOrMissing(cinnamon), cinnamonList);
    EXPECT_EQ(GioDefault(kUnknownContentType, underKde), "editor.desktop");
}

}  // namespace
