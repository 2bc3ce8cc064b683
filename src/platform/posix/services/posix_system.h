#pragma once

// The Linux services behind System: argv as a Windows command line, /proc/self/exe, profile
// files under XDG_CONFIG_HOME, stat() for presence and posix_spawnp for starting programs.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/services/posix_unique_fd.h"
#include "platform/system.h"

class PosixSystem : public System {
public:
    PosixSystem(int argc, const char* const* argv);
    // `argv`: the program name, then the arguments that launcher or setup mode sees.
    explicit PosixSystem(std::vector<std::string> argv) : m_argv(std::move(argv)) {}

    // A dry run: the answers a real run would get, and nothing changed. IsHandedBack then reads
    // the record of recent starts where it exists, never creating it.
    void MakeDryRun() { m_dryRun = true; }

    std::string CommandLine() const override;
    std::string ModuleFileName() const override;
    void QuietCriticalErrors() override {}
    PathStyle Style() const override { return PathStyle::kPosix; }

    // A file that cannot be read by the rules (not a regular file, too large, unreadable, or the
    // file or a folder above it another user's) gives every key its default, as a missing one
    // does; ProfileFileReads tells them apart, and standard error says once why it was ignored.
    ProfileValue ReadProfileKey(const std::string& fileName, const std::string& section, const std::string& key,
                                const std::string& defaultValue) override;
    std::vector<ProfileRead> ProfileFileReads(const std::string& fileName) override;
    WriteResult WriteProfileText(const std::string& fileName, const std::string& section,
                                 const std::string& key, const std::string& value) override;

    bool PathIsPresent(const std::string& path) override;
    bool FileNamesIgnoreCase() const override { return false; }
    IsLeadByteFn LeadBytes() const override { return NoLeadBytes; }

    // Also adds the start to the record of recent starts that IsHandedBack locked, and lets the
    // record go, started or not.
    int StartProgram(const std::string& command, const std::string& document) override;
    // The marker in the environment, or the record of recent starts under $XDG_RUNTIME_DIR. When
    // it answers false, the record stays locked for StartProgram, so that no other korvlink
    // checks it in between; a lock not had within seconds means no guard for this run.
    bool IsHandedBack(const std::string& document) const override;

    // registry.reg beside the settings, then the desktop's files; each that fails is named.
    WriteResult WriteShellOpenCommand(const std::string& keyPath, const std::string& command) override;

    // The viewers of kLinuxViewers found on PATH, the first as the viewer command, and no
    // emulator command.
    SetupDefaults OfferedSetupDefaults(const SetupDefaults& programDefaults) override;
    DesktopWords DesktopWording() const override;

    bool IsDryRun() const override { return m_dryRun; }
    // The arguments StartProgram would give, and FindProgram's answer for its program.
    ProgramToStart FindProgramToStart(const std::string& command, const std::string& document) override;
    // In single quotes (posix_shell_quote.h).
    std::string ShellWord(const std::string& text) const override;
    bool WriteStandardOutput(const std::string& text) override;

private:
    // The profile file, read once per run: launcher mode reads both keys from one read, each
    // with one scan of its bytes. A write makes the next read read the file again.
    struct LoadedProfile {
        std::string fileName;
        ProfileRead read;
        std::string bytes;  // ProfileRead::Outcome::kRead: the file's
    };
    const LoadedProfile& Profile(const std::string& fileName);

    // The document as the marker and the record name it: its canonical path, found once a run.
    const std::string& Canonical(const std::string& document) const;
    // Adds a start of the document named `canonical` to the record of recent starts, `record`
    // (locked).
    static void RecordStart(int record, const std::string& canonical);

    std::vector<std::string> m_argv;
    // The record of recent starts, opened and locked by IsHandedBack and added to by
    // StartProgram, which lets it go; and the last document's canonical path.
    mutable UniqueFd m_startRecord;
    mutable std::optional<std::pair<std::string, std::string>> m_canonical;
    std::optional<LoadedProfile> m_profile;
    // The settings files already named on standard error as ignored.
    std::set<std::string> m_toldRefused;
    bool m_dryRun = false;
};

// Whether anything at all is at `path` (a relative one from the current folder), following
// links: the presence test of launcher mode and of the command line's options. An entry that
// cannot be looked at counts as absent.
bool EntryExists(const std::string& path);

// Where a program is looked for: every place posix_spawnp tries, or only folders named by
// absolute paths (a program in the current folder is not installed, and would not be found
// from another one).
enum class ProgramPlaces { kAll, kInstalled };
// The first of ProgramCandidates(name, $PATH) that is a regular file this process may execute.
std::optional<std::string> FindProgram(const std::string& name, ProgramPlaces places);

// The argv StartProgram gives a program: `command` split by the Windows runtime's rules
// (posix_command_line_split.h), then `document` as one more argument, exactly as it is.
std::vector<std::string> ProgramArguments(const std::string& command, const std::string& document);

// argv[0] and every argument, each wrapped in double quotes, one blank between: the tail is
// then cut by the Windows rule and a file manager's one argument arrives quoted, as the Windows
// shell passes it. Quotes inside argv[0] are left out, as they would end its quoting early; the
// other arguments are each one file's name (DocumentArgument).
std::string ComposeCommandLine(const std::vector<std::string>& argv);
