#pragma once

// UTF-8 as GLib accepts it, and as Windows' own conversion does: no stray continuation byte, no
// cut or overlong sequence, no UTF-16 surrogate, nothing beyond U+10FFFF. One rule for every
// backend: the desktop files korvlink writes, the bytes GTK shows, and telling KORVLINK.EXE's
// UTF-8 settings from those earlier versions saved in the system's ANSI code page (a text in a
// single-byte code page that holds a byte above 127 is almost never well-formed UTF-8).

#include <cstddef>
#include <string_view>

// The length of the UTF-8 sequence at the start of `text` (not empty), or 0 when it is not a
// valid one.
std::size_t Utf8SequenceLength(std::string_view text);

bool IsValidUtf8(std::string_view text);
