/*
 * Turns which of the two files exist, and the stored commands, into either a start or a message.
 * Report builds message-only decisions, and Start builds a start unless its command is empty.
 * Not-defined messages can then be extended with the settings files that could not be read.
 */
#include "launcher/launch_decision.h"

namespace {

LaunchDecision Report(LaunchRule rule, std::string message) {
    LaunchDecision decision;
    decision.rule = rule;
    decision.message = std::move(message);
    return decision;
}

LaunchDecision Start(LaunchRule rule, const std::string& command, const std::string& argument,
                     const char* notDefinedMessage) {
    // Only a zero-length command counts as missing; a command of blanks still starts.
    if (command.empty()) return Report(rule, notDefinedMessage);
    LaunchDecision decision;
    decision.action = LaunchDecision::Action::kStart;
    decision.rule = rule;
    decision.command = command;
    decision.argument = argument;
    return decision;
}

}  // namespace

LaunchDecision DecideLaunch(const DocumentPaths& paths, bool dataPresent, bool companionPresent,
                            const std::string& emulatorCommand, const std::string& viewerCommand) {
    // Both files present picks the emulator; otherwise the viewer takes whichever single file
    // exists.
    if (dataPresent && companionPresent) {
        return Start(LaunchRule::kBothPresent, emulatorCommand, paths.data, kEmulatorNotDefined);
    }
    if (dataPresent) return Start(LaunchRule::kDataOnly, viewerCommand, paths.data, kViewerNotDefined);
    if (companionPresent) return Start(LaunchRule::kCompanionOnly, viewerCommand, paths.companion, kViewerNotDefined);
    return Report(LaunchRule::kNeither, kCannotFindFile + paths.document);
}

LaunchDecision NamingUnreadSettings(LaunchDecision decision, const ProfileValue& chosenCommand,
                                    const std::vector<ProfileRead>& settingsReads) {
    // Only the three start rules report through Start's not-defined path; kNeither and kHandedBack
    // messages are never extended.
    const bool notDefined = decision.action == LaunchDecision::Action::kReport &&
                            (decision.rule == LaunchRule::kBothPresent || decision.rule == LaunchRule::kDataOnly ||
                             decision.rule == LaunchRule::kCompanionOnly);
    // A value the user's own file held, even empty, was left empty by the user, so no unread file
    // is named.
    if (!notDefined || chosenCommand.source == ProfileValue::Source::kUserFile) return decision;
    for (const ProfileRead& read : settingsReads) {
        if (read.outcome == ProfileRead::Outcome::kRefused) decision.message += "\n" + read.path + ": " + read.reason;
    }
    return decision;
}

LaunchDecision HandedBack(const std::string& document, const std::string& command) {
    // The whole command is named when CommandProgram returns an empty program.
    const std::string program = CommandProgram(command);
    return Report(LaunchRule::kHandedBack,
                  "The program " + (program.empty() ? command : program) + " started for " + document +
                      " handed it back, and opening it again would start it again and again."
                      " Choose another viewer in the setup dialog.");
}
