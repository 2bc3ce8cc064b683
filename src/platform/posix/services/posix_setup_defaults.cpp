// What the setup dialog offers a Linux user: the viewers found on the machine.

#include "platform/posix/rules/posix_program_search.h"
#include "platform/posix/services/posix_system.h"

SetupDefaults PosixSystem::OfferedSetupDefaults(const SetupDefaults& /*programDefaults*/) {
    // The program's own name Windows programs, which never start here.
    SetupDefaults defaults;
    for (const char* viewer : kLinuxViewers) {
        if (FindProgram(viewer, ProgramPlaces::kInstalled)) defaults.viewerPresets.emplace_back(viewer);
    }
    if (!defaults.viewerPresets.empty()) defaults.viewerCommand = defaults.viewerPresets.front();
    return defaults;
}
