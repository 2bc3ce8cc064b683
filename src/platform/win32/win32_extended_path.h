#pragma once

// The extended-length form of a full Windows path ("\\?\C:\..." or "\\?\UNC\server\share\..."),
// which the wide file functions take at any length, whatever the system's long-path setting.
// Windows does not normalise a path in that form (no "." or "..", no '/' for '\', trailing dots
// and blanks kept), so it is only given to a path that GetFullPathNameW has made whole already.

#include <string>

// "C:\dir\file" -> "\\?\C:\dir\file"; "\\server\share\file" -> "\\?\UNC\server\share\file".
// A path already in an extended or a device form ("\\?\...", "\\.\...") stays as it is, and so
// does any other text (a relative path has no extended form).
std::string ExtendedLengthPath(const std::string& fullPath);
// The same for the wide text that the wide functions take.
std::wstring ExtendedLengthPath(const std::wstring& fullPath);
