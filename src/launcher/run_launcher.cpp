// Launcher mode: the document named on the command line opens in the emulator when its
// companion exists beside it, in the viewer when only one of the two files exists.

#include "app/launcher_app.h"
#include "config/settings.h"
#include "launcher/launch_plan.h"
#include "launcher/launch_report.h"

int CLauncherApp::RunLauncher() {
    if (m_lpCmdLine.empty()) return 0;

    // Both commands are read on every run, whether the run needs them or not.
    const ProfileValue emulatorCommand = GetProfileValue(kSetupSection, kEmulatorKey);
    const ProfileValue viewerCommand = GetProfileValue(kSetupSection, kViewerKey);
    const LaunchPlan plan = PlanLaunch(GetSystem(), m_lpCmdLine, emulatorCommand, viewerCommand, GetProfileReads());
    if (GetSystem().IsDryRun()) {
        // Told, not done: the same start-up, reads and plan as a real run, so the two cannot differ.
        const LaunchReport report = ReportLaunch(plan, GetSystem());
        const bool told = GetSystem().WriteStandardOutput(report.text);
        m_exitCode = told && report.startsProgram ? 0 : kExitNothingStarts;
        return 1;
    }
    const LaunchDecision& decision = plan.decision;
    if (decision.action == LaunchDecision::Action::kReport) {
        AfxMessageBox(decision.message);
    } else if (GetSystem().StartProgram(decision.command, decision.argument) < kStartedMinimum) {
        AfxMessageBox(kCouldNotStart + LaunchedCommandLine(decision.command, decision.argument));
    }
    return 1;
}
