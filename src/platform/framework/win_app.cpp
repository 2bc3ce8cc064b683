/*
 * Holds the one application object the framework knows and runs its start-up. AfxWinMain wires the
 * System and Ui backends into the app, cuts the command-line tail and fills the exe, title,
 * help-file and profile names before InitInstance, then clears the main window and returns
 * ExitInstance's code. The profile accessors all pass m_pszProfileName to the System backend, so
 * they need AfxWinMain to have run first.
 */
#include "platform/framework/framework.h"
#include "platform/framework/startup_rules.h"

namespace {
CWinApp* currentApp = nullptr;
}  // namespace

CWinApp::CWinApp() { currentApp = this; }

// Only the current object clears the pointer, so destroying an older app leaves a newer one
// registered.
CWinApp::~CWinApp() {
    if (currentApp == this) currentApp = nullptr;
}

CWinApp* AfxGetApp() { return currentApp; }

const CCmdTarget::MessageMap* CWinApp::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnCommand(ID_HELP, &CWinApp::OnHelp),
    };
    static const MessageMap map{CCmdTarget::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

void CWinApp::OnHelp() {
    // The dialog that holds the focus answers with its own topic.
    if (CDialog* dialog = CDialog::ActiveDialog()) {
        // The topic is the template id offset by HID_BASE_RESOURCE: a dialog with template id 5
        // asks for HID_BASE_RESOURCE + 5.
        dialog->WinHelp(HID_BASE_RESOURCE + static_cast<unsigned long>(dialog->TemplateId()), HELP_CONTEXT);
    }
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) {
    return m_pSystem->ReadProfileText(m_pszProfileName, section, key, defaultValue);
}

ProfileValue CWinApp::GetProfileValue(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) {
    return m_pSystem->ReadProfileKey(m_pszProfileName, section, key, defaultValue);
}

std::vector<ProfileRead> CWinApp::GetProfileReads() { return m_pSystem->ProfileFileReads(m_pszProfileName); }

WriteResult CWinApp::WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& value) {
    return m_pSystem->WriteProfileText(m_pszProfileName, section, key, value);
}

int AfxWinMain(CWinApp& app, System& system, Ui& ui) {
    app.m_pSystem = &system;
    app.m_pUi = &ui;
    system.QuietCriticalErrors();

    app.m_lpCmdLine = CutCommandLineTail(system.CommandLine(), system.LeadBytes());
    const AppNames names = DeriveAppNames(system.ModuleFileName(), system.Style(), system.LeadBytes());
    app.m_pszExeName = names.exeName;
    app.m_pszAppName = names.appName;
    app.m_pszHelpFilePath = names.helpFilePath;
    app.m_pszProfileName = names.profileName;

    // The program never runs a message loop of its own: InitInstance always ends the process.
    app.InitInstance();
    // A main window the application left behind must not outlive its object.
    app.m_pMainWnd = nullptr;
    return app.ExitInstance();
}

int AfxMessageBox(const std::string& text, unsigned type, unsigned /*helpId*/) {
    // A CWinApp must exist here, since its Ui and title are read below.
    CWinApp* app = AfxGetApp();
    const unsigned buttons = type & MB_TYPEMASK;
    const bool plainButtons = buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNO ||
                              buttons == MB_YESNOCANCEL;
    // Only the four plain button sets without icon bits get the exclamation icon: MB_YESNO alone
    // becomes MB_YESNO | MB_ICONEXCLAMATION, while a type that names an icon keeps it.
    if ((type & MB_ICONMASK) == 0 && plainButtons) type |= MB_ICONEXCLAMATION;
    const WindowHandle owner = ModalOwner(nullptr);
    const KeepDialogFocus focus;
    return app->GetUi().ShowMessageBox(owner, text, app->m_pszAppName, type);
}
