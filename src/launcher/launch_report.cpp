#include "launcher/launch_report.h"

namespace {

const char* RuleText(LaunchRule rule) {
    switch (rule) {
        case LaunchRule::kBothPresent: return "both files exist: the Korvo command opens the data file";
        case LaunchRule::kDataOnly: return "only the data file exists: the viewer command opens it";
        case LaunchRule::kCompanionOnly: return "only the resource fork exists: the viewer command opens it";
        case LaunchRule::kNeither: return "neither file exists";
        case LaunchRule::kHandedBack:
            return "a loop: the program korvlink started for this document handed it back, or it was "
                   "started too often in a row";
    }
    return "";
}

std::string Presence(bool present) { return present ? " (present)" : " (missing)"; }

}  // namespace

LaunchReport ReportLaunch(const LaunchPlan& plan, System& system) {
    const LaunchDecision& decision = plan.decision;
    LaunchReport report;
    std::string& text = report.text;
    text = "Document: " + plan.paths.document + "\n";
    // A loop is told by its rule alone: which files exist decided only the start it refused.
    if (decision.rule != LaunchRule::kHandedBack) {
        text += "Data file: " + plan.paths.data + Presence(plan.dataPresent) + "\n";
        text += "Resource fork: " + plan.paths.companion + Presence(plan.companionPresent) + "\n";
    }
    text += "Rule: " + std::string(RuleText(decision.rule)) + "\n";
    if (decision.action == LaunchDecision::Action::kReport) {
        text += "Nothing would start: " + decision.message + "\n";
        return report;
    }

    text += "Command: " + decision.command + "\n";
    const ProgramToStart start = system.FindProgramToStart(decision.command, decision.argument);
    if (!start.file) {
        // The message a real run would show, then why, since the box would not say.
        text += "Nothing would start: " + std::string(kCouldNotStart) +
                LaunchedCommandLine(decision.command, decision.argument) + "\n" + start.whyNoFile + "\n";
        return report;
    }
    // One argument a line, each quoted for a shell, the lines joined as a shell joins them: what
    // is printed can be pasted into a terminal as it stands.
    text += "Would start " + *start.file + " with these arguments:\n";
    for (std::size_t i = 0; i < start.arguments.size(); ++i) {
        text += system.ShellWord(start.arguments[i]) + (i + 1 < start.arguments.size() ? " \\\n" : "\n");
    }
    report.startsProgram = true;
    return report;
}
