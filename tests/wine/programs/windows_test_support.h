#pragma once

// What our Windows test programs share: whole files, environment values, where KORVLINK.EXE
// keeps its settings, the recorder's output, starting a program with an exact command line in a
// job, finding another program's windows, and a plain failure report. Texts that may hold any
// character are in UTF-8 and go to the wide functions; file names are always UTF-8.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// UTF-8 and UTF-16, whatever the program's code page.
inline std::string Utf8(const std::wstring& text) {
    std::string utf8(text.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                             utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

inline std::wstring Utf16(const std::string& utf8) {
    std::wstring text(utf8.size(), L'\0');
    text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                             text.data(), static_cast<int>(text.size()))));
    return text;
}

// `utf8` as Notepad saves "Unicode" text: UTF-16 in either byte order, its byte-order mark first.
inline std::string Utf16File(const std::string& utf8, bool bigEndian) {
    std::string file;
    for (const wchar_t unit : std::wstring(1, L'\xFEFF') + Utf16(utf8)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        file += bigEndian ? high : low;
        file += bigEndian ? low : high;
    }
    return file;
}

// What Windows' own profile function reads from the file at `path` (a full path), in UTF-8.
inline std::string WindowsProfileValue(const std::string& path, const std::string& section, const std::string& key,
                                       const std::string& defaultValue) {
    std::wstring value(4096, L'\0');
    value.resize(GetPrivateProfileStringW(Utf16(section).c_str(), Utf16(key).c_str(), Utf16(defaultValue).c_str(),
                                          value.data(), static_cast<DWORD>(value.size()), Utf16(path).c_str()));
    return Utf8(value);
}

// The program's ANSI code page and UTF-16.
inline std::wstring AnsiToWide(const std::string& ansi) {
    std::wstring text(ansi.size(), L'\0');
    text.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                             text.data(), static_cast<int>(text.size()))));
    return text;
}

inline std::string WideToAnsi(const std::wstring& text) {
    std::string ansi(text.size() * 3, '\0');
    ansi.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                             ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr)));
    return ansi;
}

// A path as the wide file functions take it at any length: a long full path in its extended form.
inline std::wstring WidePath(const std::string& utf8Path) {
    const std::wstring path = Utf16(utf8Path);
    if (path.size() < MAX_PATH || path.size() < 3 || path[1] != L':') return path;
    return L"\\\\?\\" + path;
}

// Whole files, named in UTF-8.
inline std::optional<std::string> ReadWholeFile(const std::string& path) {
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

inline bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// The folder `path` and every folder above it that is missing.
inline void MakeFolders(const std::string& path) {
    for (std::size_t end = path.find('\\', 3); end != std::string::npos; end = path.find('\\', end + 1)) {
        CreateDirectoryW(WidePath(path.substr(0, end)).c_str(), nullptr);
    }
    CreateDirectoryW(WidePath(path).c_str(), nullptr);
}

// The file holds `bytes`, in a folder made for it if need be; or, for none, is gone.
inline bool PutFile(const std::string& path, const std::optional<std::string>& bytes) {
    if (!bytes) {
        return DeleteFileW(WidePath(path).c_str()) != FALSE || GetLastError() == ERROR_FILE_NOT_FOUND ||
               GetLastError() == ERROR_PATH_NOT_FOUND;
    }
    MakeFolders(path.substr(0, path.rfind('\\')));
    return WriteWholeFile(path, *bytes);
}

inline std::string WindowsDirectory() {
    char path[MAX_PATH] = {};
    GetWindowsDirectoryA(path, MAX_PATH);
    return path;
}

inline std::optional<std::string> EnvironmentValue(const char* name) {
    const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return std::nullopt;
    std::string value(size, '\0');
    value.resize(GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

// Where KORVLINK.EXE keeps its settings: the user's own file, which setup mode writes; the copy
// Windows made of the Windows directory's for an earlier 32-bit version; the Windows directory's.
// The file `path` held open with no sharing, as another program (an editor, a backup or a
// virus scanner) may hold it, until Release() or the object goes: no other program can read it.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : m_handle(CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr)) {}
    ~HeldOpen() { Release(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool Held() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Release() {
        if (Held()) CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle;
};

inline std::string UserSettingsFile() {
    return EnvironmentValue("APPDATA").value_or("(no APPDATA)") + "\\korvlink\\KORVLINK.INI";
}
inline std::string VirtualStoreSettingsFile() {
    return EnvironmentValue("LOCALAPPDATA").value_or("(no LOCALAPPDATA)") + "\\VirtualStore" +
           WindowsDirectory().substr(2) + "\\KORVLINK.INI";
}
inline std::string WindowsSettingsFile() { return WindowsDirectory() + "\\KORVLINK.INI"; }

// What the recorder wrote: the file that ran, its command line, its tail, its argv and the
// marker (empty if unset), in the recorder's code page; the file, the command line and the
// marker in UTF-8 too, from the wide functions.
struct Recorded {
    std::string module;
    std::string commandLine;
    std::string tail;
    std::vector<std::string> argv;
    std::optional<std::string> marker;
    std::string wideModule;
    std::string wideCommandLine;
    std::optional<std::string> wideMarker;
};

inline std::optional<Recorded> ReadRecorded(const std::string& path) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return std::nullopt;
    Recorded recorded;
    std::size_t start = 0;
    for (std::size_t end; (end = text->find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text->substr(start, end - start);
        const std::size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (name == "module") recorded.module = value;
        if (name == "commandline") recorded.commandLine = value;
        if (name == "tail") recorded.tail = value;
        if (name == "argv") recorded.argv.push_back(value);
        if (name == "marker") recorded.marker = value;
        if (name == "wmodule") recorded.wideModule = value;
        if (name == "wcommandline") recorded.wideCommandLine = value;
        if (name == "wmarker") recorded.wideMarker = value;
    }
    return recorded;
}

// FormatMessage's words for an error code as a message shows them: without the CR LF they end
// in, their full stop kept.
inline std::string SystemWords(DWORD code) {
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text, nullptr);
    std::string words = text;
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r')) words.pop_back();
    return words;
}

// A text as the failure reports show it: bytes outside 0x20..0x7e as {xNN}, between brackets.
inline std::string Shown(const std::string& text) {
    std::string shown = "[";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            const char* digits = "0123456789ABCDEF";
            shown += std::string("{x") + digits[byte >> 4] + digits[byte & 15] + "}";
        }
    }
    return shown + "]";
}

inline std::string Shown(const std::vector<std::string>& texts) {
    std::string shown;
    for (const std::string& text : texts) shown += Shown(text);
    return shown.empty() ? "(none)" : shown;
}

// Counts and prints failures; the program's exit code is 1 when there was any.
class Checks {
public:
    template <typename T>
    void Equal(const std::string& what, const T& actual, const T& expected) {
        if (actual == expected) return;
        Fail(what + ": got " + Shown(actual) + ", expected " + Shown(expected));
    }
    // Returns `condition`, so that a caller can stop where nothing more can be checked.
    bool True(const std::string& what, bool condition) {
        if (!condition) Fail(what);
        return condition;
    }
    void Fail(const std::string& message) {
        ++m_failures;
        std::printf("FAIL %s: %s\n", m_context.c_str(), message.c_str());
        std::fflush(stdout);
    }
    void Context(const std::string& context) { m_context = context; }
    int ExitCode() const { return m_failures == 0 ? 0 : 1; }
    int Failures() const { return m_failures; }

private:
    std::string m_context;
    int m_failures = 0;
};

// A process that `create` (one CreateProcess call) starts, tried twice more a second apart when
// it fails: on a busy machine Wine has been seen to fail a start now and then. Nothing when
// every try failed; GetLastError() then tells why the last one did.
template <typename Create>
std::optional<PROCESS_INFORMATION> StartTrying(Create create) {
    DWORD error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) Sleep(1000);
        PROCESS_INFORMATION process = {};
        if (create(process)) return process;
        error = GetLastError();
    }
    SetLastError(error);
    return std::nullopt;
}

// Starts `application` (none: the command line's first word) with exactly `commandLine`
// (CreateProcessA does not re-quote it), suspended so that the caller can put it into a job
// first. Nothing on failure.
inline std::optional<PROCESS_INFORMATION> StartSuspended(const std::string& application,
                                                         const std::string& commandLine,
                                                         const std::string& directory = std::string()) {
    return StartTrying([&](PROCESS_INFORMATION& process) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::string line = commandLine;  // CreateProcessA may write to it
        return CreateProcessA(application.empty() ? nullptr : application.c_str(), line.data(), nullptr, nullptr,
                              FALSE, CREATE_SUSPENDED, nullptr, directory.empty() ? nullptr : directory.c_str(),
                              &startup, &process) != FALSE;
    });
}

// The same with a command line in UTF-8 (CreateProcessW), which may hold any character.
inline std::optional<PROCESS_INFORMATION> StartSuspendedUtf8(const std::string& application,
                                                             const std::string& commandLine,
                                                             const std::string& directory = std::string()) {
    return StartTrying([&](PROCESS_INFORMATION& process) {
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        std::wstring line = Utf16(commandLine);  // CreateProcessW may write to it
        return CreateProcessW(Utf16(application).c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                              nullptr, directory.empty() ? nullptr : Utf16(directory).c_str(), &startup,
                              &process) != FALSE;
    });
}

// A process started suspended (above), held in a job that ends it and all it started when the
// object goes; it runs once it is in the job, so that nothing it starts can escape.
class JobProcess {
public:
    explicit JobProcess(const std::optional<PROCESS_INFORMATION>& process)
        : m_job(CreateJobObjectA(nullptr, nullptr)), m_process(process) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        if (!m_process) return;
        AssignProcessToJobObject(m_job, m_process->hProcess);
        ResumeThread(m_process->hThread);
    }
    ~JobProcess() {
        if (m_process) {
            CloseHandle(m_process->hThread);
            CloseHandle(m_process->hProcess);
        }
        CloseHandle(m_job);
    }
    JobProcess(const JobProcess&) = delete;
    JobProcess& operator=(const JobProcess&) = delete;

    bool Started() const { return m_process.has_value(); }
    // The started process's id and handle; 0 and null when it did not start.
    DWORD Id() const { return m_process ? m_process->dwProcessId : 0; }
    HANDLE Handle() const { return m_process ? m_process->hProcess : nullptr; }
    // How many of its processes run now, and how many ever ran, the first one too.
    DWORD ActiveProcesses() const { return Accounting().ActiveProcesses; }
    DWORD TotalProcesses() const { return Accounting().TotalProcesses; }
    // The first process's exit code; STILL_ACTIVE while it runs.
    DWORD ExitCode() const {
        DWORD code = STILL_ACTIVE;
        if (m_process) GetExitCodeProcess(m_process->hProcess, &code);
        return code;
    }

private:
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION Accounting() const {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
        QueryInformationJobObject(m_job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr);
        return info;
    }

    HANDLE m_job;
    std::optional<PROCESS_INFORMATION> m_process;
};

// A top-level window's caption, whatever its length.
inline std::string WindowText(HWND window) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The text a control holds now. GetWindowText would give another process's control only the
// text it was created with: WM_GETTEXT asks the control itself.
inline std::string ControlText(HWND control) {
    std::string text(static_cast<std::size_t>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The same two in UTF-8, whatever the program's code page.
inline std::string WindowTextUtf8(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Utf8(text);
}
inline std::string ControlTextUtf8(HWND control) {
    std::wstring text(static_cast<std::size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return Utf8(text);
}

// The id of a message box's text, a control of the box.
inline constexpr int kMessageTextId = 0xFFFF;

inline std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

// A named callback: 32-bit Windows calls it with its own calling convention, which a lambda lacks.
inline BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && IsWindowVisible(window)) search.found.push_back(window);
    return TRUE;
}

// The visible top-level windows of process `processId`, in Z order, the topmost first.
inline std::vector<HWND> VisibleWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(CollectVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
