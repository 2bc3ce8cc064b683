#pragma once

// A whole file's bytes, or nothing when it cannot be read: what a test compares.

#include <fstream>
#include <iterator>
#include <string>

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
