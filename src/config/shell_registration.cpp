#include "config/shell_registration.h"

#include <algorithm>

std::string ShellOpenCommand(const std::string& modulePath) {
    // Decided on the text as it is stored: a line break in a folder's name is written as a blank
    // (a registry text file has no line break inside a value), and needs the quotes as much.
    std::string program = modulePath;
    std::replace(program.begin(), program.end(), '\r', ' ');
    std::replace(program.begin(), program.end(), '\n', ' ');
    if (program.find_first_of(" \t") != std::string::npos) program = "\"" + program + "\"";
    return program + " \"%1\"";
}
