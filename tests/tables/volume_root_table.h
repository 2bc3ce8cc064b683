#pragma once

// Full Windows paths and the root of the volume each lies on. Shared by the unit test of our rule
// and by the Wine check, which has Windows' own root finder (PathCchSkipRoot: the root is what it
// skips) take the same paths.

#include <string>
#include <vector>

struct VolumeRootRow {
    std::string fullPath;
    std::string root;
    // Our own rule, with nothing of Windows' to compare: GetFullPathNameW has made every '/' a
    // '\' before a path reaches the rule (PathCchSkipRoot takes only '\'), and an empty path has
    // no root at all.
    bool ownRule = false;
    // The row needs a double-byte ANSI code page (932): 0x95 is a lead byte there.
    bool doubleByte = false;
};

inline const std::vector<VolumeRootRow> kVolumeRootRows = {
    {"C:\\mac\\report", "C:\\"},
    {"c:/mac/report", "c:/", true},
    {"C:\\", "C:\\"},
    {"\\\\server\\share\\dir\\file", "\\\\server\\share\\"},
    {"//server/share/file", "//server/share/", true},
    {"\\\\server\\share\\", "\\\\server\\share\\"},
    {"\\\\?\\C:\\dir\\file", "\\\\?\\C:\\"},
    {"\\\\.\\C:\\dir", "\\\\.\\C:\\"},
    // The extended form of a network path: "UNC" names no share, the two names after it do.
    {"\\\\?\\UNC\\server\\share\\dir\\file", "\\\\?\\UNC\\server\\share\\"},
    {"\\\\?\\unc\\server\\share\\file", "\\\\?\\unc\\server\\share\\"},
    {"\\\\?\\UNC\\server\\share\\", "\\\\?\\UNC\\server\\share\\"},
    {"\\\\?\\UNC\\server\\share", "\\\\?\\UNC\\server\\share"},
    {"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\dir",
     "\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\"},
    // Without the separator that ends it, the root is the whole path.
    {"\\\\server\\share", "\\\\server\\share"},
    {"C:", "C:"},
    {"", "", true},
    // Under code page 932, 0x95 0x5C is one character of the server's name.
    {"\\\\\x95\\srv\\share\\file", "\\\\\x95\\srv\\share\\", false, true},
    {"\\\\\x95\\srv\\share\\file", "\\\\\x95\\srv\\"},
};
