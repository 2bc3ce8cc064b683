#pragma once

// Whether windows can be tried at all: the environment names an X or a Wayland display (an empty
// value names none). Whether it can be opened is known only by opening it (the GTK module's work).

bool EnvironmentNamesDisplay();
