// What a dry run asks of Linux: the program a start would run, found on PATH as posix_spawnp
// finds it; words for a POSIX shell; and standard output.

#include <cstdio>

#include "platform/posix/rules/posix_shell_quote.h"
#include "platform/posix/services/posix_print.h"
#include "platform/posix/services/posix_system.h"

ProgramToStart PosixSystem::FindProgramToStart(const std::string& command, const std::string& document) {
    ProgramToStart start;
    start.arguments = ProgramArguments(command, document);
    // A command that names no program starts nothing, as StartProgram refuses it.
    if (!start.arguments.front().empty()) start.file = FindProgram(start.arguments.front(), ProgramPlaces::kAll);
    if (!start.file) {
        start.whyNoFile = "No program " + ShellWord(start.arguments.front()) +
                          " is found on PATH, or it may not be executed.";
    }
    return start;
}

std::string PosixSystem::ShellWord(const std::string& text) const { return ShellQuoted(text); }

bool PosixSystem::WriteStandardOutput(const std::string& text) { return PrintAndFlush(stdout, text); }
