/*
 * Runs the setup dialog over a template reworded for the platform's desktop, filling the viewer
 * list from m_viewerPresets through InitialisationData. The owner sets the two path fields before
 * DoModal. OnInitDialog puts them in the controls, the browse handlers rewrite them, and OnDestroy
 * copies the controls back whichever button closed the window. Install only sets m_bInstall and
 * shows a notice.
 */
#include "ui/setup_dlg.h"

#include "ui/about_dlg.h"
#include "ui/resource_ids.h"
#include "ui/resources.h"
#include "ui/setup_rules.h"

namespace {
constexpr char kProgramFilter[] = "Program Files|*.exe|All Files|*.*||";
}  // namespace

CSetupDlg::CSetupDlg(CWnd* parent)
    // The template's texts were written for the Windows shell; the platform names its own desktop.
    : CDialog(SetupDialogInWords(SetupDialogTemplate(), AfxGetApp()->GetSystem().DesktopWording()), parent),
      m_hIcon(AfxGetApp()->LoadIcon(ProgramIcon())),
      m_viewerPresets(ProgramSetupDefaults().viewerPresets) {}

// The records come from m_viewerPresets, not from the template, so presets the owner assigns
// before DoModal are what the list receives.
std::vector<DialogInitRecord> CSetupDlg::InitialisationData() const {
    std::vector<DialogInitRecord> records;
    for (const std::string& preset : m_viewerPresets) records.push_back({IDC_VIEWER_PATH, kInitAddString, preset});
    return records;
}

const CCmdTarget::MessageMap* CSetupDlg::GetMessageMap() const {
    static const MessageMapEntry entries[] = {
        OnSysCommandMessage(&CSetupDlg::OnSysCommand),
        OnMessage(WM_DESTROY, &CSetupDlg::OnDestroy),
        OnMessage(WM_PAINT, &CSetupDlg::OnPaint),
        OnQueryDragIconMessage(&CSetupDlg::OnQueryDragIcon),
        OnCommand(IDC_BROWSE_EMULATOR, &CSetupDlg::OnBrowseEmulator),
        OnCommand(IDC_BROWSE_VIEWER, &CSetupDlg::OnBrowseViewer),
        OnCommand(IDC_INSTALL, &CSetupDlg::OnInstall),
    };
    // Messages not in this table go on to CDialog's map.
    static const MessageMap map{CDialog::GetMessageMap(), entries, std::size(entries)};
    return &map;
}

bool CSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    if (CMenu* systemMenu = GetSystemMenu(false)) {
        const std::string aboutMenu = LoadResourceString(IDS_ABOUTBOX);
        // With no About text in the string table, neither the separator nor the entry is added.
        if (!aboutMenu.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu);
        }
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    SetDlgItemText(IDC_EMULATOR_PATH, m_strEmulatorPath);
    SetDlgItemText(IDC_VIEWER_PATH, m_strViewerPath);
    UpdateViewerList();
    return true;  // the focus goes to the emulator field
}

void CSetupDlg::UpdateViewerList() {
    // Searching from -1 covers the whole list for an entry beginning with the text, ignoring case,
    // and selecting it puts that entry in the field: a path of notepad shows as Notepad.exe. A new
    // entry's index is its place in the sorted list.
    int index = SendComboMessage(IDC_VIEWER_PATH, CB_FINDSTRING, -1, m_strViewerPath);
    if (index < 0) index = SendComboMessage(IDC_VIEWER_PATH, CB_ADDSTRING, 0, m_strViewerPath);
    SendComboMessage(IDC_VIEWER_PATH, CB_SETCURSEL, index);
}

void CSetupDlg::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else {
        CDialog::OnSysCommand(id);
    }
}

void CSetupDlg::OnDestroy() {
    WinHelp(0, HELP_QUIT);
    // The fields are read while the controls still exist, so the texts change on Cancel too; the
    // owner must check DoModal's result before keeping them.
    m_strEmulatorPath = GetDlgItemText(IDC_EMULATOR_PATH);
    m_strViewerPath = GetDlgItemText(IDC_VIEWER_PATH);
    CDialog::OnDestroy();
}

void CSetupDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    dc.EraseIconBackground();
    CRect client;
    GetClientRect(&client);
    const IconPosition at = MinimizedIconPosition(client.Width(), client.Height(),
                                                  GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    dc.DrawIcon(at.x, at.y, m_hIcon);
}

IconHandle CSetupDlg::OnQueryDragIcon() { return m_hIcon; }

std::optional<std::string> CSetupDlg::BrowseForProgram(const std::string& initialName) {
    CFileDialog dialog(true, "EXE", initialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProgramFilter);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    // A path with blanks is quoted, so the command it becomes still starts that program.
    return QuotedIfBlank(dialog.GetPathName());
}

void CSetupDlg::OnBrowseEmulator() {
    m_strEmulatorPath = GetDlgItemText(IDC_EMULATOR_PATH);
    // Example: k.exe -keyboard Suomi splits into k.exe and " -keyboard Suomi". Choosing C:\New
    // Dir\k2.exe then gives "C:\New Dir\k2.exe" -keyboard Suomi.
    const EmulatorCommandParts parts = SplitEmulatorCommand(m_strEmulatorPath);
    if (const std::optional<std::string> chosen = BrowseForProgram(parts.path)) {
        m_strEmulatorPath = *chosen + parts.tail;
        SetDlgItemText(IDC_EMULATOR_PATH, m_strEmulatorPath);
    }
}

void CSetupDlg::OnBrowseViewer() {
    m_strViewerPath = GetDlgItemText(IDC_VIEWER_PATH);
    // The whole field, parameters included, is the file dialog's initial name.
    if (const std::optional<std::string> chosen = BrowseForProgram(m_strViewerPath)) {
        // The previous viewer's parameters are not carried over.
        m_strViewerPath = *chosen;
        SetDlgItemText(IDC_VIEWER_PATH, m_strViewerPath);
        UpdateViewerList();
    }
}

void CSetupDlg::OnInstall() {
    m_bInstall = true;
    AfxMessageBox(InstallMessage(AfxGetApp()->GetSystem().DesktopWording()), MB_OK | MB_ICONINFORMATION);
}
