#pragma once

// korvlink's options on Linux. A file manager starts korvlink with a document, a user in a
// terminal may ask it for help first: `--help`, `--version`, `--unregister` and `--dry-run FILE`.
// Documents may be called anything, so an option counts only where no file of its name exists
// (relative to the current folder): a document named "--help" still opens. "--" ends the
// options, so `korvlink -- FILE` always opens FILE ("--" alone is setup mode, or the document
// "--" where there is one). Options come first; anything else, an
// unknown "--name" among them, is a document as it always was (a missing one is then "Cannot
// find file", as for any other name).

#include <functional>
#include <string>
#include <vector>

enum class PosixCommand {
    kOpen,        // launcher mode on `arguments`, or setup mode when there are none
    kHelp,
    kVersion,
    kUnregister,
    kDryRun,      // what opening `arguments[0]` would start, starting nothing
    kUsageError,  // `error` says what is wrong
};

struct PosixCommandLine {
    PosixCommand command = PosixCommand::kOpen;
    std::vector<std::string> arguments;
    std::string error;
};

// `arguments` are argv without the program name; `fileExists` tells whether a name is a file
// (asked only of a name that would be an option). An option that takes no operand given one,
// and --dry-run given none or more than one, are usage errors.
PosixCommandLine ParseCommandLineOptions(const std::vector<std::string>& arguments,
                                         const std::function<bool(const std::string&)>& fileExists);

// An argument as the composed command line carries it, so that it names one file exactly: the
// tail rules drop a tail's leading blanks and double quotes (Windows' own, kept for Windows), so
// a relative name that begins with one gets "./" in front. Every other argument, and an empty
// one, stays as it is (relative names stay relative).
std::string DocumentArgument(const std::string& argument);

// What `korvlink --help` prints, for the program called `programName`.
std::string UsageText(const std::string& programName);

// The exit status of an option used wrongly (a dry run's are launcher mode's: launch_report.h).
inline constexpr int kExitUsage = 2;
