#pragma once

// The program's resources as data: dialog templates, strings, version information and the icon.
// Every platform draws from these; the Windows build turns them into real resources.

#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/system.h"

const DialogTemplate& SetupDialogTemplate();
const DialogTemplate& AboutDialogTemplate();
const std::vector<const DialogTemplate*>& AllDialogTemplates();

// The defaults the program was made with, for Windows: the emulator and viewer commands of
// config/settings.h and the setup dialog template's viewer presets. Each platform decides what
// it offers from them (System::OfferedSetupDefaults).
SetupDefaults ProgramSetupDefaults();

// The string table: id and text.
const std::vector<std::pair<int, std::string>>& StringTable();
// The text of string `id`, empty when there is none.
std::string LoadResourceString(int id);

// The version resource.
const VersionInfo& ProgramVersionInfo();

// The program's icon IDR_MAINFRAME as drawn: a 32x32 and a 16x16 image of 16 colours.
const IconArt& ProgramIcon();
// The same icon as KORVLINK.EXE carries it: the drawings, and the sizes Windows asks for at
// 125 % to 200 % (20, 24, 40, 48, 64) and in Explorer's largest view (256), drawn from them.
const IconArt& ProgramIconAtEverySize();
