#pragma once

// Where Linux finds the program of a command, and which viewers korvlink offers there.

#include <string>
#include <vector>

// The paths tried for `name`, in order, as posix_spawnp tries them: a name holding a '/' is
// that path alone; any other is looked for in each folder of `pathVariable` (the value of PATH,
// null when it is unset: then the C library's default "/bin:/usr/bin"), an empty folder entry
// meaning the current folder (the name itself). An empty name gives nothing.
std::vector<std::string> ProgramCandidates(const std::string& name, const char* pathVariable);

// The viewers setup mode offers on Linux, each when it is found on PATH, in this order: common
// graphical text editors, then hex editors. Graphical only: korvlink starts a program without a
// terminal, so a terminal editor would never show. Not an opener such as xdg-open: it would hand
// the document back to the desktop, which chose korvlink for it.
inline constexpr const char* kLinuxViewers[] = {
    "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma", "geany", "ghex", "okteta",
};
