#include "app/launcher_app.h"

#include "app/failed_saves.h"
#include "app/unread_settings.h"
#include "config/settings.h"
#include "config/shell_registration.h"
#include "ui/resources.h"
#include "ui/setup_dlg.h"

bool CLauncherApp::InitInstance() {
    // A dry run tells of launcher mode only: setup mode would show a window and write.
    if (RunLauncher() != 0 || GetSystem().IsDryRun()) return false;

    // Setup mode. Settings that could not be read are told of before the dialog shows: what it
    // shows in their place is not what the user keeps.
    const std::vector<ProfileRead> reads = GetProfileReads();
    if (const std::string unread = UnreadSettingsMessage(reads); !unread.empty()) AfxMessageBox(unread);

    // The dialog is the main window from the start, so that it owns every box.
    CSetupDlg dialog;
    m_pMainWnd = &dialog;
    // The program's defaults name Windows programs; the platform offers what it has.
    const SetupDefaults defaults = GetSystem().OfferedSetupDefaults(ProgramSetupDefaults());
    const ProfileValue emulator = GetProfileValue(kSetupSection, kEmulatorKey, defaults.emulatorCommand);
    const ProfileValue viewer = GetProfileValue(kSetupSection, kViewerKey, defaults.viewerCommand);
    dialog.m_strEmulatorPath = emulator.text;
    dialog.m_strViewerPath = viewer.text;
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
        WriteResult saved;
        const auto save = [&](const char* key, const ProfileValue& loaded, const std::string& text) {
            switch (ChooseCommandSave(loaded, text, reads)) {
                case CommandSave::kWrite: saved.Add(WriteProfileString(kSetupSection, key, text)); break;
                case CommandSave::kKeep: break;
                case CommandSave::kRefuse:
                    saved.Add(WriteFailed(reads.front().path, reads.front().reason + kNotReadWhenOpened));
                    break;
            }
        };
        save(kEmulatorKey, emulator, dialog.m_strEmulatorPath);
        save(kViewerKey, viewer, dialog.m_strViewerPath);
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
