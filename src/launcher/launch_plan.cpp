#include "launcher/launch_plan.h"

#include <utility>

LaunchPlan PlanLaunch(System& system, const std::string& tail, const ProfileValue& emulatorCommand,
                      const ProfileValue& viewerCommand, const std::vector<ProfileRead>& settingsReads) {
    std::string document = DocumentFromTail(tail);
    // Lower-casing is only sound where file names ignore case: on Linux it names another file.
    if (system.FileNamesIgnoreCase()) document = LowerCaseAscii(document, system.LeadBytes());
    LaunchPlan plan;
    plan.paths = ComposeDocumentPaths(document, system.Style(), system.LeadBytes());
    plan.dataPresent = system.PathIsPresent(plan.paths.data);
    plan.companionPresent = system.PathIsPresent(plan.paths.companion);
    plan.decision =
        DecideLaunch(plan.paths, plan.dataPresent, plan.companionPresent, emulatorCommand.text, viewerCommand.text);
    const bool emulatorChosen = plan.decision.rule == LaunchRule::kBothPresent;
    plan.decision = NamingUnreadSettings(std::move(plan.decision), emulatorChosen ? emulatorCommand : viewerCommand,
                                         settingsReads);
    // Only a start can loop. The guard is asked last, right before the start: a platform that
    // counts starts keeps its count locked from the check until the start is recorded.
    if (plan.decision.action == LaunchDecision::Action::kStart && system.IsHandedBack(plan.paths.document)) {
        plan.decision = HandedBack(plan.paths.document, plan.decision.command);
    }
    return plan;
}
