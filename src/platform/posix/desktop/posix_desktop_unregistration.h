#pragma once

// `korvlink --unregister`: undoes what Install did on this desktop, and nothing else.

#include <string>

class Ui;

// Takes korvlink out of every default Install set in mimeapps.list and in the desktops' own
// lists (each previous default is the default again, each line spelt as before), together with
// the empty groups Install added to mimeapps.list (and the file, when Install made it and
// nothing else is left), and removes the hidden desktop entry, the user's copy of the resource
// forks' MIME type (rebuilding the user's MIME database), the symbolic link and the default
// value of `registryKeyName` in registry.reg. Says on standard output what it undid, or that
// there was nothing to undo, and on standard error what it could not undo; started from a menu
// (standard output no terminal) on a display, it says the same in a message box of `ui`.
// Returns the exit status: 0 when everything is undone (or nothing was there), 1 otherwise.
int UnregisterFromDesktop(const std::string& registryKeyName, Ui& ui);
