#pragma once

// Choosing what to start for a document, and the messages the user sees when nothing starts.

#include <string>
#include <vector>

#include "launcher/document_names.h"
#include "platform/launched_command_line.h"
#include "platform/profile_read.h"

inline constexpr char kCannotFindFile[] = "Cannot find file ";
inline constexpr char kEmulatorNotDefined[] = "Korvo path is not defined!";
inline constexpr char kViewerNotDefined[] = "Viewer path is not defined!";
inline constexpr char kCouldNotStart[] = "Could not start ";

// Which of launcher mode's rules decided, told as it is by a dry run.
enum class LaunchRule {
    kBothPresent,    // the emulator on the data file
    kDataOnly,       // the viewer on the data file
    kCompanionOnly,  // the viewer on the resource fork
    kNeither,        // "Cannot find file"
    kHandedBack,     // a loop: the document came back from a program korvlink started for it
};

struct LaunchDecision {
    enum class Action { kStart, kReport };
    Action action = Action::kReport;
    LaunchRule rule = LaunchRule::kNeither;
    std::string command;   // kStart: the emulator or viewer command, exactly as stored
    std::string argument;  // kStart: the path the program receives
    std::string message;   // kReport: what the user is told
};

// Both files present: the emulator on the data path. Exactly one: the viewer on the one that is
// present (a file that exists, even when only the companion does). Neither: "Cannot find file "
// and the document path. Only the chosen command is examined, and only an empty one (no
// characters at all; blanks count as set) is reported as not defined.
LaunchDecision DecideLaunch(const DocumentPaths& paths, bool dataPresent, bool companionPresent,
                            const std::string& emulatorCommand, const std::string& viewerCommand);

// A command reported as not defined when a settings file that could hold it was not read: the
// message keeps its first line, and names each such file and the reason on a line of its own
// ("<path>: <reason>"), so that the user mends the file rather than setting the command again.
// A command the user's own file holds, empty, was left empty by the user: the message stays.
LaunchDecision NamingUnreadSettings(LaunchDecision decision, const ProfileValue& chosenCommand,
                                    const std::vector<ProfileRead>& settingsReads);

// Refusing the start of `command` on `document`, which the program korvlink started for it
// handed back: the message names that program as the command line names it (CommandProgram),
// or the whole command when that is empty.
LaunchDecision HandedBack(const std::string& document, const std::string& command);
