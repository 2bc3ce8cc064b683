#include "platform/framework/framework.h"

#include <utility>

namespace {
// The innermost running dialog: dialogs nest strictly, each inside its owner's handler.
CDialog* activeDialog = nullptr;

bool IsPushButton(const ControlTemplate* control) {
    return control != nullptr && control->kind == ControlKind::kPushButton;
}
}  // namespace

CDialog::CDialog(DialogTemplate dialogTemplate, CWnd* parent)
    : m_template(std::move(dialogTemplate)), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

CDialog* CDialog::ActiveDialog() { return activeDialog; }

const CCmdTarget::MessageMap* CDialog::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnCommand(IDOK, &CDialog::OnOK),
        OnCommand(IDCANCEL, &CDialog::OnCancel),
    };
    static const MessageMap map{CWnd::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

int CDialog::DoModal() {
    CWinApp* app = AfxGetApp();
    const WindowHandle owner = ModalOwner(m_pParentWnd, this);
    const KeepDialogFocus focus;
    m_pOuterDialog = activeDialog;
    activeDialog = this;
    const int result = app->GetUi().RunModalDialog(m_template, *this, owner);
    activeDialog = m_pOuterDialog;
    // The window is gone, whatever happened to it.
    m_pHost = nullptr;
    m_hWnd = nullptr;
    return result;
}

bool CDialog::OnInitDialog() {
    for (const DialogInitRecord& record : InitialisationData()) {
        if (record.message == kInitAddString && m_pHost->ComboAddString(record.controlId, record.text) < 0) {
            // A list that refuses its data ends the dialog at once.
            EndDialog(-1);
        }
    }
    DoDataExchange();
    // The help button shows only when something handles the help command.
    const bool helpHandled = HasHandler(WM_COMMAND, ID_HELP) || AfxGetApp()->HasHandler(WM_COMMAND, ID_HELP);
    if (m_template.FindControl(ID_HELP) != nullptr) m_pHost->ShowItem(ID_HELP, helpHandled);
    return true;
}

void CDialog::OnOK() {
    DoDataExchange();
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// --- What the backend tells the dialog ------------------------------------------------------------

bool CDialog::OnDialogCreated(DialogHost& host) {
    m_pHost = &host;
    m_hWnd = host.Handle();
    return OnInitDialog();
}

bool CDialog::OnDialogCommand(int id) {
    m_bDefault = false;
    // A command the dialog does not handle goes on to the application object.
    const bool handled = OnCmdMsg(id) || AfxGetApp()->OnCmdMsg(id);
    return handled && !m_bDefault;
}

bool CDialog::OnDialogSysCommand(unsigned command) {
    m_bDefault = false;
    if (OnWndMsg(WM_SYSCOMMAND, command) && !m_bDefault) return true;
    // Close means Cancel, as the dialog manager makes it; the platform does the rest.
    if ((command & 0xFFF0) != SC_CLOSE) return false;
    OnDialogCommand(IDCANCEL);
    return true;
}

void CDialog::OnDialogKey(DialogKey key, bool withShiftCtrlOrAlt) {
    switch (key) {
        case DialogKey::kEnter:
            OnDialogCommand(EnterCommand(m_template, m_pHost->FocusedItem()));
            break;
        case DialogKey::kEscape:
            OnDialogCommand(IDCANCEL);
            break;
        case DialogKey::kF1:
            if (!withShiftCtrlOrAlt) OnDialogCommand(ID_HELP);
            break;
    }
}

bool CDialog::OnDialogPaint() {
    m_bDefault = false;
    return OnWndMsg(WM_PAINT) && !m_bDefault;
}

IconHandle CDialog::OnDialogQueryDragIcon() {
    IconHandle icon = nullptr;
    OnWndMsg(WM_QUERYDRAGICON, 0, &icon);
    return icon;
}

void CDialog::OnDialogDestroyed() {
    OnWndMsg(WM_DESTROY);
    // The main window is gone: nothing may be owned by it any more.
    CWinApp* app = AfxGetApp();
    if (app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

// --- The dialog manager's rules -------------------------------------------------------------------

int EnterCommand(const DialogTemplate& dialog, std::optional<int> focusedId) {
    if (focusedId && IsPushButton(dialog.FindControl(*focusedId))) return *focusedId;
    int command = IDOK;
    for (const ControlTemplate& control : dialog.controls) {
        if (IsPushButton(&control) && (control.style & BS_DEFPUSHBUTTON) != 0) command = control.id;
    }
    return command;
}

WindowHandle ModalOwner(const CWnd* parent, const CWnd* window) {
    if (parent != nullptr) return parent->m_hWnd;
    // Without a parent, a modal window belongs to the main window, unless it is the main window;
    // the main window's innermost running dialog stands for it, as that one holds the focus.
    const CWnd* mainWindow = AfxGetApp()->m_pMainWnd;
    if (mainWindow == nullptr || mainWindow == window) return nullptr;
    return activeDialog != nullptr ? activeDialog->m_hWnd : mainWindow->m_hWnd;
}

KeepDialogFocus::KeepDialogFocus() : m_dialog(CDialog::ActiveDialog()) {
    if (m_dialog != nullptr && m_dialog->m_pHost != nullptr) m_focused = m_dialog->m_pHost->FocusedItem();
}

KeepDialogFocus::~KeepDialogFocus() {
    // The dialog may have ended meanwhile; its window lives until its own DoModal returns.
    if (m_focused && m_dialog->m_pHost != nullptr) m_dialog->m_pHost->SetFocusItem(*m_focused);
}
