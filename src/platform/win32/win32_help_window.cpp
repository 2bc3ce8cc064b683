#include "platform/win32/win32_help_window.h"

#include <algorithm>
#include <optional>

#include "platform/common/help_file.h"
#include "platform/win32/win32_icons.h"
#include "platform/win32/win32_api.h"

namespace {

constexpr char kWindowClass[] = "KorvlinkHelp";
constexpr int kTextId = 1;
// The window fits lines of this many characters, and this many lines, where the screen allows.
constexpr int kColumns = 100;
constexpr int kRows = 36;
// Narrowed to fit beside the dialog, it still shows lines of this many characters.
constexpr int kMinColumns = 40;

std::optional<std::string> ReadHelpFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

// A multi-line edit breaks lines at CR LF only.
std::string WithCrLf(const std::string& text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

// The help text keeps columns aligned with blanks, so it is shown in a fixed-pitch font: 9 points
// at `dpi`.
HFONT CreateHelpFont(int dpi) {
    return CreateFontA(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
}

// The text field's font and its margins of 6 pixels at 100 %.
void UseFont(HWND text, HFONT font, int dpi) {
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    const int margin = MulDiv(6, dpi, 96);
    SendMessageA(text, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

// The text field's keys before the field's own handling: Escape closes the window, as it closes
// the help window on Linux.
LRESULT CALLBACK HelpTextProcedure(HWND text, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto fieldProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(text, GWLP_USERDATA));
    if (wParam == VK_ESCAPE && (message == WM_KEYDOWN || message == WM_CHAR)) {
        if (message == WM_KEYDOWN) PostMessageA(GetParent(text), WM_CLOSE, 0, 0);
        return 0;
    }
    return CallWindowProcA(fieldProcedure, text, message, wParam, lParam);
}

// The outer width of a window whose text field shows lines of `columns` characters in `font`.
struct HelpWindowMetrics {
    int charWidth;
    int lineHeight;
    int chrome;  // the width the window adds to its lines: frame, margins, scroll bar
};

HelpWindowMetrics MetricsOf(HFONT font, DWORD style, DWORD exStyle) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    const int margins = 2 * (GetSystemMetrics(SM_CXEDGE) + 6);
    RECT frame = {0, 0, GetSystemMetrics(SM_CXVSCROLL) + margins, margins};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {metrics.tmAveCharWidth, metrics.tmHeight, frame.right - frame.left};
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Where the window goes: beside `dialog`, so that it covers none of it, inside the work area.
// On the dialog's right where it fits there, else on its left; where neither side has room for
// kColumns, the side with more room, the window narrowed to it (its lines wrap) but not below
// kMinColumns; where even that does not fit, at that side's edge of the work area, over part of
// the dialog. Its top is the dialog's, moved up as far as its height needs. Without a visible
// dialog: the work area's top left corner.
RECT HelpWindowPlace(HWND dialog, const HelpWindowMetrics& metrics, DWORD style, DWORD exStyle) {
    const RECT work = WorkAreaOf(dialog);
    RECT rows = {0, 0, 0, kRows * metrics.lineHeight + 2 * (GetSystemMetrics(SM_CXEDGE) + 6)};
    AdjustWindowRectEx(&rows, style, FALSE, exStyle);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const int height = std::min<int>(rows.bottom - rows.top, workHeight);
    const int wanted = std::min(kColumns * metrics.charWidth + metrics.chrome, workWidth);
    const int least = std::min(kMinColumns * metrics.charWidth + metrics.chrome, workWidth);
    if (dialog == nullptr || !IsWindowVisible(dialog) || IsIconic(dialog)) {
        return {work.left, work.top, work.left + wanted, work.top + height};
    }
    RECT beside = {};
    GetWindowRect(dialog, &beside);
    const int top = std::max<int>(work.top, std::min<int>(beside.top, work.bottom - height));
    const int right = work.right - beside.right, left = beside.left - work.left;
    int width = wanted, x = 0;
    if (right >= wanted) {
        x = beside.right;
    } else if (left >= wanted) {
        x = beside.left - wanted;
    } else {
        width = std::max(least, std::max(right, left));
        x = right >= left ? std::min<int>(beside.right, work.right - width)
                          : std::max<int>(work.left, beside.left - width);
    }
    return {x, top, x + width, top + height};
}

}  // namespace

// The window's procedure, with access to the Win32HelpWindow that made it.
class Win32HelpWindowProcedure {
public:
    static Win32HelpWindow* Owner(HWND window) {
        return reinterpret_cast<Win32HelpWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }

    static LRESULT CALLBACK Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_NCCREATE: {
                const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
                SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
                break;
            }
            case WM_CREATE: {
                const HWND text = CreateWindowExA(
                    WS_EX_CLIENTEDGE, "EDIT", "",
                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0, 0,
                    window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), GetModuleHandleA(nullptr),
                    nullptr);
                if (text == nullptr) return -1;
                SetWindowLongPtrA(text, GWLP_USERDATA, SetWindowLongPtrA(text, GWLP_WNDPROC,
                                                                         reinterpret_cast<LONG_PTR>(HelpTextProcedure)));
                UseFont(text, static_cast<HFONT>(Owner(window)->m_font), Win32ScreenDpi());
                return 0;
            }
            case WM_DPICHANGED: {
                // Moved to a screen of another scale (per-monitor DPI awareness): the text is
                // drawn at the new scale, in the size Windows suggests for it.
                Win32HelpWindow* owner = Owner(window);
                const int dpi = HIWORD(wParam);
                const HFONT font = CreateHelpFont(dpi);
                UseFont(GetDlgItem(window, kTextId), font, dpi);
                DeleteObject(static_cast<HFONT>(owner->m_font));
                owner->m_font = font;
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                             suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            }
            case WM_SIZE:
                MoveWindow(GetDlgItem(window, kTextId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
                return 0;
            case WM_SETFOCUS:
                SetFocus(GetDlgItem(window, kTextId));
                return 0;
            case WM_CTLCOLORSTATIC:
                // A read-only field would be grey, like a disabled one: this is text to read.
                SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
                SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            case WM_NCDESTROY:
                // Closed by the user or by HELP_QUIT: the next request opens a new window.
                if (Win32HelpWindow* owner = Owner(window)) {
                    owner->m_window = nullptr;
                    DeleteObject(static_cast<HFONT>(owner->m_font));
                    owner->m_font = nullptr;
                }
                break;
            default:
                break;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
};

Win32HelpWindow::~Win32HelpWindow() { Close(); }

bool Win32HelpWindow::ShowTopic(const std::string& helpFile, unsigned long topic, WindowHandle asking) {
    const std::optional<std::string> file = ReadHelpFile(helpFile);
    if (!file) return false;
    const std::optional<HelpTopic> found = FindHelpTopic(*file, topic);
    if (!found) return false;

    HWND window = static_cast<HWND>(m_window);
    if (window == nullptr) {
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        if (!GetClassInfoExA(instance, kWindowClass, &windowClass)) {
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = Win32HelpWindowProcedure::Handle;
            windowClass.hInstance = instance;
            windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            windowClass.lpszClassName = kWindowClass;
            if (RegisterClassExA(&windowClass) == 0) return false;
        }
        const DWORD style = WS_OVERLAPPEDWINDOW;
        m_font = CreateHelpFont(Win32ScreenDpi());
        // Owned by the outermost dialog, also when a dialog it opened asks (the setup dialog,
        // when its About box asks): it stays in front of that dialog and closes with it, but
        // outlives the About box. A modal dialog disables its owner, not the owner's other
        // windows: help stays usable while the About box runs.
        const HWND owner = asking != nullptr ? GetAncestor(static_cast<HWND>(asking), GA_ROOTOWNER) : nullptr;
        const RECT place = HelpWindowPlace(owner, MetricsOf(static_cast<HFONT>(m_font), style, 0), style, 0);
        window = CreateWindowExA(0, kWindowClass, "", style, place.left, place.top, place.right - place.left,
                                 place.bottom - place.top, owner, nullptr, instance, this);
        if (window == nullptr) {
            DeleteObject(static_cast<HFONT>(m_font));
            m_font = nullptr;
            return false;
        }
        m_window = window;
        if (m_icon != nullptr) {
            const HICON icon = static_cast<HICON>(const_cast<void*>(m_icon));
            const int dpi = Win32WindowDpi(window);
            SendMessageA(window, WM_SETICON, ICON_BIG,
                         reinterpret_cast<LPARAM>(Win32SameIconAtSize(icon, MulDiv(32, dpi, 96))));
            SendMessageA(window, WM_SETICON, ICON_SMALL,
                         reinterpret_cast<LPARAM>(Win32SameIconAtSize(icon, MulDiv(16, dpi, 96))));
        }
    }
    SetWindowTextA(window, found->title.c_str());
    const HWND text = GetDlgItem(window, kTextId);
    SetWindowTextA(text, WithCrLf(JoinedParagraphs(found->text)).c_str());
    SendMessageA(text, EM_SETSEL, 0, 0);
    SendMessageA(text, EM_SCROLLCARET, 0, 0);
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window);
    return true;
}

void Win32HelpWindow::Close() {
    if (m_window != nullptr) DestroyWindow(static_cast<HWND>(m_window));
    m_window = nullptr;
}
