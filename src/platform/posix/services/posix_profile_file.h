#pragma once

// Where korvlink keeps its files on Linux. They are read and written by the rules of
// posix_safe_files.h.

#include <string>

// ${variable:-$HOME/<underHome>}, an XDG base directory such as XDG_DATA_HOME; a relative
// setting is ignored.
std::string XdgBaseDirectory(const char* variable, const std::string& underHome);

// ${XDG_CONFIG_HOME:-$HOME/.config}/korvlink: what Windows calls the Windows directory.
std::string ProfileDirectory();
