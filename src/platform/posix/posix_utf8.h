#pragma once

// UTF-8 as the desktop's readers (GLib) accept it: no overlong forms, no surrogates, nothing
// beyond U+10FFFF.

#include <cstddef>
#include <string_view>

// The length of the UTF-8 sequence at the start of `text` (not empty), or 0 when it is not a
// valid one.
std::size_t Utf8SequenceLength(std::string_view text);

bool IsValidUtf8(std::string_view text);
