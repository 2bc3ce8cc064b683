// Win32System on the real Windows API, where KORVLINK.EXE's launcher mode does not reach it or
// reaches only one path: profile writes into the user's settings folder, the presence probe's
// cases, the marker around a program start, and the viewers setup offers.
//
//   korvlink_win32_system_check RECORDER.EXE

#include "platform/win32/win32_system.h"

#include <string>
#include <vector>

#include "windows_test_support.h"

namespace {

constexpr const char kProfile[] = "KORVCHECK.INI";

// The file a profile name is written to: in the user's own settings folder.
std::string UserFile(const std::string& name) {
    return EnvironmentValue("APPDATA").value_or("(no APPDATA)") + "\\korvlink\\" + name;
}

void CheckProfile(Win32System& system, Checks& checks) {
    checks.Context("profile");
    const std::string file = UserFile(kProfile);
    PutFile(file, std::nullopt);
    checks.True("a write", system.WriteProfileText(kProfile, "Setup", "Korvo path", "emu\r\n[Evil]\nx=1").Written());
    const std::string written = "[Setup]\r\nKorvo path=emu  [Evil] x=1\r\n";
    checks.Equal("line breaks in a value are written as blanks", ReadWholeFile(file).value_or(""), written);
    checks.Equal("read back", system.ReadProfileText(kProfile, "Setup", "Korvo path", "DEF"),
                 std::string("emu  [Evil] x=1"));
    checks.True("a key holding '=' is refused", !system.WriteProfileText(kProfile, "Setup", "k=v", "x").Written());
    checks.True("a section holding a line break is refused",
                !system.WriteProfileText(kProfile, "S\r\n[T", "k", "x").Written());
    checks.Equal("refused writes leave the file", ReadWholeFile(file).value_or(""), written);
    checks.Equal("a default less its trailing blanks",
                 system.ReadProfileText(kProfile, "Setup", "Viewer path", " Wordpad.exe  "), std::string(" Wordpad.exe"));
    system.WriteProfileText(kProfile, "Setup", "Long", std::string(5000, 'x'));
    checks.Equal("a long value reads back cut", system.ReadProfileText(kProfile, "Setup", "Long", ""),
                 std::string(4095, 'x'));
}

// What reading each settings file found, one text a file: "read PATH", "missing PATH" or
// "refused PATH: REASON".
std::vector<std::string> Outcomes(const std::vector<ProfileRead>& reads) {
    std::vector<std::string> shown;
    for (const ProfileRead& read : reads) {
        switch (read.outcome) {
            case ProfileRead::Outcome::kRead: shown.push_back("read " + read.path); break;
            case ProfileRead::Outcome::kMissing: shown.push_back("missing " + read.path); break;
            case ProfileRead::Outcome::kRefused: shown.push_back("refused " + read.path + ": " + read.reason); break;
        }
    }
    return shown;
}

// Where each key comes from, the user's own file before the Windows directory's, and what reading
// each file found: a folder in the user's file's place is there but cannot be read.
void CheckProfileSources(Checks& checks) {
    checks.Context("profile sources");
    constexpr const char kName[] = "KORVSOURCES.INI";
    const std::string own = UserFile(kName);
    const std::string virtualStore = EnvironmentValue("LOCALAPPDATA").value_or("(no LOCALAPPDATA)") + "\\VirtualStore" +
                                     WindowsDirectory().substr(2) + "\\" + kName;
    const std::string windows = WindowsDirectory() + "\\" + kName;
    PutFile(own, std::string("[Setup]\r\nKorvo path=own\r\n"));
    PutFile(virtualStore, std::nullopt);
    PutFile(windows, std::string("[Setup]\r\nKorvo path=old\r\nViewer path=old viewer\r\n"));
    {
        Win32System system;
        const ProfileValue emulator = system.ReadProfileKey(kName, "Setup", "Korvo path", "DEF");
        checks.True("the user's own file: " + emulator.text,
                    emulator.text == "own" && emulator.source == ProfileValue::Source::kUserFile);
        const ProfileValue viewer = system.ReadProfileKey(kName, "Setup", "Viewer path", "DEF");
        checks.True("the Windows directory's file: " + viewer.text,
                    viewer.text == "old viewer" && viewer.source == ProfileValue::Source::kOtherFile);
        const ProfileValue other = system.ReadProfileKey(kName, "Setup", "Other", "DEF");
        checks.True("no file: " + other.text, other.text == "DEF" && other.source == ProfileValue::Source::kDefault);
        checks.Equal("the files read", Outcomes(system.ProfileFileReads(kName)),
                     std::vector<std::string>{"read " + own, "missing " + virtualStore, "read " + windows});
    }
    PutFile(own, std::nullopt);
    MakeFolders(own);
    {
        Win32System system;
        const ProfileValue emulator = system.ReadProfileKey(kName, "Setup", "Korvo path", "DEF");
        checks.True("a folder in the user's file's place is passed over: " + emulator.text,
                    emulator.text == "old" && emulator.source == ProfileValue::Source::kOtherFile);
        checks.Equal("and named, with the reason", Outcomes(system.ProfileFileReads(kName)).front(),
                     "refused " + own + ": " + SystemWords(ERROR_ACCESS_DENIED));
    }
    RemoveDirectoryA(own.c_str());
    PutFile(windows, std::nullopt);
}

// A settings file saved as UTF-16 (Notepad's "Unicode"), in either byte order, reads as
// Windows' own profile functions read it, and a write keeps it UTF-16 in its own order, mark
// first, every other line byte for byte.
void CheckUtf16Profile(Checks& checks) {
    constexpr const char kName[] = "KORVUTF16.INI";
    const std::string file = UserFile(kName);
    // Сохранено, Другой, ключ=значение, Отчёт, 報告書, and a character beyond U+FFFF.
    const std::string other = "[\u0414\u0440\u0443\u0433\u043e\u0439]\r\n\u043a\u043b\u044e\u0447="
                              "\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435\r\n";
    const std::string text = "; \u0421\u043e\u0445\u0440\u0430\u043d\u0435\u043d\u043e\r\n\r\n[Setup]\r\n"
                             "Korvo path=C:\\\u041e\u0442\u0447\u0451\u0442\\rec.exe -k\r\n"
                             "Viewer path=  \"\u5831\u544a\u66f8 viewer\"  \r\n"
                             "Emoji=\U0001F4C4\r\nEmpty=\r\n" + other;
    struct Lookup {
        std::string section, key;
    };
    const Lookup lookups[] = {
        {"Setup", "Korvo path"}, {"setup", "KORVO PATH"}, {"Setup", "Viewer path"}, {"Setup", "Emoji"},
        {"Setup", "Empty"}, {"Setup", "nosuch"}, {"\u0414\u0440\u0443\u0433\u043e\u0439", "\u043a\u043b\u044e\u0447"},
    };
    const std::string viewer = "C:\\\u041e\u0442\u0447\u0451\u0442\\viewer.exe";
    for (const bool bigEndian : {false, true}) {
        checks.Context(std::string("UTF-16 profile, ") + (bigEndian ? "big" : "little") + "-endian");
        PutFile(file, Utf16File(text, bigEndian));
        Win32System system;
        for (const Lookup& lookup : lookups) {
            checks.Equal("read " + lookup.section + "/" + lookup.key + " as Windows reads it",
                         system.ReadProfileText(kName, lookup.section, lookup.key, "DEF"),
                         WindowsProfileValue(file, lookup.section, lookup.key, "DEF"));
        }
        checks.True("a write", system.WriteProfileText(kName, "Setup", "Viewer path", viewer).Written());
        std::string changed = text;
        const std::string oldViewer = "  \"\u5831\u544a\u66f8 viewer\"  ";
        changed.replace(changed.find(oldViewer), oldViewer.size(), viewer);
        checks.Equal("only the value changed, in UTF-16 of the same order", ReadWholeFile(file).value_or("(none)"),
                     Utf16File(changed, bigEndian));
        checks.Equal("Windows reads the value written", WindowsProfileValue(file, "Setup", "Viewer path", "DEF"),
                     viewer);
        checks.True("a new section", system.WriteProfileText(kName, "New", "k", "\u0436").Written());
        checks.Equal("is added with CR LF", ReadWholeFile(file).value_or("(none)"),
                     Utf16File(changed + "[New]\r\nk=\u0436\r\n", bigEndian));
        checks.Equal("and Windows reads it", WindowsProfileValue(file, "New", "k", "DEF"), std::string("\u0436"));
    }

    // A file that is not whole UTF-16 is read as far as it converts, and never written over.
    checks.Context("UTF-16 profile, broken");
    const std::string good = Utf16File("[Setup]\r\nKorvo path=emu\r\n", false);
    const std::string broken[] = {good + "x", good + "\x3D\xD8" + Utf16File("=1\r\n", false).substr(2)};
    for (const std::string& bytes : broken) {
        PutFile(file, bytes);
        Win32System system;
        checks.Equal("the whole lines read", system.ReadProfileText(kName, "Setup", "Korvo path", "DEF"),
                     std::string("emu"));
        const WriteResult result = system.WriteProfileText(kName, "Setup", "Viewer path", "v");
        const std::string reason = result.failures.empty() ? "" : result.failures[0].reason;
        checks.True("a write fails, naming the file: " + Shown(reason),
                    result.failures.size() == 1 && result.failures[0].target == file &&
                        reason.find("UTF-16") != std::string::npos);
        checks.True("and leaves it as it was", ReadWholeFile(file) == bytes);
    }
    PutFile(file, std::nullopt);
}

// "target: reason" of each failure, one per line.
std::string Failures(const WriteResult& result) {
    std::string shown;
    for (const WriteFailure& failure : result.failures) shown += failure.target + ": " + failure.reason + "\n";
    return shown;
}

// A write that fails names the file or key with the system's words for the cause.
void CheckFailedWrites(Win32System& system, Checks& checks) {
    checks.Context("failed writes");
    const std::string folder = UserFile("KORVFOLDER.INI");
    MakeFolders(folder);
    checks.Equal("a folder in the profile file's place",
                 Failures(system.WriteProfileText("KORVFOLDER.INI", "Setup", "Korvo path", "x")),
                 folder + ": " + SystemWords(ERROR_ACCESS_DENIED) + "\n");
    RemoveDirectoryA(folder.c_str());

    const std::string readOnly = UserFile("KORVREADONLY.INI");
    PutFile(readOnly, std::string("[Setup]\r\nKorvo path=old\r\n"));
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    checks.Equal("a read-only file", Failures(system.WriteProfileText("KORVREADONLY.INI", "Setup", "Korvo path", "x")),
                 readOnly + ": " + SystemWords(ERROR_ACCESS_DENIED) + "\n");
    checks.Equal("is left as it was", ReadWholeFile(readOnly).value_or(""), std::string("[Setup]\r\nKorvo path=old\r\n"));
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(readOnly.c_str());

    // Under a volatile key, a key that lasts cannot be created. (The keys above it must last:
    // a key created volatile makes every missing key on its path volatile too.)
    const char* classes = "Software\\Classes\\KorvlinkCheck";
    HKEY parent = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &parent, nullptr);
    RegCloseKey(parent);
    RegCreateKeyExA(HKEY_CURRENT_USER, classes, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &parent, nullptr);
    RegCloseKey(parent);
    checks.Equal("a key that cannot be created",
                 Failures(system.WriteShellOpenCommand("KorvlinkCheck\\command", "x \"%1\"")),
                 "HKEY_CURRENT_USER\\Software\\Classes\\KorvlinkCheck\\command: " +
                     SystemWords(ERROR_CHILD_MUST_BE_VOLATILE) + "\n");
    RegDeleteKeyA(HKEY_CURRENT_USER, classes);
}

void CheckPresence(Win32System& system, Checks& checks) {
    checks.Context("presence");
    const std::string windows = WindowsDirectory();
    SetCurrentDirectoryA(windows.c_str());
    PutFile(windows + "\\" + kProfile, std::string("x"));
    // Longer than MAX_PATH: 300 characters.
    const std::string longFolder = "C:\\korvcheck-long\\" + std::string(120, 'd') + "\\" + std::string(120, 'e');
    const std::string longFile = longFolder + "\\" + std::string(300 - longFolder.size() - 1, 'f');
    MakeFolders(longFolder);
    checks.True("made a file with a path of 300 characters", WriteWholeFile(longFile, "x"));
    struct Row {
        std::string path;
        bool present;
    };
    const Row rows[] = {
        {windows + "\\" + kProfile, true},
        {"c:\\WINDOWS\\korvcheck.ini", true},
        {kProfile, true},  // relative to the current directory
        {windows, true},   // a directory
        {"C:\\", true},   // a drive's root
        {longFile, true},
        // No name is a pattern: '*' and '?' match nothing.
        {windows + "\\KORVCHECK.*", false},
        {windows + "\\KORVCHEC?.INI", false},
        {windows + "\\nosuch.ini", false},
        {"C:\\nosuchdir\\x", false},
        {"Q:\\x", false},  // a drive that does not exist
        {"", false},
        {"C:\\" + std::string(400, 'd') + "\\x", false},
    };
    for (const Row& row : rows) {
        checks.Equal("present " + Shown(row.path.substr(0, 60)), std::string(system.PathIsPresent(row.path) ? "yes" : "no"),
                     std::string(row.present ? "yes" : "no"));
    }
}

void CheckStart(Win32System& system, Checks& checks, const std::string& recorder) {
    checks.Context("start");
    const std::string recorded = WindowsDirectory() + "\\korvcheck-recorded.txt";
    const std::string document = WindowsDirectory() + "\\" + kProfile;
    DeleteFileA(recorded.c_str());
    SetEnvironmentVariableA("RECORDER_OUT", recorded.c_str());
    SetEnvironmentVariableA("KORVLINK_OPENED_DOCUMENT", "before");
    const int result = system.StartProgram("\"" + recorder + "\" viewer", kProfile);
    checks.True("a start answers above 31", result > 31);
    checks.Equal("the marker is put back", EnvironmentValue("KORVLINK_OPENED_DOCUMENT").value_or("(unset)"),
                 std::string("before"));
    std::optional<Recorded> seen;
    for (int i = 0; i < 3000 && !(seen = ReadRecorded(recorded)); ++i) Sleep(10);
    checks.True("the program ran", seen.has_value());
    if (seen) {
        checks.Equal("command line", seen->commandLine, "\"" + recorder + "\" viewer \"" + kProfile + "\"");
        checks.Equal("the marker names the full path", seen->marker.value_or("(unset)"), document);
    }
    checks.True("a missing program answers below 32", system.StartProgram("C:\\nosuch\\prog.exe", "x") < 32);

    SetEnvironmentVariableA("KORVLINK_OPENED_DOCUMENT", nullptr);
    checks.True("nothing is handed back without a marker", !system.IsHandedBack(kProfile));
    SetEnvironmentVariableA("KORVLINK_OPENED_DOCUMENT", "C:\\WINDOWS\\korvcheck.INI");
    checks.True("the same document in another case is handed back", system.IsHandedBack(kProfile));
    checks.True("another document is not", !system.IsHandedBack("other.ini"));
    SetEnvironmentVariableA("KORVLINK_OPENED_DOCUMENT", nullptr);
}

// Whether a start of `command` from here finds its program: CreateProcessW, as StartProgram
// calls it, of a suspended process that is ended at once.
bool StartFinds(const std::string& command) {
    std::wstring commandLine = Utf16(command + " x");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    TerminateProcess(process.hProcess, 0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Setup offers the presets that KORVLINK.EXE's starts find, in the list's order, and the first
// of them as the default viewer. Each row is checked against a real start too.
void CheckOfferedDefaults(Win32System& system, Checks& checks, const std::string& recorder) {
    checks.Context("offered defaults");
    const std::string module = system.ModuleFileName();
    const std::string beside = module.substr(0, module.rfind('\\')) + "\\korvcheck-beside.exe";
    const std::string onPath = "C:\\korvcheck path", current = "C:\\korvcheck-current";
    for (const std::string& copy : {beside, onPath + "\\korvcheck-onpath.exe", current + "\\korvcheck-current.exe"}) {
        MakeFolders(copy.substr(0, copy.rfind('\\')));
        checks.True("copied the recorder to " + copy, CopyFileW(Utf16(recorder).c_str(), Utf16(copy).c_str(), FALSE) != FALSE);
    }
    const std::optional<std::string> path = EnvironmentValue("PATH");
    SetEnvironmentVariableA("PATH", (onPath + ";" + path.value_or("")).c_str());
    SetCurrentDirectoryA(current.c_str());
    struct Row {
        std::string preset;
        bool offered;
        // Only where a start from here finds what a double-click would not: the current folder,
        // which is the document's when a double-click starts korvlink.
        bool startFinds;
    };
    const Row rows[] = {
        // In Program Files\Windows NT\Accessories, where no start looks.
        {"Wordpad.exe", false, false},
        {"Notepad.exe", true, true},       // the system folder, and the Windows folder
        {"Write.exe", true, true},         // the system folder
        {"korvcheck-onpath.exe", true, true},
        {"KORVCHECK-ONPATH", true, true},  // .exe is added, and case does not matter
        {"korvcheck-beside.exe", true, true},
        {"\"" + onPath + "\\korvcheck-onpath.exe\" /p", true, true},
        {"korvcheck-current.exe", false, true},
        {"korvcheck-nosuch.exe", false, false},
    };
    SetupDefaults program{"x:\\korvo.exe", "Wordpad.exe", {}};
    std::vector<std::string> offered;
    for (const Row& row : rows) {
        program.viewerPresets.push_back(row.preset);
        if (row.offered) offered.push_back(row.preset);
        checks.Equal("a start finds " + Shown(row.preset), std::string(StartFinds(row.preset) ? "yes" : "no"),
                     std::string(row.startFinds ? "yes" : "no"));
    }
    const SetupDefaults found = system.OfferedSetupDefaults(program);
    checks.Equal("the presets offered", found.viewerPresets, offered);
    checks.Equal("the default viewer: the first offered", found.viewerCommand, offered.front());
    checks.Equal("the emulator command is the program's", found.emulatorCommand, program.emulatorCommand);
    const SetupDefaults none = system.OfferedSetupDefaults({"x:\\korvo.exe", "Wordpad.exe", {"Wordpad.exe", "korvcheck-nosuch"}});
    checks.Equal("none found: no preset", none.viewerPresets, std::vector<std::string>{});
    checks.Equal("and no default viewer", none.viewerCommand, std::string());

    SetEnvironmentVariableA("PATH", path ? path->c_str() : nullptr);
    SetCurrentDirectoryA(WindowsDirectory().c_str());
    DeleteFileA(beside.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: korvlink_win32_system_check RECORDER.EXE\n");
        return 2;
    }
    Win32System system;
    Checks checks;
    checks.Context("module");
    const std::string module = system.ModuleFileName();
    const std::string name = "\\korvlink_win32_system_check.exe";
    checks.True("module file name " + Shown(module),
                module.size() > name.size() && module.compare(module.size() - name.size(), name.size(), name) == 0);
    CheckProfile(system, checks);
    CheckProfileSources(checks);
    CheckUtf16Profile(checks);
    CheckFailedWrites(system, checks);
    CheckPresence(system, checks);
    CheckStart(system, checks, argv[1]);
    CheckOfferedDefaults(system, checks, argv[1]);
    std::printf("win32 system: %d failure(s)\n", checks.Failures());
    return checks.ExitCode();
}
