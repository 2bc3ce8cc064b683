#pragma once

// What the recorder (tests/e2e/recorder.c) wrote: each argument it received followed by a NUL
// byte, then "marker=..." and what else it was asked to tell. korvlink does not wait for the
// program it starts, so the file is waited for (bounded) before it is read.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "file_text.h"

// The recorder's parts, in order; none when nothing was recorded within ten seconds.
inline std::vector<std::string> WaitForRecording(const std::string& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string bytes = ReadFileText(path);
    if (bytes.empty()) return {};
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1) {
        parts.push_back(bytes.substr(start, nul - start));
    }
    parts.push_back(bytes.substr(start));
    return parts;
}
