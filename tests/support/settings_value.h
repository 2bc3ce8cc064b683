#pragma once

// One key of a settings file's [Setup] section, set as the program sets it: the file edited line
// by line under its lock and replaced whole. The tests that write from many processes at once
// and the ones that check what a write keeps go the same way.

#include <string>
#include <string_view>

#include "platform/common/ini_text.h"
#include "platform/posix/services/posix_safe_files.h"

// Whether the file now holds `key`=`value`.
inline bool SetValue(const std::string& path, const std::string& key, const std::string& value) {
    return UpdateFileAtomically(path, [&](std::string_view old) { return WithIniValue(old, "Setup", key, value); })
        .Written();
}
