#pragma once

// A stand-in for the system's data folders ($XDG_DATA_DIRS), for tests that start the desktop's
// openers: the common MIME types as the MIME database's package ships them, compiled as its
// trigger compiles them, and nothing else of this machine's. With /usr/share itself, whatever is
// installed there would change what the openers do: korvlink's own package (its opener entry,
// the resource forks' type) above all.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "process.h"

// The common types' definitions, where the MIME database's package installs them.
inline constexpr char kCommonMimeTypes[] = "/usr/share/mime/packages/freedesktop.org.xml";

// Makes `folder` such a data folder: an applications folder, empty, and a MIME database of the
// common types only.
inline void MakeSystemShare(const std::string& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder + "/applications");
    fs::create_directories(folder + "/mime/packages");
    fs::copy_file(kCommonMimeTypes, folder + "/mime/packages/freedesktop.org.xml");
    // Without fsync: the folder is thrown away with the test.
    const ProcessResult compiled =
        RunProcess({{"update-mime-database", folder + "/mime"}, {"PATH=/usr/bin:/bin", "PKGSYSTEM_ENABLE_FSYNC=0"}});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output << compiled.errors;
}
