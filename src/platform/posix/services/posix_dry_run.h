#pragma once

// `korvlink --dry-run FILE`: what opening FILE would do, told on standard output. The same rules
// as launcher mode decide, from the same settings; nothing is started, shown or written, the
// record of recent starts included.

#include <string>

// `program` is argv[0]. Returns 0 when something would start, else kExitNothingStarts.
int RunDryRun(const std::string& program, const std::string& file);
