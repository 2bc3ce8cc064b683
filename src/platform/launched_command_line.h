#pragma once

// The text of a program start: the chosen command exactly as stored (no quotes added around its
// program, nothing trimmed), a blank, and the document's path in double quotes. Windows starts
// this text as it is; the user reads it in "Could not start ..." on every platform.

#include <string>
#include <string_view>

inline std::string LaunchedCommandLine(const std::string& command, const std::string& path) {
    return command + " \"" + path + "\"";
}

// The program a command line names, as Windows' C runtime reads argv[0]: up to the first blank
// or tab outside double quotes, the quotes left out, nothing escaped; a NUL ends the line.
// `end`, when given, gets where the name ends in `line`.
inline std::string CommandProgram(std::string_view line, std::size_t* end = nullptr) {
    std::string program;
    bool quoted = false;
    std::size_t i = 0;
    for (; i < line.size() && line[i] != '\0' && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else {
            program += line[i];
        }
    }
    if (end != nullptr) *end = i;
    return program;
}
