#pragma once

// What a dry run tells of launcher mode's plan for a document: the paths and whether each file
// is there, the rule that decided, and what would start, with its arguments as a shell would
// take them, or why nothing would.

#include <string>

#include "launcher/launch_plan.h"
#include "platform/system.h"

// A dry run's exit status when nothing would start (something starting is 0, as in launcher mode).
inline constexpr int kExitNothingStarts = 1;

struct LaunchReport {
    std::string text;            // lines ending in LF, for standard output
    bool startsProgram = false;  // something would start
};

// The program a start would run is found through `system` (FindProgramToStart), and each
// argument written as one word of its shell (ShellWord); nothing is started.
LaunchReport ReportLaunch(const LaunchPlan& plan, System& system);
