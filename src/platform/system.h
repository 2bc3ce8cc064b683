#pragma once

// The operating-system services korvlink uses, one interface for every platform.
// Backends: posix/ (Linux), win32/ (the real Windows API) and headless/ (in memory, for tests).
// Texts are byte strings in the platform's 8-bit encoding (UTF-8 on Linux, the ANSI code page
// on Windows). Every operation runs on the process's one thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/lead_bytes.h"
#include "platform/profile_read.h"
#include "platform/write_result.h"

// How the platform writes paths, and where it keeps the program's own files.
enum class PathStyle {
    // Windows: the backslash, '/' and a drive's ':' separate; KORVLINK.HLP lies beside KORVLINK.EXE.
    kWindows,
    // Linux: only '/' separates (a file name may hold a backslash or ':'); <prefix>/bin/korvlink
    // keeps its help file in <prefix>/share/korvlink/.
    kPosix,
};

// What setup mode offers a new user: the two commands it shows for a key the settings do not
// hold, and the viewer list's presets, added to the list in this order.
struct SetupDefaults {
    std::string emulatorCommand;
    std::string viewerCommand;
    std::vector<std::string> viewerPresets;
};

// How the program's texts name the desktop where they were written for the Windows shell.
// Empty words keep those texts exactly as they are.
struct DesktopWords {
    // What the setup dialog's texts call the file manager in place of "Win95 Explorer" and
    // "Explorer" ("the file manager").
    std::string fileManager;
    // A line Install's notice adds before its last one: what Install changes on this desktop
    // beyond the registry key the notice names, and how to undo it.
    std::string installNoticeLine;
};

// What StartProgram would start for a command and a document, found as it would find it.
struct ProgramToStart {
    // The arguments the program would receive: its name first (empty when the command names
    // none), the document last.
    std::vector<std::string> arguments;
    // The file that would run; none when no program of that name would be found, or it may
    // not be executed.
    std::optional<std::string> file;
    // Without a file: why, in the platform's words (where it looked), as one sentence.
    std::string whyNoFile;
};

// The environment variable that marks a program korvlink started; its value names the document.
inline constexpr const char kOpenedDocumentVariable[] = "KORVLINK_OPENED_DOCUMENT";

class System {
public:
    virtual ~System() = default;

    // --- Process -------------------------------------------------------------------------
    // The whole process command line, program name first, as the Windows runtime sees it.
    // On Linux it is composed from argv, each argument wrapped in double quotes.
    virtual std::string CommandLine() const = 0;
    // The full path of the running executable, as the platform reports it.
    virtual std::string ModuleFileName() const = 0;
    // Called once before anything else: file probes on empty drives must fail quietly
    // instead of raising system boxes.
    virtual void QuietCriticalErrors() = 0;
    virtual PathStyle Style() const = 0;

    // --- Settings (private profile files) -------------------------------------------------
    // Reads `key` of `section` from the profile file `fileName`, a name without directory whose
    // folder the backend knows: on Linux ${XDG_CONFIG_HOME:-$HOME/.config}/korvlink/; on Windows
    // the user's %APPDATA%\korvlink\, and for a key that file lacks, the VirtualStore copy and
    // then the Windows directory's file, where earlier versions kept their settings. Missing
    // file, section or key give `defaultValue` without its trailing blanks; the result holds at
    // most 4095 bytes. The value says which file it came from, or that it is the default.
    virtual ProfileValue ReadProfileKey(const std::string& fileName, const std::string& section,
                                        const std::string& key, const std::string& defaultValue) = 0;
    // The same, the text alone.
    std::string ReadProfileText(const std::string& fileName, const std::string& section, const std::string& key,
                                const std::string& defaultValue) {
        return ReadProfileKey(fileName, section, key, defaultValue).text;
    }
    // What reading the files behind `fileName` found, the user's own first: each read, missing,
    // or refused with its reason. The files are read once for this and for the keys, until a
    // write changes them.
    virtual std::vector<ProfileRead> ProfileFileReads(const std::string& fileName) = 0;
    // Writes `value` as the one line of `key` in `section` of the first file a read looks at
    // (never the older copies on Windows), creating what is missing and keeping every other
    // line. The value is stored so that a read gives it back (see IniValueToWrite). On failure
    // the previous file is left whole and the result names the file by its full path, with the
    // system's reason.
    virtual WriteResult WriteProfileText(const std::string& fileName, const std::string& section,
                                         const std::string& key, const std::string& value) = 0;

    // --- Files ---------------------------------------------------------------------------
    // True when `path` names an existing entry of any kind (file, directory, other) on a
    // volume that answers. A relative path is taken relative to the current directory.
    virtual bool PathIsPresent(const std::string& path) = 0;
    // True when the platform's file names ignore letter case (so a path may be lower-cased).
    virtual bool FileNamesIgnoreCase() const = 0;
    // Which bytes begin a double-byte character in the platform's 8-bit encoding.
    virtual IsLeadByteFn LeadBytes() const = 0;

    // --- Programs ------------------------------------------------------------------------
    // Starts `command` (a program path, optionally followed by parameters) on `document`, with
    // the normal show state, and does not wait for it. The document reaches the program as one
    // argument. The started program's environment carries kOpenedDocumentVariable naming the
    // document. Returns, like WinExec, a value above 31 when the program was started.
    virtual int StartProgram(const std::string& command, const std::string& document) = 0;
    // True when this process was started, directly or through the desktop, by a program that
    // korvlink started on `document` itself: opening it again would loop. Where the platform
    // keeps a record of recent starts (Linux, under $XDG_RUNTIME_DIR), also when `document` was
    // started too often in a row: a loop through a program that lost the environment's marker.
    // Asked only when a program is about to start; after false, StartProgram is called at once
    // (the record stays locked in between, so that concurrent starts are counted).
    virtual bool IsHandedBack(const std::string& document) const = 0;

    // --- Shell registration ----------------------------------------------------------------
    // Writes `command` as the default value of HKEY_CLASSES_ROOT\<keyPath>, creating every key
    // on the path that is missing, and replacing whatever was there. Where the desktop is not the
    // Windows shell, also registers the program with the desktop, so that opening a document of
    // no known type starts `command` with the document in place of %1. Every file or key of the
    // registration that could not be written is in the result, by its full path or name, with
    // the system's reason; what it held before is then left whole.
    virtual WriteResult WriteShellOpenCommand(const std::string& keyPath, const std::string& command) = 0;

    // --- What a new user is offered ------------------------------------------------------
    // The defaults setup mode offers, given the program's own, which name Windows programs
    // (Wordpad.exe, an emulator under x:\). Windows offers the emulator command and the viewer
    // presets a start finds, the first of those as the default viewer (none: no default viewer;
    // WordPad is gone from Windows 11 24H2). A platform where they name no program offers its
    // own instead: Linux the viewers it finds on PATH, and no emulator command (so the launcher
    // says it is not defined, which tells the user what to do).
    virtual SetupDefaults OfferedSetupDefaults(const SetupDefaults& programDefaults) = 0;
    // How the setup dialog and Install's notice name this desktop: Windows keeps the program's
    // texts (no words); Linux speaks of the file manager, and says that Install also makes
    // korvlink the desktop's opener and how to undo that.
    virtual DesktopWords DesktopWording() const = 0;

    // --- Telling instead of doing (a dry run) --------------------------------------------
    // True when this run only tells what opening the document would do (Linux's `--dry-run`):
    // launcher mode then writes its plan on standard output and starts, shows and writes
    // nothing; IsHandedBack only reads the record of recent starts. False where there is no
    // dry run (Windows).
    virtual bool IsDryRun() const = 0;
    // What StartProgram(command, document) would start, asked of the same places, starting
    // nothing.
    virtual ProgramToStart FindProgramToStart(const std::string& command, const std::string& document) = 0;
    // `text` as one word of the platform's shell, whatever its bytes: what a dry run prints can
    // be pasted into a terminal as it stands.
    virtual std::string ShellWord(const std::string& text) const = 0;
    // Writes `text` on standard output; false when not all of it got there.
    virtual bool WriteStandardOutput(const std::string& text) = 0;
};

// WinExec's results: above 31 the program was started.
inline constexpr int kStartedMinimum = 32;
inline constexpr int kStartFileNotFound = 2;
inline constexpr int kStartPathNotFound = 3;
inline constexpr int kStartAccessDenied = 5;
inline constexpr int kStartBadFormat = 11;
inline constexpr int kStartOutOfResources = 0;
