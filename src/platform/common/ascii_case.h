#pragma once

// ASCII case rules, the ones Windows applies where it compares names without regard to case in
// the "C" locale (INI sections and keys, combo box items, file patterns): only A-Z and a-z are
// folded, every other byte, UTF-8 sequences and ANSI code page letters included, is compared as
// it is. One copy for every backend and the core.

#include <algorithm>
#include <string_view>

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}
