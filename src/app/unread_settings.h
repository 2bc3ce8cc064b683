#pragma once

// What setup mode does about settings it could not read (a file locked by another program, one
// the user may not read, one korvlink does not trust): it says so before the dialog shows, and
// OK never writes over a value it did not see. And what OK writes at all: only what the user
// changed, or what the user's own file lacks, so that stored bytes the dialog cannot show whole
// (a value cut at the read limit, bytes of an older code page) stay as they are.

#include <string>
#include <vector>

#include "platform/profile_read.h"

inline constexpr char kCouldNotRead[] = "Could not read ";
inline constexpr char kUnreadSettingsShown[] =
    "The dialog shows other values in their place, and OK will not save over what could not be read.";
// Added to a failed save's reason: the user's own file was not read, so an edit is not written.
inline constexpr char kNotReadWhenOpened[] = " (it could not be read when setup opened)";

// Each settings file that could not be read, a line each ("Could not read <path>: <reason>"),
// then kUnreadSettingsShown; lines joined by CR LF. Empty when every file was read or is missing.
std::string UnreadSettingsMessage(const std::vector<ProfileRead>& reads);

// What OK does with one command.
enum class CommandSave {
    kWrite,   // the text is written
    kKeep,    // nothing is written: the stored bytes stay
    kRefuse,  // an edit that is not written: the user's own file, where it would go, was not read
};

// `loaded` is the command as the read gave it, `final` the text the dialog ends with (compared
// byte for byte), `reads` what reading the files found, the user's own first. An edit is
// written, unless the user's own file could not be read. Text left as it was is written only
// when the user's file lacks the key and every file was read: a key of an older copy or a
// default becomes the user's own, while one that a file not read may hold is left to it.
CommandSave ChooseCommandSave(const ProfileValue& loaded, const std::string& final,
                              const std::vector<ProfileRead>& reads);
