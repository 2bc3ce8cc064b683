#pragma once

// An in-memory System for tests: every answer is a field a test sets, and every call that
// changes the world is recorded in order. Profile files are real file texts, read and edited by
// the same rules as on Linux, so a test sees exactly what a file would hold.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"

class HeadlessSystem : public System {
public:
    std::string CommandLine() const override { return commandLine; }
    std::string ModuleFileName() const override { return moduleFileName; }
    void QuietCriticalErrors() override { events.push_back("quiet critical errors"); }
    PathStyle Style() const override { return style; }

    // A file in `refusedProfileFiles` reads as one that could not be read: every key its default.
    ProfileValue ReadProfileKey(const std::string& fileName, const std::string& section, const std::string& key,
                                const std::string& defaultValue) override;
    std::vector<ProfileRead> ProfileFileReads(const std::string& fileName) override;
    // A failure names the file by its name, with `writeFailureReason`.
    WriteResult WriteProfileText(const std::string& fileName, const std::string& section,
                                 const std::string& key, const std::string& value) override;

    bool PathIsPresent(const std::string& path) override;
    bool FileNamesIgnoreCase() const override { return ignoreCase; }
    IsLeadByteFn LeadBytes() const override { return leadBytes; }

    int StartProgram(const std::string& command, const std::string& document) override;
    bool IsHandedBack(const std::string& document) const override {
        return !handedBackDocument.empty() && handedBackDocument == document;
    }

    // A failure names "HKEY_CLASSES_ROOT\<keyPath>", with `writeFailureReason`.
    WriteResult WriteShellOpenCommand(const std::string& keyPath, const std::string& command) override;

    // `platformDefaults` where a test sets them (a platform with programs of its own), else the
    // program's own, as on Windows.
    SetupDefaults OfferedSetupDefaults(const SetupDefaults& programDefaults) override {
        return platformDefaults.value_or(programDefaults);
    }

    DesktopWords DesktopWording() const override { return desktopWords; }

    bool IsDryRun() const override { return dryRun; }
    // A model of the real split, enough for the tests' commands: the program name runs to the
    // first blank (empty when the command begins with one), the other arguments are the words
    // after it; the document comes last. The file is `programFiles`' entry for the name.
    ProgramToStart FindProgramToStart(const std::string& command, const std::string& document) override;
    // In single quotes, as a POSIX shell's word (the tests' words hold no single quote).
    std::string ShellWord(const std::string& text) const override { return "'" + text + "'"; }
    // Adds to `standardOutput`, unless `failStandardOutput`.
    bool WriteStandardOutput(const std::string& text) override;

    // What the system reports.
    std::string commandLine = "KORVLINK";
    std::string moduleFileName = "C:\\TOOLS\\KORVLINK.EXE";
    PathStyle style = PathStyle::kWindows;
    bool ignoreCase = true;
    IsLeadByteFn leadBytes = NoLeadBytes;
    std::set<std::string> presentPaths;
    std::string handedBackDocument;
    int startResult = kStartedMinimum + 1;
    bool failProfileWrites = false;
    bool failRegistryWrites = false;
    std::string writeFailureReason = "Permission denied";
    std::optional<SetupDefaults> platformDefaults;
    // None: the program's texts as they are, as on Windows.
    DesktopWords desktopWords;
    bool dryRun = false;
    // Program name -> the file a start would run; a name not here is found nowhere.
    std::map<std::string, std::string> programFiles;
    bool failStandardOutput = false;

    // Key path -> default value, as the registry holds them.
    std::map<std::string, std::string> registry;

    // Profile file name -> the file's bytes.
    std::map<std::string, std::string> profileFiles;
    // Profile file name -> why it cannot be read.
    std::map<std::string, std::string> refusedProfileFiles;

    // What was written on standard output.
    std::string standardOutput;

    // What happened, in order: "read S/K", "write S/K=V", "probe P", "start C | D",
    // "find C | D", ...
    std::vector<std::string> events;
};

// A stand-in for a double-byte ANSI code page (932): 0x81-0x9F and 0xE0-0xFC are lead bytes.
bool ShiftJisLeadBytes(unsigned char byte);
