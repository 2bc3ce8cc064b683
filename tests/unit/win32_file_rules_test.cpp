// The Win32 backend's rules for file names and settings files, on Linux.

#include <gtest/gtest.h>

#include "platform/win32/win32_extended_path.h"
#include "platform/win32/win32_settings_files.h"

namespace {

TEST(ExtendedLengthPath, GivesFullPathsTheFormWithoutALengthLimit) {
    struct Case {
        std::string fullPath;
        std::string extended;
    };
    const Case cases[] = {
        {"C:\\mac\\report", "\\\\?\\C:\\mac\\report"},
        {"c:\\", "\\\\?\\c:\\"},
        {"\\\\server\\share\\dir\\file", "\\\\?\\UNC\\server\\share\\dir\\file"},
        // Already extended, or a device such as the one GetFullPathNameW makes of c:\x\nul.
        {"\\\\?\\C:\\mac\\report", "\\\\?\\C:\\mac\\report"},
        {"\\\\?\\UNC\\server\\share\\x", "\\\\?\\UNC\\server\\share\\x"},
        {"\\\\.\\nul", "\\\\.\\nul"},
        // Not full paths: left alone.
        {"report", "report"},
        {"c:report", "c:report"},
        {"\\mac\\report", "\\mac\\report"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullPath);
        EXPECT_EQ(ExtendedLengthPath(c.fullPath), c.extended);
    }
    // The wide functions get the same form.
    EXPECT_EQ(ExtendedLengthPath(std::wstring(L"\\\\srv\\s\\\u041e")), L"\\\\?\\UNC\\srv\\s\\\u041e");
}

TEST(SettingsFileReadOrder, TheUsersFileThenTheVirtualStoreThenTheWindowsDirectory) {
    const SettingsFolders all{L"C:\\Users\\u\\AppData\\Roaming\\korvlink", L"C:\\Users\\u\\AppData\\Local", L"C:\\WINDOWS"};
    EXPECT_EQ(SettingsFileReadOrder(all, L"KORVLINK.INI"),
              (std::vector<std::wstring>{L"C:\\Users\\u\\AppData\\Roaming\\korvlink\\KORVLINK.INI",
                                         L"C:\\Users\\u\\AppData\\Local\\VirtualStore\\WINDOWS\\KORVLINK.INI",
                                         L"C:\\WINDOWS\\KORVLINK.INI"}));
    // A folder that cannot be found gives no file; a Windows directory without a drive letter
    // has no VirtualStore copy.
    EXPECT_EQ(SettingsFileReadOrder({L"", L"L:", L"D:\\Win"}, L"X.INI"),
              (std::vector<std::wstring>{L"L:\\VirtualStore\\Win\\X.INI", L"D:\\Win\\X.INI"}));
    EXPECT_EQ(SettingsFileReadOrder({L"U", L"L", L"\\\\srv\\win"}, L"X.INI"),
              (std::vector<std::wstring>{L"U\\X.INI", L"\\\\srv\\win\\X.INI"}));
    EXPECT_TRUE(SettingsFileReadOrder({}, L"X.INI").empty());
}

}  // namespace
