#pragma once

// Text a command prints for the user or a script (--help, --version, a usage error, a dry run's
// report).

#include <cstdio>
#include <string>

// Writes `text` to `stream` and flushes it. False when it did not all arrive (a full disk, a
// closed pipe): the command's exit status must then say it failed.
bool PrintAndFlush(std::FILE* stream, const std::string& text);
