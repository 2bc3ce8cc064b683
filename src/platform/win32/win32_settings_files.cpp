/*
 * Builds the ordered list of settings file paths a read looks at: the user's own file, then its
 * VirtualStore copy, then the Windows directory's, skipping any whose folder is unknown.
 */
#include "platform/win32/win32_settings_files.h"

std::vector<std::wstring> SettingsFileReadOrder(const SettingsFolders& folders, const std::wstring& fileName) {
    std::vector<std::wstring> files;
    if (!folders.userSettings.empty()) files.push_back(folders.userSettings + L"\\" + fileName);
    // The VirtualStore mirrors the path below the drive: C:\WINDOWS\X -> VirtualStore\WINDOWS\X.
    const std::wstring& windows = folders.windows;
    // Only a Windows directory spelled with a drive letter, such as C:\WINDOWS, gets a
    // VirtualStore path; any other spelling gives none.
    if (!folders.localAppData.empty() && windows.size() > 2 && windows[1] == L':') {
        files.push_back(folders.localAppData + L"\\VirtualStore" + windows.substr(2) + L"\\" + fileName);
    }
    if (!windows.empty()) files.push_back(windows + L"\\" + fileName);
    return files;
}
