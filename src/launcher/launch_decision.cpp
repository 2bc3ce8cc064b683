#include "launcher/launch_decision.h"

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

LaunchDecision Report(std::string message) {
    LaunchDecision decision;
    decision.message = std::move(message);
    return decision;
}

LaunchDecision Start(const std::string& command, const std::string& argument,
                     const char* notDefinedMessage) {
    if (command.empty()) return Report(notDefinedMessage);
    LaunchDecision decision;
    decision.action = LaunchDecision::Action::kStart;
    decision.command = command;
    decision.argument = argument;
    return decision;
}

}  // namespace

LaunchDecision DecideLaunch(const DocumentPaths& paths, bool dataPresent, bool companionPresent,
                            const std::string& emulatorCommand, const std::string& viewerCommand) {
    if (dataPresent && companionPresent) return Start(emulatorCommand, paths.data, kEmulatorNotDefined);
    if (dataPresent) return Start(viewerCommand, paths.data, kViewerNotDefined);
    if (companionPresent) return Start(viewerCommand, paths.companion, kViewerNotDefined);
    return Report(kCannotFindFile + paths.document);
}

LaunchDecision HandedBack(const std::string& document, const std::string& command) {
    std::string program;
    bool quoted = false;
    for (std::size_t i = 0; i < command.size() && command[i] != '\0' && (quoted || !IsBlankOrTab(command[i])); ++i) {
        if (command[i] == '"') {
            quoted = !quoted;
        } else {
            program += command[i];
        }
    }
    return Report("The program " + (program.empty() ? command : program) + " started for " + document +
                  " handed it back, and opening it again would start it again and again."
                  " Choose another viewer in the setup dialog.");
}
