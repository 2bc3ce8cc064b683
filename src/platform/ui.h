#pragma once

// The user-interface services korvlink uses, one interface for every platform.
// Backends: the Windows API (win32/), GTK 3 loaded on first need (gtk/, through posix/), a
// standard-error fallback (posix/) and a scripted model for tests (headless/).
// Everything runs on the process's one thread; modal loops nest.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"

// An opaque window of the backend; null means "no window".
using WindowHandle = void*;
// An opaque icon of the backend; it belongs to the backend and is never released by its user.
using IconHandle = const void*;

struct Size {
    int width = 0;
    int height = 0;
};

// A dialog window while it exists, as the framework sees it. Control ids are the template's;
// kNoControlId names no control. An id the template does not have is no error: GetItemText gives
// "", the operations that change a control do nothing and return false, and the combo-box
// operations return -1, as they also do for a control that is no combo box. Every backend does
// exactly that.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    virtual WindowHandle Handle() const = 0;

    // --- Controls --------------------------------------------------------------------------
    // The whole text of an edit, or of a combo box's field; the text set last for others.
    virtual std::string GetItemText(int id) const = 0;
    virtual bool SetItemText(int id, const std::string& text) = 0;
    virtual bool ShowItem(int id, bool show) = 0;
    // CB_FINDSTRING: the index of the first list entry after `startAfter` (-1: from the first)
    // that begins with `text`, ignoring letter case; -1 when none does or `text` is empty.
    virtual int ComboFindString(int id, int startAfter, const std::string& text) const = 0;
    // CB_ADDSTRING: adds `text` (in its sorted place when the list is sorted) and returns its
    // index, or a negative value when the list refuses it.
    virtual int ComboAddString(int id, const std::string& text) = 0;
    // CB_SETCURSEL: selects the entry, whose text the field then shows. Returns the index or -1.
    virtual int ComboSetCurSel(int id, int index) = 0;

    // --- Focus -----------------------------------------------------------------------------
    // The control of the dialog that has the keyboard focus, or nothing when none has it (a
    // platform may take the focus away while a modal child is open).
    virtual std::optional<int> FocusedItem() const = 0;
    // Gives the control the focus. False when it cannot take it: an unknown id, a control that
    // is hidden, disabled or no tab stop.
    virtual bool SetFocusItem(int id) = 0;

    // --- Window ----------------------------------------------------------------------------
    virtual bool HasSystemMenu() const = 0;
    // Appends an item to the window menu: a separator for MF_SEPARATOR, else `text` as command
    // `commandId`, which arrives as DialogEvents::OnDialogSysCommand. Returns false when nothing
    // was added.
    virtual bool AppendSystemMenuItem(unsigned flags, unsigned commandId, const std::string& text) = 0;
    virtual void SetIcon(IconHandle icon, bool large) = 0;
    virtual bool IsIconic() const = 0;
    virtual Size ClientSize() const = 0;
    // The platform's standard icon size (SM_CXICON, SM_CYICON).
    virtual Size IconMetrics() const = 0;
    // While painting: erase the background of the minimised window, then draw an icon.
    virtual void EraseIconBackground() = 0;
    virtual void DrawIcon(int x, int y, IconHandle icon) = 0;
    // Ends the modal loop with `result` once the current call has returned.
    virtual void EndDialog(int result) = 0;
};

// Keys whose meaning in a dialog is the dialog's own, whichever control has the focus.
enum class DialogKey {
    kEnter,
    kEscape,
    kF1,
};

// What a running dialog hears from its backend, in typed calls. The framework's CDialog
// implements it; the dialog's default processing (what Enter, Escape, F1 and Close mean) is the
// framework's, so a backend only says what happened.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;

    // The window and its controls exist but are not shown. Returns true when the backend is to
    // give the focus to the first tab stop.
    virtual bool OnDialogCreated(DialogHost& host) = 0;
    // The push button `id` was pressed (clicked, its mnemonic, Space on it), or the platform's
    // own dialog manager sent the command `id` (Windows: Enter, Escape). Returns false when
    // nothing handled it.
    virtual bool OnDialogCommand(int id) = 0;
    // A window-menu command: an item appended to the menu, SC_CLOSE for Close (also the title
    // bar's close button), or the platform's own (moving, minimising). Returns false when the
    // platform is to carry the command out itself; the framework carries out Close: Cancel.
    virtual bool OnDialogSysCommand(unsigned command) = 0;
    // A key whose meaning is the dialog's, reported as it is pressed (Windows' dialog manager
    // does Enter and Escape itself and reports only F1). Enter presses the push button that has
    // the focus, else the template's default button (the last one marked), else IDOK; Escape is
    // IDCANCEL; F1 is ID_HELP, and nothing with Shift, Ctrl or Alt held.
    virtual void OnDialogKey(DialogKey key, bool withShiftCtrlOrAlt) = 0;
    // The window is to be painted. Returns false when the platform is to paint it itself.
    virtual bool OnDialogPaint() = 0;
    // The icon shown while the minimised window is dragged; null for the platform's own.
    virtual IconHandle OnDialogQueryDragIcon() = 0;
    // The window is being destroyed, its controls still holding their texts. The last call.
    virtual void OnDialogDestroyed() = 0;
};

// What the file-open dialog is asked to show.
struct FileDialogRequest {
    std::string title;             // empty: the platform's own
    std::string initialName;       // the file name it starts with
    std::string defaultExtension;  // added to a typed name without one, where the platform does that
    unsigned long flags = 0;       // OFN_* values
    // Display name and pattern ("*.exe", "*.*"), the first one selected.
    std::vector<std::pair<std::string, std::string>> filters;
};

class Ui {
public:
    virtual ~Ui() = default;

    // --- Messages ---------------------------------------------------------------------------
    // Shows a modal message box owned by `owner` (none when null) with `text`, the caption
    // `caption` and the buttons and icon of `type` (MB_* values; the caller has chosen the
    // icon already). Returns the id of the button that closed it (IDOK for a box that could
    // only be acknowledged).
    virtual int ShowMessageBox(WindowHandle owner, const std::string& text,
                               const std::string& caption, unsigned type) = 0;

    // --- Dialogs ----------------------------------------------------------------------------
    // Creates the dialog `dialog` owned by `owner`, tells `events` what happens in it, and runs it
    // modally, the owner disabled meanwhile. Returns the result given to EndDialog, after the
    // window has been destroyed, or -1 when it could not be created.
    virtual int RunModalDialog(const DialogTemplate& dialog, DialogEvents& events, WindowHandle owner) = 0;
    // Runs the file-open dialog; the chosen file's full path, or nothing when the user cancelled
    // or the dialog could not be shown.
    virtual std::optional<std::string> RunOpenFileDialog(const FileDialogRequest& request,
                                                         WindowHandle owner) = 0;
    // The icon `icon` at the platform's standard large size.
    virtual IconHandle LoadAppIcon(const IconArt& icon) = 0;

    // --- Help -------------------------------------------------------------------------------
    // Shows topic `topic` of `helpFile` in the help engine's window (a second request replaces
    // the topic). Returns false when the engine failed (no such file or topic).
    virtual bool ShowHelpTopic(WindowHandle owner, const std::string& helpFile, unsigned long topic) = 0;
    // Tells the engine that the program no longer needs `helpFile`: it closes its window.
    // Returns false when the engine failed.
    virtual bool CloseHelp(WindowHandle owner, const std::string& helpFile) = 0;
};
