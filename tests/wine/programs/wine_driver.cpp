// Drives KORVLINK.EXE as the shell and a user would: starts it with exact command lines (wide, so
// that they may name files in any script), reads and answers the message boxes it shows, and
// checks what it started, its exit code and that its settings files are left as they were. The
// cases cover which settings file a command comes from, names outside the ANSI code page with a
// name of the same length beside them (which a search pattern would match), and a path longer
// than MAX_PATH. A recorder stands in for the emulator and the viewer. Every run is held in a
// job, so the driver knows when KORVLINK.EXE and everything it started have ended, and how many
// programs it started. Texts are UTF-8 here.
//
//   korvlink_wine_driver KORVLINK.EXE RECORDER.EXE

#include <set>

#include "support/profile_text.h"
#include "windows_test_support.h"

namespace {

// Names outside the ANSI code page, UTF-8 (macros, to be joined with "%" at compile time), each
// with a decoy of the same length: Отчёт and Счета, 報告書 and 議事録.
#define kCyrillic "\u041e\u0442\u0447\u0451\u0442"
#define kCyrillicDecoy "\u0421\u0447\u0435\u0442\u0430"
#define kCjk "\u5831\u544a\u66f8"
#define kCjkDecoy "\u8b70\u4e8b\u9332"

// Generous: it only keeps a broken run from hanging the test.
constexpr ULONGLONG kRunTimeoutMs = 60000;

struct Box {
    std::string caption;
    std::string text;
};

struct RunResult {
    std::optional<DWORD> startError;  // why Windows could not start KORVLINK.EXE
    bool ended = false;  // KORVLINK.EXE and all it started ended in time
    DWORD exitCode = 0;
    std::vector<Box> boxes;
    ULONG started = 0;  // programs KORVLINK.EXE started
};

// The visible dialog windows (message boxes are dialogs) that belong to `processId`.
std::vector<HWND> DialogsOf(DWORD processId) {
    std::vector<HWND> dialogs;
    for (const HWND window : VisibleWindowsOf(processId)) {
        if (ClassName(window) == "#32770") dialogs.push_back(window);
    }
    return dialogs;
}

// Runs `exe` with exactly `commandLine` until it and everything it started have ended. Each box
// it shows is read and answered with `answer` (IDOK presses OK; IDCANCEL cancels a dialog).
RunResult RunKorvlink(const std::string& exe, const std::string& commandLine, const std::string& directory,
                      int answer) {
    RunResult result;
    const std::optional<PROCESS_INFORMATION> process = StartSuspendedUtf8(exe, commandLine, directory);
    if (!process) {
        result.startError = GetLastError();  // of the last of its tries
        return result;
    }
    const JobProcess run(process);  // ends what is left when it goes

    std::set<HWND> answered;
    const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
    while (GetTickCount64() < deadline) {
        if (run.ActiveProcesses() == 0) {
            result.ended = true;
            break;
        }
        for (const HWND box : DialogsOf(run.Id())) {
            if (!answered.insert(box).second) continue;
            result.boxes.push_back({WindowTextUtf8(box), ControlTextUtf8(GetDlgItem(box, kMessageTextId))});
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        }
        Sleep(10);
    }
    result.started = run.TotalProcesses() - 1;
    result.exitCode = run.ExitCode();
    return result;
}

// What one run of KORVLINK.EXE should do.
struct Case {
    std::string name;
    std::string commandLine;  // exactly as KORVLINK.EXE receives it
    // The settings files' texts (none: no file): the user's own, the VirtualStore copy, the
    // Windows directory's.
    std::optional<std::string> profile;
    std::optional<std::string> virtualStoreProfile;
    std::optional<std::string> windowsProfile;
    // Launcher mode: the texts of its message boxes, in order, each with the caption KORVLINK.
    std::vector<std::string> messages;
    // The started program's command line; none when empty. Its argv, when given, as the
    // program's runtime splits it in its own code page.
    std::string started;
    std::vector<std::string> startedArgv;
    std::string marker;           // KORVLINK_OPENED_DOCUMENT as the started program sees it
    std::string directory;        // KORVLINK.EXE's current directory, if not the driver's
    std::string handedBack;       // KORVLINK_OPENED_DOCUMENT for KORVLINK.EXE itself
    bool setupMode = false;       // no document: setup mode shows its own window
    bool messageContains = false; // the one message need only contain messages[0]
    bool userFileHeld = false;    // the user's own file held open by another program, unshared
};

Case NewCase(const std::string& name, const std::string& commandLine, const std::optional<std::string>& profile) {
    Case c;
    c.name = name;
    c.commandLine = commandLine;
    c.profile = profile;
    return c;
}

class LauncherTests {
public:
    LauncherTests(std::string exe, std::string recorder)
        : m_exe(std::move(exe)), m_recorder(std::move(recorder)) {}

    int Run() {
        // The desktop starts with the first window of the session; start it from here, outside
        // the job of any run.
        DestroyWindow(CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
        if (!MakeDocuments()) {
            std::printf("FAIL: could not create the documents in %s\n", kDocs);
            return 1;
        }
        // The old settings file is written in this program's code page, as the earlier versions
        // wrote it: that must be an ANSI one.
        if (GetACP() == CP_UTF8) {
            std::printf("FAIL: the driver runs in UTF-8, so it cannot write a file as earlier versions did\n");
            return 1;
        }
        SetEnvironmentVariableA("RECORDER_OUT", m_recorded.c_str());
        for (const Case& c : Cases()) Check(c);
        std::printf("%s: %d failure(s)\n", m_exe.c_str(), m_checks.Failures());
        return m_checks.ExitCode();
    }

private:
    static constexpr const char* kDocs = "C:\\Korv Docs";
    static constexpr const char* kLowerDocs = "c:\\korv docs\\";
    static constexpr const char* kNames = "names";
    static constexpr const char* kAccentedFolder = "C:\\\u00c9diteur";

    bool MakeDocuments() const {
        MakeFolders(std::string(kDocs) + "\\%Folder");
        MakeFolders(std::string(kDocs) + "\\" + kNames);
        MakeFolders(LongFolder());
        bool made = true;
        for (const char* name : {"Report", "%Report", "Letter.txt", "%Lonely", "Folder"}) {
            made = WriteWholeFile(std::string(kDocs) + "\\" + name, "x") && made;
        }
        // Cyrillic and CJK names, each with a name of the same length beside it, which the search
        // pattern "?????" (what the ANSI code page makes of a name outside it) would match.
        for (const char* name : {kCyrillic, "%" kCyrillic, kCyrillicDecoy, "%" kCyrillicDecoy, kCjk, "%" kCjkDecoy}) {
            made = WriteWholeFile(std::string(kDocs) + "\\" + kNames + "\\" + name, "x") && made;
        }
        for (const char* name : {"report", "%report"}) made = WriteWholeFile(LongFolder() + "\\" + name, "x") && made;
        // The program an earlier version's settings name in the ANSI code page.
        MakeFolders(kAccentedFolder);
        made = CopyFileW(Utf16(m_recorder).c_str(), Utf16(AccentedProgram()).c_str(), FALSE) && made;
        // The program a UTF-16 settings file names, outside the ANSI code page.
        MakeFolders(CyrillicProgram().substr(0, CyrillicProgram().rfind('\\')));
        made = CopyFileW(Utf16(m_recorder).c_str(), Utf16(CyrillicProgram()).c_str(), FALSE) && made;
        return made;
    }

    // A folder whose "report" has a path of exactly 300 characters, in names of up to 69.
    static std::string LongFolder() {
        const std::size_t length = 300 - std::string("\\report").size();
        std::string folder = std::string(kDocs) + "\\long";
        while (length - folder.size() > 70) folder += "\\" + std::string(68, 'd');
        return folder + "\\" + std::string(length - folder.size() - 1, 'e');
    }
    static std::string AccentedProgram() { return std::string(kAccentedFolder) + "\\rec.exe"; }
    static std::string CyrillicProgram() { return "C:\\" kCyrillic "\\\u0440\u0435\u043a.exe"; }
    // `utf8` in this program's ANSI code page.
    static std::string InAnsiCodePage(const std::string& utf8) {
        return WideToAnsi(Utf16(utf8));
    }

    std::string Emulator() const { return "\"" + m_recorder + "\" emulator -keyboard Suomi"; }
    std::string Viewer() const { return "\"" + m_recorder + "\" viewer"; }
    std::string Opening(const std::string& name) const {
        return "\"" + m_exe + "\" \"" + kDocs + "\\" + name + "\"";
    }

    // A case in which KORVLINK.EXE starts `command` (from the standard profile) on `path`.
    Case Starts(const std::string& name, const std::string& commandLine, const std::string& command,
                std::vector<std::string> arguments, const std::string& path) const {
        Case c = NewCase(name, commandLine, ProfileText(Emulator(), Viewer()));
        c.started = command + " \"" + path + "\"";
        c.startedArgv = {m_recorder};
        c.startedArgv.insert(c.startedArgv.end(), arguments.begin(), arguments.end());
        c.startedArgv.push_back(path);
        c.marker = path;
        return c;
    }
    Case StartsEmulator(const std::string& name, const std::string& commandLine, const std::string& path) const {
        return Starts(name, commandLine, Emulator(), {"emulator", "-keyboard", "Suomi"}, path);
    }
    Case StartsViewer(const std::string& name, const std::string& commandLine, const std::string& path) const {
        return Starts(name, commandLine, Viewer(), {"viewer"}, path);
    }
    Case Says(const std::string& name, const std::string& commandLine, const std::string& message,
              std::string profile = std::string()) const {
        Case c = NewCase(name, commandLine, profile.empty() ? ProfileText(Emulator(), Viewer()) : profile);
        c.messages = {message};
        return c;
    }
    Case Setup(const std::string& name, const std::string& commandLine) const {
        Case c = NewCase(name, commandLine, ProfileText(Emulator(), Viewer()));
        c.setupMode = true;
        return c;
    }

    std::vector<Case> Cases() const {
        const std::string report = std::string(kLowerDocs) + "report";
        const std::string quotedExe = "\"" + m_exe + "\"";
        std::vector<Case> cases = {
            StartsEmulator("both files: the emulator on the data file", Opening("Report"), report),
            StartsEmulator("the companion opened: the emulator on the data file", Opening("%Report"), report),
            StartsViewer("one file: the viewer on it", Opening("Letter.txt"), std::string(kLowerDocs) + "letter.txt"),
            StartsViewer("only the companion: the viewer on the companion", Opening("Lonely"),
                         std::string(kLowerDocs) + "%lonely"),
            StartsEmulator("a directory counts as present", Opening("Folder"), std::string(kLowerDocs) + "folder"),
            Says("neither file", Opening("Missing"), std::string("Cannot find file ") + kLowerDocs + "missing"),
            Says("emulator command empty", Opening("Report"), "Korvo path is not defined!", ProfileText("", Viewer())),
            Says("viewer command empty", Opening("Letter.txt"), "Viewer path is not defined!", ProfileText(Emulator(), "")),
            Says("no profile at all", Opening("Report"), "Korvo path is not defined!", "; nothing set\r\n"),
            Says("a program that does not exist", Opening("Report"),
                 "Could not start C:\\nosuch\\korvo.exe -x \"" + report + "\"",
                 ProfileText("C:\\nosuch\\korvo.exe -x", Viewer())),
            // How the tail is cut from the command line.
            Setup("program name only", "KORVLINK"),
            Setup("program name and blanks", "KORVLINK   "),
            Setup("quoted program without its closing quote", "\"" + m_exe + " " + kDocs + "\\Report"),
            StartsViewer("quoted program, then text without a blank", quotedExe + kDocs + "\\Letter.txt",
                         std::string(kLowerDocs) + "letter.txt"),
            Says("unquoted program path with a blank", "C:\\Korv Bin\\KORVLINK.EXE \"C:\\Korv Docs\\Report\"",
                 "Cannot find file bin\\korvlink.exe \"c:\\korv docs\\report"),
            Says("a tail of two double quotes", "KORVLINK \"\"", "Cannot find file "),
        };

        // A relative document is found from the current directory; the marker names its full path.
        Case relative = StartsEmulator("a relative document", quotedExe + " \"Report\"", "report");
        relative.directory = kDocs;
        relative.marker = std::string(kDocs) + "\\report";
        cases.push_back(relative);

        // The document the started program hands back, in any letter case, is not opened again.
        Case handedBack = Says("a document handed back", Opening("Report"), report);
        handedBack.handedBack = "C:\\KORV DOCS\\REPORT";
        handedBack.messageContains = true;
        cases.push_back(handedBack);

        for (Case& c : SettingsCases()) cases.push_back(std::move(c));
        for (Case& c : NameCases()) cases.push_back(std::move(c));
        return cases;
    }

    // Which file a command comes from: the user's own, then the VirtualStore copy, then the
    // Windows directory's, key by key.
    std::vector<Case> SettingsCases() const {
        const std::string report = std::string(kLowerDocs) + "report";
        const std::string old = ProfileText("C:\\nosuch\\old.exe", "C:\\nosuch\\old.exe");
        std::vector<Case> cases;
        Case installed = StartsEmulator("an existing installation: the Windows directory's file", Opening("Report"), report);
        installed.profile = std::nullopt;
        installed.windowsProfile = ProfileText(Emulator(), Viewer());
        cases.push_back(installed);

        Case own = StartsEmulator("the user's own file before the Windows directory's", Opening("Report"), report);
        own.windowsProfile = old;
        cases.push_back(own);

        Case missing = StartsEmulator("a key missing from the user's file comes from the next", Opening("Report"), report);
        missing.profile = "[Setup]\r\nViewer path=C:\\nosuch\\v.exe\r\n";
        missing.windowsProfile = ProfileText(Emulator(), Viewer());
        cases.push_back(missing);

        Case empty = Says("an empty value in the user's file is the user's", Opening("Report"), "Korvo path is not defined!",
                          ProfileText("", Viewer()));
        empty.windowsProfile = ProfileText(Emulator(), Viewer());
        cases.push_back(empty);

        Case stored = StartsEmulator("the VirtualStore copy of an earlier 32-bit version before the Windows directory's",
                                     Opening("Report"), report);
        stored.profile = std::nullopt;
        stored.virtualStoreProfile = ProfileText(Emulator(), Viewer());
        stored.windowsProfile = old;
        cases.push_back(stored);

        // The user's file held open by another program cannot be read: "not defined" names it,
        // with the reason; a command an older copy holds still starts.
        Case held = Says("the user's file held open by another program", Opening("Report"),
                         "Korvo path is not defined!\n" + UserSettingsFile() + ": " + SystemWords(ERROR_SHARING_VIOLATION));
        held.userFileHeld = true;
        cases.push_back(held);
        Case heldOlder = StartsEmulator("held open, the Windows directory's file still counts", Opening("Report"), report);
        heldOlder.profile = old;
        heldOlder.windowsProfile = ProfileText(Emulator(), Viewer());
        heldOlder.userFileHeld = true;
        cases.push_back(heldOlder);

        // An earlier version saved C:\Éditeur in the ANSI code page; KORVLINK.EXE runs in UTF-8.
        Case ansi = NewCase("an earlier version's file in the ANSI code page", Opening("Report"), std::nullopt);
        ansi.windowsProfile = ProfileText(InAnsiCodePage(AccentedProgram()) + " emulator", Viewer());
        ansi.started = AccentedProgram() + " emulator \"" + report + "\"";
        ansi.marker = report;
        cases.push_back(ansi);

        // Notepad's "Unicode": UTF-16 in either byte order, naming programs outside the ANSI code
        // page. Read as Windows' own profile functions read it, and left as it was.
        for (const bool bigEndian : {false, true}) {
            const std::string order = bigEndian ? "big" : "little";
            Case unicode = NewCase("the user's file in UTF-16, " + order + "-endian", Opening("Report"), std::nullopt);
            unicode.profile = Utf16File(ProfileText(CyrillicProgram() + " emulator", Viewer()), bigEndian);
            unicode.windowsProfile = old;
            unicode.started = CyrillicProgram() + " emulator \"" + report + "\"";
            unicode.marker = report;
            cases.push_back(unicode);
        }
        Case unicodeViewer = NewCase("a viewer named in a UTF-16 file", Opening("Letter.txt"), std::nullopt);
        unicodeViewer.profile = Utf16File(ProfileText(Emulator(), "\"" + CyrillicProgram() + "\" viewer"), true);
        unicodeViewer.started = "\"" + CyrillicProgram() + "\" viewer \"" + kLowerDocs + "letter.txt\"";
        unicodeViewer.marker = std::string(kLowerDocs) + "letter.txt";
        cases.push_back(unicodeViewer);
        return cases;
    }

    // Names that only the wide functions, or UTF-8, carry; and a path longer than MAX_PATH.
    std::vector<Case> NameCases() const {
        const std::string names = std::string(kLowerDocs) + kNames + "\\";
        const auto opening = [&](const std::string& name) { return Opening(std::string(kNames) + "\\" + name); };
        std::string longFolder = LongFolder();
        for (char& c : longFolder) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        std::vector<Case> cases;
        // No argv: the recorder's runtime splits it in its ANSI code page, which has no such letters.
        Case cyrillic = StartsEmulator("Cyrillic, both files: the emulator on exactly that name", opening(kCyrillic),
                                       names + kCyrillic);
        cyrillic.startedArgv.clear();
        cases.push_back(cyrillic);
        cases.push_back(Says("Cyrillic, neither file: no name of the same length stands in",
                             opening("\u041e\u0442\u0447\u0451\u0445"),
                             std::string("Cannot find file ") + names + "\u041e\u0442\u0447\u0451\u0445"));
        Case cjk = StartsViewer("CJK, no companion: one of the same length does not stand in", opening(kCjk), names + kCjk);
        cjk.startedArgv.clear();
        cases.push_back(cjk);
        cases.push_back(StartsEmulator("a path of 300 characters", "\"" + m_exe + "\" \"" + LongFolder() + "\\Report\"",
                                       longFolder + "\\report"));
        return cases;
    }

    void Check(const Case& c) {
        m_checks.Context(c.name);
        DeleteFileA(m_recorded.c_str());
        const std::pair<std::string, std::optional<std::string>> files[] = {
            {UserSettingsFile(), c.profile},
            {VirtualStoreSettingsFile(), c.virtualStoreProfile},
            {WindowsSettingsFile(), c.windowsProfile},
        };
        for (const auto& [path, text] : files) m_checks.True("put " + path, PutFile(path, text));
        std::optional<HeldOpen> held;
        if (c.userFileHeld) {
            held.emplace(UserSettingsFile());
            m_checks.True("hold the user's file open", held->Held());
        }
        SetEnvironmentVariableA("KORVLINK_OPENED_DOCUMENT", c.handedBack.empty() ? nullptr : c.handedBack.c_str());
        const RunResult run = RunKorvlink(m_exe, c.commandLine, c.directory, c.setupMode ? IDCANCEL : IDOK);
        SetEnvironmentVariableA("KORVLINK_OPENED_DOCUMENT", nullptr);
        held.reset();

        if (run.startError) m_checks.Fail("KORVLINK.EXE could not be started: " + SystemWords(*run.startError));
        m_checks.True("KORVLINK.EXE and what it started ended", run.ended);
        std::vector<std::string> captions, texts;
        for (const Box& box : run.boxes) {
            captions.push_back(box.caption);
            texts.push_back(box.text);
        }
        if (c.setupMode) {
            // Setup mode shows its own window, and no launcher message.
            m_checks.True("setup mode shows a window", !run.boxes.empty());
            for (const std::string& text : texts) {
                for (const char* launcherMessage : {"Cannot find file", "is not defined!", "Could not start"}) {
                    m_checks.True("no launcher message in setup mode: " + Shown(text),
                                  text.find(launcherMessage) == std::string::npos);
                }
            }
        } else {
            m_checks.Equal("exit code", std::to_string(run.exitCode), std::string("0"));
            m_checks.Equal("captions", captions, std::vector<std::string>(c.messages.size(), "KORVLINK"));
            if (c.messageContains && texts.size() == 1) {
                m_checks.True("message " + Shown(texts[0]) + " names " + Shown(c.messages[0]),
                              texts[0].find(c.messages[0]) != std::string::npos);
            } else {
                m_checks.Equal("messages", texts, c.messages);
            }
        }

        m_checks.Equal("programs started", std::to_string(run.started), std::string(c.started.empty() ? "0" : "1"));
        const std::optional<Recorded> recorded = ReadRecorded(m_recorded);
        if (!c.started.empty()) m_checks.True("the started program recorded what it got", recorded.has_value());
        if (!c.started.empty() && recorded) {
            m_checks.Equal("started command line", recorded->wideCommandLine, c.started);
            if (!c.startedArgv.empty()) m_checks.Equal("started argv", recorded->argv, c.startedArgv);
            m_checks.Equal("marker", recorded->wideMarker.value_or("(unset)"), c.marker);
        }
        for (const auto& [path, text] : files) {
            m_checks.Equal(path + " afterwards", ReadWholeFile(path).value_or("(missing)"), text.value_or("(missing)"));
        }
    }

    std::string m_exe;
    std::string m_recorder;
    std::string m_recorded = "C:\\korvlink-recorded.txt";
    Checks m_checks;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: korvlink_wine_driver KORVLINK.EXE RECORDER.EXE\n");
        return 2;
    }
    return LauncherTests(argv[1], argv[2]).Run();
}
