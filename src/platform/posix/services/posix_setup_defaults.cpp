// What the setup dialog offers and tells a Linux user: the viewers found on the machine, and
// the desktop's own words where the program's texts name the Windows shell.

#include "platform/install_layout.h"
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

DesktopWords PosixSystem::DesktopWording() const {
    // The notice names only the registry key, but here Install also writes the hidden desktop
    // entry and mimeapps.list: the user learns that, and how to take it back.
    const std::string program = kProgramName;
    return {"the file manager", "It also makes " + program + " the desktop's opener for files without a type; " +
                                    program + " --unregister undoes this."};
}
