#include "app/launcher_app.h"

#include "app/failed_saves.h"
#include "config/settings.h"
#include "config/shell_registration.h"
#include "ui/resources.h"
#include "ui/setup_dlg.h"

bool CLauncherApp::InitInstance() {
    // A dry run tells of launcher mode only: setup mode would show a window and write.
    if (RunLauncher() != 0 || GetSystem().IsDryRun()) return false;

    // Setup mode: the dialog is the main window from the start, so that it owns every box.
    CSetupDlg dialog;
    m_pMainWnd = &dialog;
    // The program's defaults name Windows programs; the platform offers what it has.
    const SetupDefaults defaults = GetSystem().OfferedSetupDefaults(ProgramSetupDefaults());
    dialog.m_strEmulatorPath = GetProfileString(kSetupSection, kEmulatorKey, defaults.emulatorCommand);
    dialog.m_strViewerPath = GetProfileString(kSetupSection, kViewerKey, defaults.viewerCommand);
    dialog.m_viewerPresets = defaults.viewerPresets;
    dialog.m_bInstall = false;

    const int result = dialog.DoModal();
    // The dialog's window is gone, so a message that follows belongs to no window; and a dialog
    // that could not be created must not outlive this call as the main window.
    m_pMainWnd = nullptr;
    bool savedAll = true;
    if (result == IDOK) {
        // Every write is tried, in this order, whatever became of the ones before: the
        // registration comes last, after both settings. Then the user hears, once, of every file
        // or key that could not be written; a save that failed is never passed off as done.
        WriteResult saved = WriteProfileString(kSetupSection, kEmulatorKey, dialog.m_strEmulatorPath);
        saved.Add(WriteProfileString(kSetupSection, kViewerKey, dialog.m_strViewerPath));
        if (dialog.m_bInstall) saved.Add(InstallUnknownHandler());
        if (!saved.Written()) AfxMessageBox(FailedSavesMessage(saved));
        savedAll = saved.Written();
    }
    // A dialog that could not open at all, or a save that failed, is a failure the caller may
    // want to see.
    m_exitCode = result == -1 || !savedAll ? 1 : 0;
    return false;
}

std::string CLauncherApp::ShellOpenCommandKey() const { return kUnknownOpenCommandKey; }

WriteResult CLauncherApp::InstallUnknownHandler() {
    System& system = GetSystem();
    return system.WriteShellOpenCommand(ShellOpenCommandKey(), ShellOpenCommand(system.ModuleFileName()));
}
