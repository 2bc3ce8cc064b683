/*
 * Adapts CWnd's Windows-style calls to the window's host: the system menu, combo messages, client
 * size and icon metrics go to m_pHost, and help requests go through the application's Ui with its
 * help-file path. CPaintDC draws through the same host.
 */
#include "platform/framework/framework.h"

CMenu* CWnd::GetSystemMenu(bool /*revert*/) {
    if (m_pHost == nullptr || !m_pHost->HasSystemMenu()) return nullptr;
    // Made on first request and kept, so later calls return the same menu.
    if (!m_systemMenu) m_systemMenu.emplace(*m_pHost);
    return &*m_systemMenu;
}

int CWnd::SendComboMessage(int id, unsigned message, int index, const std::string& text) {
    switch (message) {
        case CB_FINDSTRING: return m_pHost->ComboFindString(id, index, text);
        case CB_ADDSTRING: return m_pHost->ComboAddString(id, text);
        case CB_SETCURSEL: return m_pHost->ComboSetCurSel(id, index);
        default: return -1;
    }
}

void CWnd::GetClientRect(CRect* rect) const {
    const Size size = m_pHost->ClientSize();
    *rect = CRect{0, 0, size.width, size.height};
}

int CWnd::GetSystemMetrics(int index) const {
    const Size icon = m_pHost->IconMetrics();
    switch (index) {
        case SM_CXICON: return icon.width;
        case SM_CYICON: return icon.height;
        default: return 0;
    }
}

void CWnd::WinHelp(unsigned long data, unsigned command) {
    CWinApp* app = AfxGetApp();
    // While a failure is on screen, a further request for help does nothing.
    if (app->m_bReportingHelpFailure) return;
    // Help is owned by the main window when there is one, else by this window.
    const WindowHandle owner = app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : m_hWnd;
    Ui& ui = app->GetUi();
    bool done = false;
    switch (command) {
        case HELP_CONTEXT: done = ui.ShowHelpTopic(owner, app->m_pszHelpFilePath, data); break;
        case HELP_QUIT: done = ui.CloseHelp(owner, app->m_pszHelpFilePath); break;
        default: break;  // a command the engine does not know fails
    }
    if (done) return;
    // Raised around the message box so that a help request made while it is shown returns at the
    // top instead of opening a second failure message.
    app->m_bReportingHelpFailure = true;
    AfxMessageBox(kFailedToLaunchHelp);
    app->m_bReportingHelpFailure = false;
}

CPaintDC::CPaintDC(CWnd* window) : m_host(*window->m_pHost) {}

void CPaintDC::DrawIcon(int x, int y, IconHandle icon) { m_host.DrawIcon(x, y, icon); }

void CPaintDC::EraseIconBackground() { m_host.EraseIconBackground(); }
