#pragma once

// Whole files' bytes, as a test puts them in place and compares them.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes, or nothing when it cannot be read.
inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same, but "<missing>" where no regular file can be read (nothing there, a folder, a pipe),
// for a test that must tell a file that is gone from an empty one. A pipe is never opened: the
// open would wait for a writer.
inline std::string ReadFileTextOrMissing(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return "<missing>";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's bytes with `bytes`, making it if need be.
inline void WriteFileText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
