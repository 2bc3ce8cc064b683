// Modal dialogs from the executable's dialog resources, driven by the framework through
// DialogHost and DialogEvents: the dialog procedure turns the window messages into typed calls.
// Windows' dialog manager does Enter, Escape and Tab itself; F1 goes to the framework.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_constants.h"
#include "platform/win32/win32_ui.h"
#include "platform/win32/win32_icons.h"
#include "platform/win32/win32_api.h"

namespace {

HICON IconFrom(IconHandle icon) { return static_cast<HICON>(const_cast<void*>(icon)); }

// Posted to one of our dialogs when F1 is pressed in it; wParam: whether Shift, Ctrl or Alt was
// held.
constexpr UINT kF1Pressed = WM_APP + 1;

// A dialog window while it exists, as the framework sees it. A control id that the template does
// not have is answered as DialogHost says, whatever the window would answer.
class Win32DialogHost : public DialogHost {
public:
    Win32DialogHost(HWND window, const DialogTemplate& dialog) : m_window(window), m_template(dialog) {}

    WindowHandle Handle() const override { return m_window; }

    std::string GetItemText(int id) const override {
        if (Control(id) == nullptr) return std::string();
        std::string text(256, '\0');
        while (true) {
            const UINT length = GetDlgItemTextA(m_window, id, text.data(), static_cast<int>(text.size()));
            // A text that filled the buffer may have been cut: try again with room to spare.
            if (length + 1 < text.size()) {
                text.resize(length);
                return text;
            }
            text.resize(text.size() * 2);
        }
    }
    bool SetItemText(int id, const std::string& text) override {
        const HWND control = Control(id);
        return control != nullptr && SetWindowTextA(control, text.c_str()) != FALSE;
    }
    bool ShowItem(int id, bool show) override {
        const HWND control = Control(id);
        if (control == nullptr) return false;
        ShowWindow(control, show ? SW_SHOW : SW_HIDE);
        return true;
    }

    int ComboFindString(int id, int startAfter, const std::string& text) const override {
        return SendCombo(id, CB_FINDSTRING, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text.c_str()));
    }
    int ComboAddString(int id, const std::string& text) override {
        return SendCombo(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    int ComboSetCurSel(int id, int index) override {
        return SendCombo(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    std::optional<int> FocusedItem() const override {
        // The control itself, not its part that has the focus (a combo box's field).
        for (HWND window = GetFocus(); window != nullptr && IsChild(m_window, window); window = GetParent(window)) {
            if (GetParent(window) != m_window) continue;
            const int id = GetDlgCtrlID(window);
            if (Control(id) == window) return id;
            break;
        }
        return std::nullopt;
    }
    bool SetFocusItem(int id) override {
        const HWND control = Control(id);
        if (control == nullptr || !IsWindowVisible(control) || !IsWindowEnabled(control) ||
            (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP) == 0) {
            return false;
        }
        // A window of ours that became the active one meanwhile keeps the keyboard: help asked
        // for while a modal child was closing is shown before the child's DoModal returns, and
        // focusing the control would send the keys meant for help to the dialog behind it.
        const HWND active = GetActiveWindow();
        if (active != nullptr && active != m_window) return false;
        // The dialog manager's way, which also makes a focused push button the default one. The
        // dialog manager may have given the focus back already.
        if (!IsChild(control, GetFocus()) && GetFocus() != control) {
            SendMessageA(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        }
        return true;
    }

    bool HasSystemMenu() const override { return GetSystemMenu(m_window, FALSE) != nullptr; }
    bool AppendSystemMenuItem(unsigned flags, unsigned commandId, const std::string& text) override {
        const HMENU menu = GetSystemMenu(m_window, FALSE);
        if (menu == nullptr) return false;
        const char* item = (flags & MF_SEPARATOR) != 0 ? nullptr : text.c_str();
        return AppendMenuA(menu, flags, commandId, item) != FALSE;
    }
    void SetIcon(IconHandle icon, bool large) override {
        // The caption's and the task bar's sizes at this window's scale: 16 and 32 at 100 %.
        const HICON sized = Win32SameIconAtSize(IconFrom(icon), MulDiv(large ? 32 : 16, Win32WindowDpi(m_window), 96));
        SendMessageA(m_window, WM_SETICON, large ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(sized));
    }
    bool IsIconic() const override { return ::IsIconic(m_window) != FALSE; }
    Size ClientSize() const override {
        RECT client = {};
        GetClientRect(m_window, &client);
        return {client.right - client.left, client.bottom - client.top};
    }
    Size IconMetrics() const override { return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}; }

    // Painting begins with the first drawing of a WM_PAINT handler and ends after the handler.
    void EraseIconBackground() override {
        SendMessageA(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(PaintContext()), 0);
    }
    void DrawIcon(int x, int y, IconHandle icon) override { ::DrawIcon(PaintContext(), x, y, IconFrom(icon)); }
    void EndPainting() {
        if (m_paintContext == nullptr) return;
        EndPaint(m_window, &m_paint);
        m_paintContext = nullptr;
    }

    void EndDialog(int result) override { ::EndDialog(m_window, result); }

private:
    HDC PaintContext() {
        if (m_paintContext == nullptr) m_paintContext = BeginPaint(m_window, &m_paint);
        return m_paintContext;
    }

    // The control's window, or null when the template has no such control.
    HWND Control(int id) const {
        return id != kNoControlId && m_template.FindControl(id) != nullptr ? GetDlgItem(m_window, id) : nullptr;
    }
    int SendCombo(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
        const ControlTemplate* combo = m_template.FindControl(id);
        if (combo == nullptr || combo->kind != ControlKind::kComboBox) return CB_ERR;
        return static_cast<int>(SendDlgItemMessageA(m_window, id, message, wParam, lParam));
    }

    HWND m_window;
    const DialogTemplate& m_template;
    PAINTSTRUCT m_paint = {};
    HDC m_paintContext = nullptr;
};

// What the dialog procedure needs of one run of DialogBoxParamA.
struct RunningDialog {
    const DialogTemplate& dialog;
    DialogEvents& events;
    HWND owner;
    std::optional<Win32DialogHost> host;  // from WM_INITDIALOG on
};

// Our dialogs whose windows exist, outermost first.
std::vector<HWND> runningDialogs;

bool IsOurDialog(HWND window) {
    return window != nullptr && std::find(runningDialogs.begin(), runningDialogs.end(), window) != runningDialogs.end();
}

bool KeyIsDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The modal loops of dialogs (ours and message boxes) show every message they take to this hook
// before they handle it. F1 in one of our dialogs goes to that dialog, whose framework says what
// it means; F1 elsewhere (a message box, the file dialog) is left alone. Alt+F1 arrives as
// WM_SYSKEYDOWN and stays the platform's: taking it would leave Alt to open the menu bar.
LRESULT CALLBACK TranslateF1(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        if (message.message == WM_KEYDOWN && message.wParam == VK_F1) {
            const HWND dialog = GetAncestor(message.hwnd, GA_ROOT);
            if (IsOurDialog(dialog)) {
                // Posted, so that help (and a message box saying it failed) runs in the dialog's
                // own loop rather than inside this hook.
                const bool modified = KeyIsDown(VK_SHIFT) || KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU);
                PostMessageA(dialog, kF1Pressed, modified ? 1 : 0, 0);
                return TRUE;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The F1 hook of this thread, in place while any of our dialogs runs.
class F1Translation {
public:
    F1Translation() {
        if (s_users++ == 0) s_hook = SetWindowsHookExA(WH_MSGFILTER, TranslateF1, nullptr, GetCurrentThreadId());
    }
    ~F1Translation() {
        if (--s_users == 0 && s_hook != nullptr) {
            UnhookWindowsHookEx(s_hook);
            s_hook = nullptr;
        }
    }
    F1Translation(const F1Translation&) = delete;
    F1Translation& operator=(const F1Translation&) = delete;

private:
    static inline int s_users = 0;
    static inline HHOOK s_hook = nullptr;
};

RECT WorkAreaNear(HWND window) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// A dialog whose template gives no position is centred over its owner, or in the work area when
// it has none, and moved inside the work area where it would stick out (the left and top edges
// win when it is larger).
void Centre(HWND window, HWND owner) {
    const bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);
    const RECT work = WorkAreaNear(overOwner ? owner : window);
    RECT over = work;
    if (overOwner) GetWindowRect(owner, &over);
    RECT rect = {};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int x = over.left + (over.right - over.left - width) / 2;
    int y = over.top + (over.bottom - over.top - height) / 2;
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog manager loads a static icon at the system's default size, and the control stretches
// it to its own: each gets its icon at this window's scale instead (32 pixels at 100 %, 48 at
// 150 %). The dialog manager creates the controls in the template's order.
void SizeStaticIcons(HWND window, const DialogTemplate& dialog) {
    const int pixels = MulDiv(32, Win32WindowDpi(window), 96);
    HWND control = GetWindow(window, GW_CHILD);
    for (const ControlTemplate& item : dialog.controls) {
        if (control == nullptr) break;
        if (item.kind == ControlKind::kStaticIcon && item.icon != nullptr) {
            if (const HICON icon = Win32IconAtSize(item.icon->id, pixels)) {
                SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            }
        }
        control = GetWindow(control, GW_HWNDNEXT);
    }
}

// Returning FALSE for a message lets the dialog manager do its default processing.
INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto& running = *reinterpret_cast<RunningDialog*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        runningDialogs.push_back(window);
        running.host.emplace(window, running.dialog);
        SizeStaticIcons(window, running.dialog);
        const bool focusFirstTabStop = running.events.OnDialogCreated(*running.host);
        if (running.dialog.rect.x == 0 && running.dialog.rect.y == 0) Centre(window, running.owner);
        return focusFirstTabStop ? TRUE : FALSE;
    }
    auto* running = reinterpret_cast<RunningDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (running == nullptr) return FALSE;  // before WM_INITDIALOG, or after the window is gone
    DialogEvents& events = running->events;
    switch (message) {
        case WM_COMMAND: {
            // Button clicks, and the commands the dialog manager sends for Enter and Escape;
            // other notifications (an edit's text changing, a list opening) are the controls' own.
            const int id = LOWORD(wParam);
            if (HIWORD(wParam) != BN_CLICKED && id != IDOK && id != IDCANCEL) return FALSE;
            return events.OnDialogCommand(id) ? TRUE : FALSE;
        }
        case WM_SYSCOMMAND:
            return events.OnDialogSysCommand(static_cast<unsigned>(wParam)) ? TRUE : FALSE;
        case kF1Pressed:
            events.OnDialogKey(DialogKey::kF1, wParam != 0);
            return TRUE;
        case WM_DESTROY:
            // The dialog manager's own clean-up follows.
            events.OnDialogDestroyed();
            return FALSE;
        case WM_PAINT: {
            const bool handled = events.OnDialogPaint();
            running->host->EndPainting();
            return handled ? TRUE : FALSE;
        }
        case WM_QUERYDRAGICON:
            // One of the few messages whose result the dialog procedure returns itself.
            return reinterpret_cast<INT_PTR>(IconFrom(events.OnDialogQueryDragIcon()));
        case WM_NCDESTROY:
            SetWindowLongPtrA(window, DWLP_USER, 0);
            runningDialogs.erase(std::remove(runningDialogs.begin(), runningDialogs.end(), window),
                                 runningDialogs.end());
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

int Win32Ui::RunModalDialog(const DialogTemplate& dialog, DialogEvents& events, WindowHandle owner) {
    const F1Translation f1;
    RunningDialog running{dialog, events, static_cast<HWND>(owner), std::nullopt};
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog.id), running.owner,
                                           DialogProcedure, reinterpret_cast<LPARAM>(&running));
    // A window that never reached WM_INITDIALOG was not created.
    if (!running.host) return -1;
    return static_cast<int>(result);
}
