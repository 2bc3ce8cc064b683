#pragma once

// The program's icon at the size a window needs at its scale. The executable carries each icon
// at the sizes screens of 100 % to 200 % ask for; an image of the exact size stays sharp, where
// one loaded at the default size would be stretched.

#include "platform/win32/win32_api.h"

// The main screen's pixels per inch as Windows gives it to a DPI-aware program (96 at 100 %).
int Win32ScreenDpi();

// The pixels per inch of the screen `window` is on (96 at 100 %): the window's own where Windows
// tells it (Windows 10 1607 and later), else the main screen's.
int Win32WindowDpi(HWND window);

// Icon resource `id` of the executable at `pixels` square, loaded once and kept while the
// program runs; null when there is no such icon.
HICON Win32IconAtSize(int id, int pixels);

// `icon`, when it is one of ours, at `pixels` square; any other icon as it is.
HICON Win32SameIconAtSize(HICON icon, int pixels);
