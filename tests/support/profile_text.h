#pragma once

// A settings file that names both commands, as Windows' own editors write one (CR LF): what the
// Windows drivers put in place before KORVLINK.EXE runs, and expect back after it saves. Plain
// C++, for the Windows programs as much as the Linux tests.

#include <string>

inline std::string ProfileText(const std::string& emulator, const std::string& viewer) {
    return "[Setup]\r\nKorvo path=" + emulator + "\r\nViewer path=" + viewer + "\r\n";
}
