#pragma once

// What launcher mode finds and decides for the command-line tail, before it starts or shows
// anything: RunLauncher acts on it, and a dry run reports it.

#include <string>

#include "launcher/document_names.h"
#include "launcher/launch_decision.h"
#include "platform/system.h"

struct LaunchPlan {
    DocumentPaths paths;
    // Both false when the document came back from a program korvlink started for it (the
    // decision's rule is then kHandedBack): the two files are not looked for.
    bool dataPresent = false;
    bool companionPresent = false;
    LaunchDecision decision;
};

// The tail becomes the document (lower-cased where file names ignore case), the loop guard is
// asked, then both paths are probed and the command chosen, as DecideLaunch says.
LaunchPlan PlanLaunch(System& system, const std::string& tail, const std::string& emulatorCommand,
                      const std::string& viewerCommand);
