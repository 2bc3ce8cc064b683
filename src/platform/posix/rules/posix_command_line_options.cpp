/*
 * Turns korvlink's arguments into one command. An option counts only as the first argument and
 * only when no file of its name exists; anything else opens the whole list as documents.
 * ParseCommandLineOptions checks "--" first, then the option table, where a wrong argument count
 * gives a usage error. DocumentArgument and UsageText do not depend on it.
 */
#include "platform/posix/rules/posix_command_line_options.h"

namespace {

struct Option {
    const char* name;
    PosixCommand command;
    bool takesFile;
};

// Names are matched exactly, case included; only --dry-run takes a file, so every other option
// must stand alone.
constexpr Option kOptions[] = {
    {"--help", PosixCommand::kHelp, false},
    {"--version", PosixCommand::kVersion, false},
    {"--unregister", PosixCommand::kUnregister, false},
    {"--dry-run", PosixCommand::kDryRun, true},
};

constexpr char kEndOfOptions[] = "--";

PosixCommandLine UsageError(const std::string& error) { return {PosixCommand::kUsageError, {}, error}; }

}  // namespace

PosixCommandLine ParseCommandLineOptions(const std::vector<std::string>& arguments,
                                         const std::function<bool(const std::string&)>& fileExists) {
    // The fallback for every case that is not an option: all arguments, the first included, are
    // documents.
    const PosixCommandLine open{PosixCommand::kOpen, arguments, {}};
    if (arguments.empty()) return open;
    const std::string& first = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());

    // "--" before a file always ends the options; alone, it may be a document's name.
    if (first == kEndOfOptions) {
        // Example: ["--", "x"] opens x alone. ["--"] opens nothing (an empty document list) unless
        // a file named "--" exists, which is then opened.
        return !rest.empty() || !fileExists(first) ? PosixCommandLine{PosixCommand::kOpen, rest, {}} : open;
    }
    for (const Option& option : kOptions) {
        if (first != option.name) continue;
        // A document of that name is opened, as it was before korvlink had options.
        if (fileExists(first)) return open;
        // Example: ["--help", "a"] fails here, while ["--dry-run"] or ["--dry-run", "a", "b"] fail
        // on the next line.
        if (!option.takesFile && !rest.empty()) return UsageError(first + " takes no argument");
        if (option.takesFile && rest.size() != 1) return UsageError(first + " needs exactly one file");
        return {option.command, rest, {}};
    }
    return open;
}

std::string DocumentArgument(const std::string& argument) {
    // Only a name starting with a blank or a double quote gets "./" in front, e.g. "\"x" becomes
    // "./\"x". Every other name, an empty one included, comes back unchanged.
    if (argument.empty() || (argument[0] != ' ' && argument[0] != '"')) return argument;
    return "./" + argument;
}

std::string UsageText(const std::string& programName) {
    const std::string& p = programName;
    return "Usage: " + p + " [FILE]\n"
           "       " + p + " --dry-run FILE\n"
           "       " + p + " --unregister | --help | --version\n"
           "\n"
           "Opens a Korvo document: the emulator command when FILE and its resource fork %FILE\n"
           "lie side by side, the viewer command when only one of them exists. Without FILE it\n"
           "shows the setup dialog, where both commands are set.\n"
           "\n"
           "  --dry-run FILE  tell which rule applies to FILE and what would start, with its\n"
           "                  arguments quoted for a shell; start nothing, write nothing\n"
           "  --unregister    undo Install: take " + p + " out of the desktop's defaults\n"
           "  --help          show this help\n"
           "  --version       show the version\n"
           "  --              end of options: `" + p + " -- FILE` opens FILE whatever its name\n"
           "\n"
           "An option counts only when no file of its name exists here, so a document named\n"
           "--help opens.\n"
           "\n"
           "Exit status: 0 when done, also when a document's message was shown; with --dry-run\n"
           "0 when something would start, 1 when nothing would. 1 too when the setup dialog\n"
           "cannot open, a setting cannot be saved or --unregister cannot undo everything;\n"
           "2 when an option is used wrongly.\n";
}
