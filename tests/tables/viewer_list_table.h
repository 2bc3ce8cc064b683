#pragma once

// The setup dialog's viewer field and list for a stored viewer command, as KORVLINK.EXE shows
// them: the field shows the first list entry that begins with the stored command ignoring case;
// a command that no entry begins with is shown as it is and added to the sorted list. Shared by
// the headless setup test and the Wine driver, which opens the real dialog.

#include <string>
#include <vector>

// The presets as the sorted list shows them.
inline const std::vector<std::string> kViewerPresetList = {"Notepad.exe", "Wordpad.exe", "Write.exe"};

struct ViewerListRow {
    std::string stored;
    std::string field;
    std::vector<std::string> list;
};

inline const std::vector<ViewerListRow> kViewerListRows = {
    {"Wordpad.exe", "Wordpad.exe", kViewerPresetList},
    {"notepad.exe", "Notepad.exe", kViewerPresetList},
    {"Word", "Wordpad.exe", kViewerPresetList},
    {"Notepad.exe /p", "Notepad.exe /p", {"Notepad.exe", "Notepad.exe /p", "Wordpad.exe", "Write.exe"}},
    {"c:\\tools\\view.exe", "c:\\tools\\view.exe", {"c:\\tools\\view.exe", "Notepad.exe", "Wordpad.exe", "Write.exe"}},
};
