#pragma once

// The real Windows services behind System. Texts are in the process's ANSI code page, which the
// application manifest makes UTF-8 (Windows 10 1903 and later), so the 8-bit (A) entry points
// carry every character a name can hold. Where they cannot serve, the wide (W) ones are used:
// file names of any length (the presence test, the start, the settings files), with no name
// ever matched as a pattern.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/system.h"

class Win32System : public System {
public:
    std::string CommandLine() const override;
    std::string ModuleFileName() const override;
    void QuietCriticalErrors() override;
    PathStyle Style() const override { return PathStyle::kWindows; }

    // `fileName` (KORVLINK.INI) is looked for in the user's own settings folder, then where
    // earlier versions kept it (win32_settings_files.h says where, and in which order), key by
    // key. A value that is not UTF-8 was saved in the system's ANSI code page by an earlier
    // version and is read in that code page.
    // A file that cannot be read is passed over, as a missing one is; ProfileFileReads tells
    // them apart.
    ProfileValue ReadProfileKey(const std::string& fileName, const std::string& section, const std::string& key,
                                const std::string& defaultValue) override;
    std::vector<ProfileRead> ProfileFileReads(const std::string& fileName) override;
    // Writes the user's own file, %APPDATA%\korvlink\<fileName>, which any user can write: only
    // the key's line changes, and the file is replaced whole (a temporary beside it, flushed,
    // then moved over it), so it is never left torn. A failure names the file with
    // FormatMessage's words.
    WriteResult WriteProfileText(const std::string& fileName, const std::string& section,
                                 const std::string& key, const std::string& value) override;

    // Present: the volume answers (GetVolumeInformationW on the full path's root) and the full
    // path, in its extended-length form, names an entry (GetFileAttributesExW, which expands no
    // wildcards: '*' and '?' name nothing).
    bool PathIsPresent(const std::string& path) override;
    bool FileNamesIgnoreCase() const override { return true; }
    // None under UTF-8; the code page's own where the manifest is not honoured.
    IsLeadByteFn LeadBytes() const override;

    // CreateProcessW of the launched command line, shown normally, as WinExec would start it
    // (WinExec is limited to the ANSI code page and to short paths): above 31 when started,
    // else WinExec's code for the system's error.
    int StartProgram(const std::string& command, const std::string& document) override;
    bool IsHandedBack(const std::string& document) const override;

    // Writes HKEY_CURRENT_USER\Software\Classes\<keyPath>, which a standard user may write and
    // which HKEY_CLASSES_ROOT shows that user before the machine's own classes. Where keyPath is
    // a verb's command ("<class>\shell\<verb>\command"), the verb is also made the one Explorer
    // runs on a double-click: the default value of "<class>\shell" (Windows gives Unknown\shell
    // "openas", the "Open with" dialog). Once all is written, Explorer is told that associations
    // changed (SHChangeNotify). A failure names the key with FormatMessage's words.
    WriteResult WriteShellOpenCommand(const std::string& keyPath, const std::string& command) override;

    // The program's emulator command, and those of its viewer presets whose program a start finds
    // (SearchPathW in this program's folder, the system folders, the Windows folder and PATH, as
    // WinExec looks; App Paths are not looked at), in the list's order; the default viewer is the
    // first of them, or none.
    SetupDefaults OfferedSetupDefaults(const SetupDefaults& programDefaults) override;
    // The texts were written for this shell.
    DesktopWords DesktopWording() const override { return {}; }

    // Windows has no dry run: a run always does what it says, so launcher mode never asks the
    // three calls after IsDryRun. Should one be asked, it tells of nothing that would start, and
    // a GUI program has no standard output to write on.
    bool IsDryRun() const override { return false; }
    ProgramToStart FindProgramToStart(const std::string& command, const std::string& /*document*/) override {
        return ProgramToStart{{command}, std::nullopt, {}};
    }
    std::string ShellWord(const std::string& text) const override { return text; }
    bool WriteStandardOutput(const std::string& /*text*/) override { return false; }
private:
    // One settings file behind a profile name, as it was read.
    struct SettingsFile {
        ProfileRead read;
        std::string bytes;  // ProfileRead::Outcome::kRead: the file's
        bool own = false;   // the user's own, the one korvlink writes
    };
    // The files behind `fileName` in the order keys are looked for, read once per run like the
    // Linux settings (not once per key): a write makes the next read read them again.
    const std::vector<SettingsFile>& SettingsFiles(const std::string& fileName);

    std::optional<std::pair<std::string, std::vector<SettingsFile>>> m_settings;
};
