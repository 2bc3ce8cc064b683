#pragma once

// Where KORVLINK.EXE keeps its settings, and where it looks for settings saved before it did.
//
// Setup mode writes the user's own file, %APPDATA%\korvlink\KORVLINK.INI, which a standard user
// can write. A read looks for each key in turn in:
//  1. that file;
//  2. the copy that Windows made for a 32-bit KORVLINK.EXE without a manifest when a standard
//     user saved into the Windows directory (%LOCALAPPDATA%\VirtualStore\Windows\KORVLINK.INI),
//     which that program went on reading as its own;
//  3. KORVLINK.INI in the Windows directory, where every earlier KORVLINK.EXE kept it.
// The first file that holds the key gives its value, an empty one included; a key in none of
// them is missing. So an existing installation's settings go on working, and what a user saves
// is theirs alone.

#include <string>
#include <vector>

struct SettingsFolders {
    std::wstring userSettings;  // %APPDATA%\korvlink; empty when unknown
    std::wstring localAppData;  // %LOCALAPPDATA%; empty when unknown
    std::wstring windows;       // the Windows directory, such as C:\WINDOWS; empty when unknown
};

// The files a read looks at, in order; the first one is the file setup mode writes. A folder
// that is unknown gives no file.
std::vector<std::wstring> SettingsFileReadOrder(const SettingsFolders& folders, const std::wstring& fileName);
