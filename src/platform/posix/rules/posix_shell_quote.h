#pragma once

// Quoting for a POSIX shell, so that what korvlink prints can be pasted into a terminal.

#include <string>

// `text` as one word of a POSIX shell, whatever its bytes: in single quotes, inside which a
// shell takes every byte as it is, and each single quote of its own written as '\'' (the quoted
// part ends, an escaped quote follows, a new quoted part begins).
std::string ShellQuoted(const std::string& text);
