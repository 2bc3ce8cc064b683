#pragma once

// What launcher mode finds and decides for the command-line tail, before it starts or shows
// anything: RunLauncher acts on it, and a dry run reports it.

#include <string>
#include <vector>

#include "launcher/document_names.h"
#include "launcher/launch_decision.h"
#include "platform/system.h"

struct LaunchPlan {
    DocumentPaths paths;
    // Both looked for before the guard is asked: a loop is only refused where a start was decided
    // (the decision's rule is then kHandedBack).
    bool dataPresent = false;
    bool companionPresent = false;
    LaunchDecision decision;
};

// The tail becomes the document (lower-cased where file names ignore case), both paths are
// probed and the command chosen, as DecideLaunch says, a command not defined naming the settings
// files that could not be read (NamingUnreadSettings); a start is then put to the loop guard.
LaunchPlan PlanLaunch(System& system, const std::string& tail, const ProfileValue& emulatorCommand,
                      const ProfileValue& viewerCommand, const std::vector<ProfileRead>& settingsReads);
