#pragma once

// The resource forks' MIME type as Install adds it for one user, and where desktops look for
// such types. Pure functions.

#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/desktop/posix_mime_package_text.h"

// The package's text with a comment that marks it as Install's: --unregister removes a file
// that carries it, and leaves one the package (or `cmake --install`) put there.
std::string UserMimePackageText();
bool IsUserMimePackage(std::string_view file);
// Why Install did not write the user's copy of the type: a file without the mark is someone
// else's (the user's own, another program's), which Install never replaces.
inline constexpr char kKeptNotInstalls[] = "Not written by korvlink's Install, so it was kept as it is";

// The folders of $XDG_DATA_DIRS (`value`; null when unset), in order: "/usr/local/share" and
// "/usr/share" when it is unset or empty. Relative entries are ignored, as the variable's rules
// say; a trailing slash is dropped.
std::vector<std::string> XdgDataDirs(const char* value);
