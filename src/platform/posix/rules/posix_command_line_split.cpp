/*
 * Splits a Windows-style command line into argv. CommandProgram takes argv[0] and leaves `i` where
 * the arguments begin. The loop then reads each later argument under the backslash and quote
 * rules, skipping any run of blanks and tabs between arguments.
 */
#include "platform/posix/rules/posix_command_line_split.h"

#include "platform/launched_command_line.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    // Only the text before the first NUL counts; with no NUL, find gives npos and substr keeps the
    // whole line.
    const std::string line = commandLine.substr(0, commandLine.find('\0'));
    std::vector<std::string> argv;
    std::size_t i = 0;

    // argv[0]: quotes toggle, nothing is escaped.
    argv.push_back(CommandProgram(line, &i));

    while (true) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        // Trailing blanks add no empty argument, because the loop ends once only separators
        // remain.
        if (i >= line.size()) break;
        std::string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !IsSeparator(line[i]))) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == '\\') {
                ++slashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // Example: three backslashes and a quote give one backslash and a literal quote;
                // four and a quote give two backslashes, and the quote toggles.
                argument.append(slashes / 2, '\\');
                if (slashes % 2 == 1) {
                    argument += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';  // "" inside quotes
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(slashes, '\\');
                // Backslashes that come before anything but a quote are all kept. The character
                // after them is taken unless it ends the argument or the line.
                if (i < line.size() && (quoted || !IsSeparator(line[i]))) argument += line[i++];
            }
        }
        // Pushed even when empty, so "" alone makes an empty argument.
        argv.push_back(argument);
    }
    return argv;
}
