#pragma once

// What the user is told when setup mode could not save everything.

#include <string>

#include "platform/write_result.h"

inline constexpr char kCouldNotSave[] = "Could not save ";

// One line for each file or key that could not be written, in the order they were tried:
// "Could not save " + its path or name + ": " + the system's reason. The lines are joined by
// CR LF, as a message box's lines are. Empty when everything was written.
std::string FailedSavesMessage(const WriteResult& result);
