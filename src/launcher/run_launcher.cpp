// Launcher mode: the document named on the command line opens in the emulator when its
// companion exists beside it, in the viewer when only one of the two files exists.

#include "app/launcher_app.h"
#include "config/settings.h"
#include "launcher/launch_plan.h"

int CLauncherApp::RunLauncher() {
    if (m_lpCmdLine.empty()) return 0;

    // Both commands are read on every run, whether the run needs them or not.
    const std::string emulatorCommand = GetProfileString(kSetupSection, kEmulatorKey);
    const std::string viewerCommand = GetProfileString(kSetupSection, kViewerKey);
    const LaunchPlan plan = PlanLaunch(GetSystem(), m_lpCmdLine, emulatorCommand, viewerCommand);
    const LaunchDecision& decision = plan.decision;
    if (decision.action == LaunchDecision::Action::kReport) {
        AfxMessageBox(decision.message);
    } else if (GetSystem().StartProgram(decision.command, decision.argument) < kStartedMinimum) {
        AfxMessageBox(kCouldNotStart + LaunchedCommandLine(decision.command, decision.argument));
    }
    return 1;
}
