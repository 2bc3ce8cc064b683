#pragma once

// Our small application framework: the application object, windows, dialogs, message maps and
// message boxes, with the names the program's code expects. It is written once, on top of the
// System and Ui interfaces, and runs unchanged on every backend.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/framework/window_messages.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/win_constants.h"

// --- Message maps -----------------------------------------------------------------------------

// Something that handles messages and commands through a declarative table: each entry binds a
// message (and, for WM_COMMAND, a control id) to a member function. A class's table names its
// base class's table, which is searched when its own has no entry.
class CCmdTarget {
public:
    using VoidHandler = void (CCmdTarget::*)();
    using SysCommandHandler = void (CCmdTarget::*)(unsigned id);
    using IconHandler = IconHandle (CCmdTarget::*)();
    using Handler = std::variant<VoidHandler, SysCommandHandler, IconHandler>;

    struct MessageMapEntry {
        unsigned message;
        int id;  // WM_COMMAND: the command or control id; 0 otherwise
        Handler handler;
    };
    struct MessageMap {
        const MessageMap* base;
        const MessageMapEntry* entries;
        std::size_t count;
    };

    virtual ~CCmdTarget() = default;
    virtual const MessageMap* GetMessageMap() const;

    // The handlers, found in this class's table and then its bases'; false when there is none.
    // A command (WM_COMMAND) from control or command `id`:
    bool OnCmdMsg(int id);
    // Any other message of a map: WM_SYSCOMMAND with `command`, WM_PAINT, WM_DESTROY, or
    // WM_QUERYDRAGICON, whose handler's icon goes to `icon`.
    bool OnWndMsg(unsigned message, unsigned command = 0, IconHandle* icon = nullptr);
    bool HasHandler(unsigned message, int id) const;

protected:
    // Entries for a map, from a derived class's member functions.
    template <class T>
    static MessageMapEntry OnCommand(int id, void (T::*handler)()) {
        return {WM_COMMAND, id, static_cast<VoidHandler>(handler)};
    }
    template <class T>
    static MessageMapEntry OnMessage(unsigned message, void (T::*handler)()) {
        return {message, 0, static_cast<VoidHandler>(handler)};
    }
    template <class T>
    static MessageMapEntry OnSysCommandMessage(void (T::*handler)(unsigned)) {
        return {WM_SYSCOMMAND, 0, static_cast<SysCommandHandler>(handler)};
    }
    template <class T>
    static MessageMapEntry OnQueryDragIconMessage(IconHandle (T::*handler)()) {
        return {WM_QUERYDRAGICON, 0, static_cast<IconHandler>(handler)};
    }

private:
    const MessageMapEntry* FindEntry(unsigned message, int id) const;
    void Call(const MessageMapEntry& entry, unsigned command, IconHandle* icon);
};

// --- Windows ----------------------------------------------------------------------------------

class CWnd;

// A window's system menu, while the window exists.
class CMenu {
public:
    explicit CMenu(DialogHost& host) : m_host(host) {}
    bool AppendMenu(unsigned flags, unsigned id = 0, const std::string& text = std::string()) {
        return m_host.AppendSystemMenuItem(flags, id, text);
    }

private:
    DialogHost& m_host;
};

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class KeepDialogFocus;

// A window of the program. Its backend window exists between creation and destruction only.
class CWnd : public CCmdTarget {
public:
    WindowHandle m_hWnd = nullptr;

    std::string GetDlgItemText(int id) const { return m_pHost->GetItemText(id); }
    // CB_FINDSTRING (index: start after), CB_ADDSTRING or CB_SETCURSEL (index: the entry) to a
    // combo box; the index the list answers, negative for none or a failure.
    int SendComboMessage(int id, unsigned message, int index, const std::string& text = std::string());
    void SetDlgItemText(int id, const std::string& text) { m_pHost->SetItemText(id, text); }
    // The window menu, or null when the window has none.
    CMenu* GetSystemMenu(bool revert);
    void SetIcon(IconHandle icon, bool bigIcon) { m_pHost->SetIcon(icon, bigIcon); }
    bool IsIconic() const { return m_pHost->IsIconic(); }
    void GetClientRect(CRect* rect) const;
    int GetSystemMetrics(int index) const;
    // Calls the help engine on the application's help file. A refusal is reported to the user.
    void WinHelp(unsigned long data, unsigned command = HELP_CONTEXT);

protected:
    friend class CPaintDC;
    friend class KeepDialogFocus;

    // Asks for the default processing of the message being handled: the framework's (Close
    // means Cancel) or else the platform's.
    void Default() { m_bDefault = true; }

    DialogHost* m_pHost = nullptr;
    bool m_bDefault = false;

private:
    std::optional<CMenu> m_systemMenu;
};

// Paints a window while it handles WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    void DrawIcon(int x, int y, IconHandle icon);
    // Erases the minimised window's background, as the platform does for an icon.
    void EraseIconBackground();

private:
    DialogHost& m_host;
};

// --- Dialogs ----------------------------------------------------------------------------------

// A modal dialog run from its template. Commands it does not handle go on to the application.
class CDialog : public CWnd, private DialogEvents {
public:
    // The dialog keeps its own copy: a dialog may show a template made for this run.
    CDialog(DialogTemplate dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    // Creates the window from the template, runs it modally and destroys it. Returns IDOK,
    // IDCANCEL (also for Escape and Close), or -1 when it cannot be created or its list data is
    // refused.
    int DoModal();
    int TemplateId() const { return m_template.id; }

    // The innermost dialog that is running, which holds the focus; null when none is.
    static CDialog* ActiveDialog();

protected:
    // Applies the initialisation data, exchanges data and shows the help button only
    // when something handles ID_HELP. Returns true: the focus goes to the first tab stop.
    virtual bool OnInitDialog();
    // The initialisation data OnInitDialog applies: the template's, unless a dialog fills its
    // lists from elsewhere.
    virtual std::vector<DialogInitRecord> InitialisationData() const { return m_template.initData; }
    virtual void DoDataExchange() {}
    virtual void OnOK();
    virtual void OnCancel();
    void OnDestroy() { Default(); }
    void OnPaint() { Default(); }
    void OnSysCommand(unsigned /*id*/) { Default(); }
    void EndDialog(int result) { m_pHost->EndDialog(result); }

    const MessageMap* GetMessageMap() const override;

private:
    // DialogEvents: the backend's calls, handed to the message maps; what is left unhandled
    // gets the dialog's default processing here.
    bool OnDialogCreated(DialogHost& host) override;
    bool OnDialogCommand(int id) override;
    bool OnDialogSysCommand(unsigned command) override;
    void OnDialogKey(DialogKey key, bool withShiftCtrlOrAlt) override;
    bool OnDialogPaint() override;
    IconHandle OnDialogQueryDragIcon() override;
    void OnDialogDestroyed() override;

    const DialogTemplate m_template;
    CWnd* m_pParentWnd;
    CDialog* m_pOuterDialog = nullptr;
};

// The platform's file-open dialog.
class CFileDialog {
public:
    // `filter` lists display names and patterns separated by '|' and ends with "||"; the first
    // pair is preselected. `fileName` is cut to its first 259 characters.
    CFileDialog(bool openFileDialog, const std::string& defaultExtension, const std::string& fileName,
                unsigned long flags, const std::string& filter, CWnd* parent = nullptr);

    // IDOK when a file was chosen, else IDCANCEL.
    int DoModal();
    std::string GetPathName() const { return m_pathName; }

private:
    FileDialogRequest m_request;
    CWnd* m_pParentWnd;
    std::string m_pathName;
};

// The command Enter gives in a dialog, by the Windows dialog manager's rules: the push button
// that has the focus, else the template's default push button (the last one marked, as the
// dialog manager keeps one), else IDOK.
int EnterCommand(const DialogTemplate& dialog, std::optional<int> focusedId);

// The window that owns a modal window (a dialog, a message box, the file-open dialog) opened by
// `window` with `parent`: that parent when one is named; else the main window's innermost running
// dialog, or the main window itself; no window when there is no main window, or when `window` is
// the main window.
WindowHandle ModalOwner(const CWnd* parent, const CWnd* window = nullptr);

// While a modal child of the innermost running dialog is open (a dialog, a message box, the
// file-open dialog): remembers which control of that dialog has the focus, and gives it back when
// the child has closed, as the dialog manager does. Some platforms drop the focus of a window
// that was disabled, and Enter would then press the default button instead.
class KeepDialogFocus {
public:
    KeepDialogFocus();
    ~KeepDialogFocus();
    KeepDialogFocus(const KeepDialogFocus&) = delete;
    KeepDialogFocus& operator=(const KeepDialogFocus&) = delete;

private:
    CDialog* m_dialog;
    std::optional<int> m_focused;
};

// The display-name and pattern pairs of a filter text such as "Program Files|*.exe|All Files|*.*||".
std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter);

// The longest initial file name the file-open dialog takes (its buffer holds 260 with the end).
inline constexpr std::size_t kMaxInitialFileName = 259;

// --- The application --------------------------------------------------------------------------

// The application object. Exactly one is current: constructing one registers it, and the
// framework's entry reaches the application only through that registration.
class CWinApp : public CCmdTarget {
public:
    // The title, like the other names, is derived from the executable's file name by AfxWinMain.
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's work. Returning false ends the process without a message loop.
    virtual bool InitInstance() = 0;
    // The process exit code once InitInstance has returned false.
    virtual int ExitInstance() { return 0; }

    // The settings store: section and key of the profile file m_pszProfileName.
    // A missing file, section or key gives `defaultValue` (less its trailing blanks).
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue = std::string());
    // The same, with where the value came from: the user's own file, an older copy, the default.
    ProfileValue GetProfileValue(const std::string& section, const std::string& key,
                                 const std::string& defaultValue = std::string());
    // What reading the profile files found, the user's own first: read, missing, or refused
    // with the reason.
    std::vector<ProfileRead> GetProfileReads();
    // What could not be written: the profile file, by its full path, with the system's reason.
    WriteResult WriteProfileString(const std::string& section, const std::string& key,
                                   const std::string& value);
    // One of the program's icons at the platform's standard large size.
    IconHandle LoadIcon(const IconArt& icon) { return m_pUi->LoadAppIcon(icon); }

    // The key under HKEY_CLASSES_ROOT whose default value the application writes as the shell's
    // open command, empty when it writes none: a platform can then undo the registration
    // without running the application (Linux's `--unregister`).
    virtual std::string ShellOpenCommandKey() const { return std::string(); }

    // ID_HELP: the help file at the topic of the dialog that holds the focus (the help base
    // plus its template id). A refusal shows "Failed to launch help.".
    void OnHelp();

    System& GetSystem() const { return *m_pSystem; }
    Ui& GetUi() const { return *m_pUi; }

    // Set by AfxWinMain before InitInstance runs.
    std::string m_lpCmdLine;        // the command-line tail
    std::string m_pszExeName;       // the executable's file name without its extension
    std::string m_pszAppName;       // the title: caption of every message box
    std::string m_pszHelpFilePath;  // the help file
    std::string m_pszProfileName;   // the profile file's name, without directory
    CWnd* m_pMainWnd = nullptr;     // owns message boxes, file dialogs and help

protected:
    const MessageMap* GetMessageMap() const override;

private:
    friend int AfxWinMain(CWinApp& app, System& system, Ui& ui);
    friend class CWnd;

    System* m_pSystem = nullptr;
    Ui* m_pUi = nullptr;
    bool m_bReportingHelpFailure = false;
};

// The current application object, or null before one is constructed.
CWinApp* AfxGetApp();

// Starts `app` on the given backends, as the framework's WinMain does: quiets critical-error
// boxes, cuts the command-line tail, derives the names, runs InitInstance and, once it returns
// false, ExitInstance, whose result is the process exit code.
int AfxWinMain(CWinApp& app, System& system, Ui& ui);

// A modal message box with the application's title as caption, owned by the innermost dialog
// of the main window when there is a main window, else by no window. A type without an icon
// whose buttons are OK, OK/Cancel, Yes/No or Yes/No/Cancel gets the exclamation icon. Returns
// the id of the button pressed.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, unsigned helpId = 0);

// The framework's own message when the help engine fails.
inline constexpr char kFailedToLaunchHelp[] = "Failed to launch help.";
