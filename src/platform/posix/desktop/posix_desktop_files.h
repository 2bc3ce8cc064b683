#pragma once

// Where the desktop registration keeps its files, and the desktop's tools it runs after
// changing them: for Install (posix_desktop_registration.cpp) and --unregister
// (posix_desktop_unregistration.cpp) alike. The files themselves go through
// posix_safe_files.h.

#include <string>
#include <vector>

#include "platform/write_result.h"

// $XDG_DATA_HOME/applications, which holds the hidden desktop entry.
std::string DesktopApplicationsFolder();
std::string DesktopEntryPath();
// $XDG_DATA_HOME/korvlink/korvlink: the symbolic link to the executable, when openers cannot
// start it by its own path.
std::string DesktopLinkPath();
// $XDG_CONFIG_HOME/mimeapps.list: the user's default applications.
std::string MimeAppsListPath();
// The desktops' own lists of the user's default applications, which GIO reads before
// mimeapps.list: every "<desktop>-mimeapps.list" in $XDG_CONFIG_HOME and in
// $XDG_DATA_HOME/applications, for any desktop (the user may log in to several).
std::vector<std::string> DesktopMimeAppsListPaths();
// registry.reg beside the settings: the registry key Install writes on Windows.
std::string RegistryFilePath();
// $XDG_DATA_HOME/mime, the user's MIME database, and the resource forks' type in it.
std::string UserMimeFolder();
std::string UserMimePackagePath();

// The resource forks' type as the installation of `executable` ships it:
// <prefix>/share/mime/packages/korvlink.xml, found from the executable's folder.
std::string InstalledMimePackagePath(const std::string& executable);
// Whether the desktop knows the type from that installation already: the file is there, and its
// share folder is one of $XDG_DATA_DIRS, whose database the system keeps up to date (a package's
// trigger). Not so for a build tree or a copy under ~/.local.
bool MimeTypeInstalledForSystem(const std::string& executable);
// Whether the installation of `executable` lies where every user's openers find its own
// opener entry: the first file of the entry's name in the applications folders of
// $XDG_DATA_DIRS (the one openers take) names, in its Exec line, a program that PATH finds to be
// `executable` itself. That entry, the package's, is hidden and claims no type; the defaults
// Install sets can name it, and go with it when the package is removed. Not so for a build tree
// or a copy under ~/.local, nor where the first such file is the user's own entry (the user's
// data folder among $XDG_DATA_DIRS).
bool DesktopEntryInstalledForSystem(const std::string& executable);
// Whether both paths name one existing file.
bool SameExistingFile(const std::string& a, const std::string& b);

// Each tool has 30 seconds (far more than it needs) to finish; one still running then is ended
// with whatever it started, and counts as a failed one. The environment variable
// KORVLINK_TOOL_TIME_LIMIT, in whole seconds, makes the limit shorter (for tests); it never
// makes it longer.
//
// Rebuilds the MIME cache of the applications folder when the desktop's tool is installed.
// Some openers read only the cache; the others do not need it, so a missing or failing tool
// changes nothing for them.
void RefreshDesktopDatabase();
// Rebuilds the user's MIME database (update-mime-database), without which desktops do not see
// a type added or removed there. A missing or failing tool is reported against the folder.
WriteResult RefreshUserMimeDatabase();
