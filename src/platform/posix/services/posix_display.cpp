/*
 * Nothing is opened here: a non-empty DISPLAY or WAYLAND_DISPLAY is enough.
 */
#include "platform/posix/services/posix_display.h"

#include <cstdlib>
#include <initializer_list>

bool EnvironmentNamesDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}
