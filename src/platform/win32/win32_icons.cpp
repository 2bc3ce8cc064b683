#include "platform/win32/win32_icons.h"

#include <map>
#include <utility>

namespace {

// Loaded icons by resource id and size. A few, kept for the program's life: windows that show
// one may outlive any owner we could give it.
std::map<std::pair<int, int>, HICON>& LoadedIcons() {
    static std::map<std::pair<int, int>, HICON> icons;
    return icons;
}

}  // namespace

int Win32WindowDpi(HWND window) {
    // Looked up, not linked: the executable still starts where the function is missing.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    const int dpi = getDpiForWindow != nullptr && window != nullptr ? static_cast<int>(getDpiForWindow(window)) : 0;
    return dpi > 0 ? dpi : Win32ScreenDpi();
}

HICON Win32IconAtSize(int id, int pixels) {
    HICON& icon = LoadedIcons()[{id, pixels}];
    if (icon == nullptr) {
        icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, pixels, pixels, 0));
    }
    return icon;
}

HICON Win32SameIconAtSize(HICON icon, int pixels) {
    for (const auto& [key, loaded] : LoadedIcons()) {
        if (loaded == icon && icon != nullptr) {
            const HICON sized = Win32IconAtSize(key.first, pixels);
            return sized != nullptr ? sized : icon;
        }
    }
    return icon;
}

int Win32ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}
