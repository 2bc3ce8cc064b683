#pragma once

// Telling the text of settings files apart: KORVLINK.EXE runs with UTF-8 as its code page, while
// the settings that earlier versions saved are in the system's ANSI code page.

#include <string_view>

// Whether `text` is well-formed UTF-8: no stray continuation byte, no cut or overlong sequence,
// no UTF-16 surrogate, nothing above U+10FFFF. A text in a single-byte ANSI code page that holds
// a byte above 127 is almost never well-formed UTF-8 (an accented letter is one byte, which
// UTF-8 would need to be followed by continuation bytes).
bool IsValidUtf8(std::string_view text);
