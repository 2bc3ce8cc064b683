#include "platform/posix/services/posix_dry_run.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "config/settings.h"
#include "launcher/launch_plan.h"
#include "platform/framework/startup_rules.h"
#include "platform/launched_command_line.h"
#include "platform/posix/rules/posix_command_line_options.h"
#include "platform/posix/rules/posix_command_line_split.h"
#include "platform/posix/rules/posix_shell_quote.h"
#include "platform/posix/services/posix_system.h"

namespace {

std::string Presence(bool present) { return present ? " (present)" : " (missing)"; }

std::string RuleText(const LaunchPlan& plan) {
    if (plan.handedBack) {
        return "a loop: the program korvlink started for this document handed it back, or it was "
               "started too often in a row";
    }
    if (plan.dataPresent && plan.companionPresent) return "both files exist: the Korvo command opens the data file";
    if (plan.dataPresent) return "only the data file exists: the viewer command opens it";
    if (plan.companionPresent) return "only the resource fork exists: the viewer command opens it";
    return "neither file exists";
}

int Finish(const std::string& report, int status) {
    std::fwrite(report.data(), 1, report.size(), stdout);
    return std::fflush(stdout) == 0 ? status : kExitNothingStarts;
}

}  // namespace

int RunDryRun(const std::string& program, const std::string& file) {
    // The command line a file manager would give korvlink, cut and read by the same rules.
    PosixSystem system(std::vector<std::string>{program, file});
    system.MakeDryRun();
    const AppNames names = DeriveAppNames(system.ModuleFileName(), system.Style(), system.LeadBytes());
    const std::string emulatorCommand = system.ReadProfileText(names.profileName, kSetupSection, kEmulatorKey, "");
    const std::string viewerCommand = system.ReadProfileText(names.profileName, kSetupSection, kViewerKey, "");
    const LaunchPlan plan =
        PlanLaunch(system, CutCommandLineTail(system.CommandLine(), system.LeadBytes()), emulatorCommand, viewerCommand);

    std::string report = "Document: " + plan.paths.document + "\n";
    if (!plan.handedBack) {
        report += "Data file: " + plan.paths.data + Presence(plan.dataPresent) + "\n";
        report += "Resource fork: " + plan.paths.companion + Presence(plan.companionPresent) + "\n";
    }
    report += "Rule: " + RuleText(plan) + "\n";
    const LaunchDecision& decision = plan.decision;
    if (decision.action == LaunchDecision::Action::kReport) {
        return Finish(report + "Nothing would start: " + decision.message + "\n", kExitNothingStarts);
    }

    report += "Command: " + decision.command + "\n";
    std::vector<std::string> argv = SplitCommandLine(decision.command);
    const std::optional<std::string> found =
        argv.empty() ? std::nullopt : FindProgram(argv.front(), ProgramPlaces::kAll);
    if (!found) {
        const std::string name = argv.empty() ? std::string() : argv.front();
        return Finish(report + "Nothing would start: " + kCouldNotStart +
                          LaunchedCommandLine(decision.command, decision.argument) + "\n" + "No program " +
                          ShellQuoted(name) + " is found on PATH, or it may not be executed.\n",
                      kExitNothingStarts);
    }
    argv.push_back(decision.argument);
    // One argument a line, each quoted for a shell, the lines joined as a shell joins them: what
    // is printed can be pasted into a terminal as it stands.
    report += "Would start " + *found + " with these arguments:\n";
    for (std::size_t i = 0; i < argv.size(); ++i) {
        report += ShellQuoted(argv[i]) + (i + 1 < argv.size() ? " \\\n" : "\n");
    }
    return Finish(report, 0);
}
