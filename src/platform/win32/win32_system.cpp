#include "platform/win32/win32_system.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common/ascii_case.h"
#include "platform/common/ini_text.h"
#include "platform/install_layout.h"
#include "platform/launched_command_line.h"
#include "platform/win32/win32_extended_path.h"
#include "platform/win32/win32_settings_files.h"
#include "platform/common/utf16_text.h"
#include "platform/common/utf8.h"
#include "platform/win32/win32_volume_root.h"
#include "platform/win32/win32_api.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace {

bool IsUtf8Process() { return GetACP() == CP_UTF8; }

// UTF-8 hides no ASCII byte in a longer character, and Windows has no lead bytes for it.
bool IsAnsiLeadByte(unsigned char byte) { return !IsUtf8Process() && IsDBCSLeadByte(byte) != FALSE; }

// Our texts, in the process's code page, as the wide functions take them, and back.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Narrow(const std::wstring& text, UINT codePage = CP_ACP) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    std::string narrow(
        static_cast<std::size_t>(WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr, nullptr);
    return narrow;
}

// A handle that is closed when it goes.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~OwnedHandle() {
        if (m_handle != nullptr) CloseHandle(m_handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != nullptr; }

private:
    HANDLE m_handle;
};

// GetFullPathNameW into a buffer that grows until the whole path fits; nothing on failure.
std::optional<std::wstring> FullPathNameW(const std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (length == 0) return std::nullopt;
        // A path that fits comes back as its length; one that does not, as the size it needs.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

std::optional<std::string> FullPathName(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const std::optional<std::wstring> full = FullPathNameW(Wide(path));
    if (!full) return std::nullopt;
    return Narrow(*full);
}

std::optional<std::string> EnvironmentVariable(const char* name) {
    std::string buffer(256, '\0');
    while (true) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            // An empty value also reads as 0, but without an error.
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

// Sets an environment variable of this process for the life of the object, then puts back what
// was there before (or removes it). Started programs inherit the environment of the moment.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::string& value)
        : m_name(name), m_previous(EnvironmentVariable(name)) {
        SetEnvironmentVariableA(m_name, value.c_str());
    }
    ~ScopedEnvironmentVariable() {
        SetEnvironmentVariableA(m_name, m_previous ? m_previous->c_str() : nullptr);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_previous;
};

// The document as the marker names it: its full path, so that a relative spelling of the same
// file is recognised.
std::string MarkerFor(const std::string& document) { return FullPathName(document).value_or(document); }

// The system's words for an error code, without the line break FormatMessage ends them with;
// the number itself where the system has no words for it.
std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
        reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) LocalFree(text);
    // The words end in CR LF (after their full stop, which stays: it is the system's).
    while (!message.empty() && (message.back() == '\r' || message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message;
}

// A write that failed with `code`, as the user is told of it.
WriteResult WriteFailedWith(const std::string& target, DWORD code) { return WriteFailed(target, SystemMessage(code)); }

// --- Settings files ---------------------------------------------------------------------------

std::wstring KnownFolder(REFKNOWNFOLDERID folder) {
    PWSTR path = nullptr;
    std::wstring found;
    if (SUCCEEDED(SHGetKnownFolderPath(folder, KF_FLAG_DONT_VERIFY, nullptr, &path))) found = path;
    CoTaskMemFree(path);
    return found;
}

std::wstring WindowsDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const UINT length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
        // A directory that fits comes back as its length; one that does not, as the size it needs.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);
    }
}

SettingsFolders UsersSettingsFolders() {
    SettingsFolders folders;
    const std::wstring roaming = KnownFolder(FOLDERID_RoamingAppData);
    if (!roaming.empty()) folders.userSettings = roaming + L"\\" + Wide(kProgramName);
    folders.localAppData = KnownFolder(FOLDERID_LocalAppData);
    folders.windows = WindowsDirectory();
    return folders;
}

// A regular file's bytes; nothing, with the reason in `error`, when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::wstring& path, DWORD* error = nullptr) {
    // Another process may replace the file meanwhile: share it for that too.
    const OwnedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const auto fail = [&](DWORD code) -> std::optional<std::string> {
        if (error != nullptr) *error = code;
        return std::nullopt;
    };
    if (!file.Valid()) return fail(GetLastError());
    // A pipe or a device would make a read wait, or never end.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return fail(ERROR_INVALID_FUNCTION);
    std::string bytes;
    char chunk[16384];
    DWORD got = 0;
    while (true) {
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr)) return fail(GetLastError());
        if (got == 0) return bytes;
        bytes.append(chunk, got);
    }
}

// The system's ANSI code page, which this process's own (UTF-8) has replaced: the one that
// programs without a manifest use, and that earlier versions saved their settings in.
UINT SystemAnsiCodePage() {
    DWORD codePage = 0;
    const int got = GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                   reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR));
    return got > 0 ? codePage : CP_ACP;
}

// A stored value as this process's text. Earlier versions ran in the system's ANSI code page
// and saved names in it (an E with acute accent as the byte 0xC9 under code page 1252), which
// UTF-8 would show as U+FFFD: a value that is not UTF-8 is read in that code page. A value in UTF-8 is taken
// as it is (a text in a single-byte code page is almost never valid UTF-8 as well).
std::string StoredText(std::string value) {
    if (!IsUtf8Process() || IsValidUtf8(value)) return value;
    const UINT codePage = SystemAnsiCodePage();
    if (codePage == CP_UTF8 || codePage == CP_ACP) return value;
    const int size = static_cast<int>(value.size());
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(codePage, 0, value.data(), size, nullptr, 0)), L'\0');
    if (wide.empty()) return value;
    MultiByteToWideChar(codePage, 0, value.data(), size, wide.data(), static_cast<int>(wide.size()));
    return Narrow(wide, CP_UTF8);
}

// A read gives at most kProfileValueLimit bytes, as Windows' own does; in UTF-8 the cut never
// falls inside a character.
std::string CutToProfileLimit(std::string value) {
    if (value.size() <= kProfileValueLimit) return value;
    std::size_t cut = kProfileValueLimit;
    if (IsUtf8Process()) {
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    }
    value.resize(cut);
    return value;
}

// The text of a settings file, as the INI rules read it. A file that begins with a UTF-16
// byte-order mark (Notepad's "Unicode") is UTF-16 to Windows' profile functions too: its text is
// read as UTF-8, as much of it as converts.
std::string SettingsText(std::string bytes) {
    const std::optional<Utf16Order> order = Utf16OrderOf(bytes);
    return order ? Utf8FromUtf16File(bytes, *order).utf8 : bytes;
}

// What an edit makes of a file's bytes; nothing, with the reason in `refusal`, when it must
// leave the file as it is.
using FileEdit = std::function<std::optional<std::string>(std::string_view bytes, std::string& refusal)>;

// Replaces the file at `path` with edit(its bytes) ("" when it is missing), creating its folder.
// Setup processes that save at the same time take turns (a mutex of the session), so none loses
// another's write; the new bytes go to a temporary file beside it, flushed, then moved over it,
// so a crash leaves the old file or the new one. A file that is read-only, or is a folder, is
// left alone, and so is one the edit refuses. An unchanged result writes nothing.
WriteResult UpdateSettingsFile(const std::wstring& path, const FileEdit& edit) {
    const std::string target = Narrow(path);
    const auto failed = [&](DWORD error) { return WriteFailedWith(target, error); };
    const std::size_t slash = path.rfind(L'\\');
    const std::wstring folder = path.substr(0, slash);
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return failed(GetLastError());

    // WAIT_ABANDONED: a writer ended while it held the turn; the file is whole all the same. One
    // that holds it for long (a folder on a network that does not answer) is not waited for.
    const OwnedHandle turn(CreateMutexW(nullptr, FALSE, L"Local\\korvlink-settings"));
    const DWORD waited = turn.Valid() ? WaitForSingleObject(turn.Get(), 10000) : WAIT_FAILED;
    struct Release {
        HANDLE mutex;
        ~Release() {
            if (mutex != nullptr) ReleaseMutex(mutex);
        }
    } release{waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED ? turn.Get() : nullptr};

    DWORD readError = ERROR_SUCCESS;
    const std::optional<std::string> old = ReadFileBytes(path, &readError);
    if (!old && readError != ERROR_FILE_NOT_FOUND) return failed(readError);
    std::string refusal;
    const std::optional<std::string> edited = edit(old.value_or(std::string()), refusal);
    if (!edited) return WriteFailed(target, refusal);
    const std::string& updated = *edited;
    if (old && updated == *old) return WriteResult();
    // A file made read-only is left alone. (Windows would refuse to move another file over it;
    // Wine would not.)
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (old && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return failed(ERROR_ACCESS_DENIED);
    }

    // One temporary per file: writers take turns, and the next one replaces what a writer that
    // died left behind.
    const std::wstring temporary = folder + L"\\." + path.substr(slash + 1) + L".tmp";
    DWORD error = ERROR_SUCCESS;
    {
        const OwnedHandle file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) return failed(GetLastError());
        DWORD written = 0;
        if (!WriteFile(file.Get(), updated.data(), static_cast<DWORD>(updated.size()), &written, nullptr) ||
            written != updated.size() || !FlushFileBuffers(file.Get())) {
            error = GetLastError();
        }
    }
    if (error == ERROR_SUCCESS &&
        !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error == ERROR_SUCCESS) return WriteResult();
    DeleteFileW(temporary.c_str());
    return failed(error);
}

// LF as CR LF.
std::string WithCrLf(const std::string& text) {
    std::string converted;
    for (const char c : text) {
        if (c == '\n') converted += '\r';
        converted += c;
    }
    return converted;
}

// `text` after `edit`, in the encoding of the file it came from: a UTF-16 file is edited as UTF-8
// and written back in its own byte order, its mark first. Every character converts on its own,
// so each line the edit leaves comes back byte for byte, its line break included. A file that
// does not convert exactly (an unpaired surrogate, an odd number of bytes) is refused: written
// back, the characters that could not be read would be lost.
std::optional<std::string> EditedInItsEncoding(std::string_view bytes,
                                               const std::function<std::string(std::string_view)>& edit,
                                               std::string& refusal) {
    const std::optional<Utf16Order> order = Utf16OrderOf(bytes);
    if (!order) return edit(bytes);
    const Utf16Text text = Utf8FromUtf16File(bytes, *order);
    if (!text.exact) {
        refusal = "The file is UTF-16 text with a part that is not a character (an unpaired surrogate or an odd "
                  "number of bytes), which saving would lose; it is left as it is.";
        return std::nullopt;
    }
    std::optional<std::string> edited = Utf16FileFromUtf8(edit(text.utf8), *order);
    if (!edited) refusal = "The value is not UTF-8 text, which the UTF-16 file cannot hold.";
    return edited;
}

// --- Registry -------------------------------------------------------------------------------

// Sets the default value of HKEY_CURRENT_USER\<subKey>, creating every key on the path.
WriteResult SetUserDefaultValue(const std::string& subKey, const std::string& text) {
    const std::string keyName = "HKEY_CURRENT_USER\\" + subKey;
    HKEY key = nullptr;
    char keyClass[] = "String";
    const LONG created = RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE,
                                         KEY_SET_VALUE, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) return WriteFailedWith(keyName, static_cast<DWORD>(created));
    // The terminating zero is stored too.
    const LONG set = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
    return set == ERROR_SUCCESS ? WriteResult() : WriteFailedWith(keyName, static_cast<DWORD>(set));
}

struct ShellVerb {
    std::string shellKey;  // "<class>\shell"
    std::string verb;
};

// Whether `text` ends in `suffix`, ignoring ASCII case, as registry key names do.
bool EndsWithName(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// The verb whose command `commandKey` is: "Unknown\shell\open\command" gives "Unknown\shell"
// and "open".
std::optional<ShellVerb> ShellVerbOf(const std::string& commandKey) {
    constexpr std::string_view kCommand = "\\command";
    if (!EndsWithName(commandKey, kCommand)) return std::nullopt;
    const std::string verbKey = commandKey.substr(0, commandKey.size() - kCommand.size());
    const std::size_t slash = verbKey.rfind('\\');
    if (slash == std::string::npos || !EndsWithName(std::string_view(verbKey).substr(0, slash), "\\shell")) {
        return std::nullopt;
    }
    return ShellVerb{verbKey.substr(0, slash), verbKey.substr(slash + 1)};
}

// Windows file names ignore case in the code page's own sense, not only for A to Z.
std::string UpperCased(std::string text) {
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// --- What setup offers -----------------------------------------------------------------------

// The program a command starts: the text inside its leading quotes, else its first word.
std::string ProgramOf(const std::string& command) {
    if (!command.empty() && command[0] == '"') {
        const std::size_t close = command.find('"', 1);
        return command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return command.substr(0, command.find_first_of(" \t"));
}

// Where a start looks for a program named without a folder, in WinExec's order: this program's
// own folder, the system folders, the Windows folder, PATH. Not the current folder: a
// double-click starts korvlink in the document's folder, not in the one setup runs in.
std::wstring StartSearchPath(const std::string& moduleFileName) {
    std::wstring path = Wide(moduleFileName.substr(0, moduleFileName.rfind('\\')));
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH) path += L";" + std::wstring(system, length);
    const std::wstring windows = WindowsDirectory();
    path += L";" + windows + L"\\System;" + windows;
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size > 0) {
        std::wstring variable(size, L'\0');
        variable.resize(GetEnvironmentVariableW(L"PATH", variable.data(), size));
        path += L";" + variable;
    }
    return path;
}

// Whether a start of `command` finds its program there (".exe" added to a name without one).
bool StartFinds(const std::string& command, const std::wstring& searchPath) {
    const std::wstring program = Wide(ProgramOf(command));
    if (program.empty()) return false;
    wchar_t found[MAX_PATH] = {};
    return SearchPathW(searchPath.c_str(), program.c_str(), L".exe", MAX_PATH, found, nullptr) > 0;
}

}  // namespace

std::string Win32System::CommandLine() const { return GetCommandLineA(); }

std::string Win32System::ModuleFileName() const {
    std::string buffer(MAX_PATH, '\0');
    while (true) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        // A cut name fills the whole buffer: grow it rather than derive names from a part.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

void Win32System::QuietCriticalErrors() {
    // SetErrorMode only answers the old mode by replacing it.
    const UINT previous = SetErrorMode(0);
    SetErrorMode(previous | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

const std::vector<Win32System::SettingsFile>& Win32System::SettingsFiles(const std::string& fileName) {
    if (!m_settings || m_settings->first != fileName) {
        const SettingsFolders folders = UsersSettingsFolders();
        std::vector<SettingsFile> files;
        for (const std::wstring& path : SettingsFileReadOrder(folders, Wide(fileName))) {
            SettingsFile file;
            // The user's own file is the first, when the user has a settings folder at all.
            file.own = files.empty() && !folders.userSettings.empty();
            file.read.path = Narrow(path);
            DWORD error = ERROR_SUCCESS;
            if (std::optional<std::string> bytes = ReadFileBytes(path, &error)) {
                file.read.outcome = ProfileRead::Outcome::kRead;
                file.bytes = SettingsText(std::move(*bytes));
            } else if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
                file.read.outcome = ProfileRead::Outcome::kRefused;
                file.read.reason = SystemMessage(error);
            }
            files.push_back(std::move(file));
        }
        m_settings.emplace(fileName, std::move(files));
    }
    return m_settings->second;
}

ProfileValue Win32System::ReadProfileKey(const std::string& fileName, const std::string& section,
                                         const std::string& key, const std::string& defaultValue) {
    for (const SettingsFile& file : SettingsFiles(fileName)) {
        if (std::optional<std::string> value = FindIniValue(file.bytes, section, key)) {
            return ProfileValue{CutToProfileLimit(StoredText(std::move(*value))),
                                file.own ? ProfileValue::Source::kUserFile : ProfileValue::Source::kOtherFile};
        }
    }
    // In no file: the default, as Windows' profile functions give it.
    return ProfileValue{ProfileDefaultValue(defaultValue), ProfileValue::Source::kDefault};
}

std::vector<ProfileRead> Win32System::ProfileFileReads(const std::string& fileName) {
    std::vector<ProfileRead> reads;
    for (const SettingsFile& file : SettingsFiles(fileName)) reads.push_back(file.read);
    return reads;
}

WriteResult Win32System::WriteProfileText(const std::string& fileName, const std::string& section,
                                          const std::string& key, const std::string& value) {
    const SettingsFolders folders = UsersSettingsFolders();
    if (folders.userSettings.empty()) return WriteFailedWith(fileName, ERROR_PATH_NOT_FOUND);
    const std::wstring path = SettingsFileReadOrder(folders, Wide(fileName)).front();
    if (!IsWritableIniName(section, key)) return WriteFailedWith(Narrow(path), ERROR_INVALID_PARAMETER);
    m_settings.reset();
    const auto edit = [&](std::string_view old) {
        std::string edited = WithIniValue(old, section, key, value);
        // A file of no line yet gets Windows' own line break, CR LF; any other keeps its own.
        if (old.find_first_of("\r\n") == std::string_view::npos) edited = WithCrLf(edited);
        return edited;
    };
    return UpdateSettingsFile(
        path, [&](std::string_view old, std::string& refusal) { return EditedInItsEncoding(old, edit, refusal); });
}

bool Win32System::PathIsPresent(const std::string& path) {
    if (path.empty()) return false;
    const std::optional<std::wstring> fullPath = FullPathNameW(Wide(path));
    if (!fullPath) return false;
    // The volume is asked first: a drive without a medium or a share that does not answer is
    // absent, quietly, before the entry itself is looked for.
    const std::string full = Narrow(*fullPath);
    if (!GetVolumeInformationW(Wide(VolumeRoot(full, IsAnsiLeadByte)).c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                               nullptr, 0)) {
        return false;
    }
    // The entry's attributes: directories, hidden and system files alike, and nothing opened.
    // Unlike a directory search, '*' and '?' match nothing but themselves, which no file name
    // holds. The extended form reaches past MAX_PATH on every Windows.
    const std::wstring extended = ExtendedLengthPath(*fullPath);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    return GetFileAttributesExW(extended.c_str(), GetFileExInfoStandard, &attributes) != FALSE;
}

IsLeadByteFn Win32System::LeadBytes() const { return IsAnsiLeadByte; }

int Win32System::StartProgram(const std::string& command, const std::string& document) {
    const ScopedEnvironmentVariable marker(kOpenedDocumentVariable, MarkerFor(document));
    std::wstring commandLine = Wide(LaunchedCommandLine(command, document));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    // The program is found as WinExec finds it: the command line's first word, quoted or not.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        const DWORD error = GetLastError();
        // WinExec's answer: the error itself below 32 (2 file, 3 path not found, 5 access
        // denied), "bad format" for any other.
        return error < static_cast<DWORD>(kStartedMinimum) ? static_cast<int>(error) : kStartBadFormat;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // What WinExec answers for a program it started.
    return kStartedMinimum + 1;
}

bool Win32System::IsHandedBack(const std::string& document) const {
    const std::optional<std::string> marker = EnvironmentVariable(kOpenedDocumentVariable);
    return marker && !marker->empty() && UpperCased(*marker) == UpperCased(MarkerFor(document));
}

WriteResult Win32System::WriteShellOpenCommand(const std::string& keyPath, const std::string& command) {
    const std::string userClasses = "Software\\Classes\\";
    WriteResult result = SetUserDefaultValue(userClasses + keyPath, command);
    // Explorer runs a class's default verb on a double-click and only offers the others; a verb
    // is never made the default before its command is written.
    const std::optional<ShellVerb> verb = ShellVerbOf(keyPath);
    if (result.Written() && verb) result.Add(SetUserDefaultValue(userClasses + verb->shellKey, verb->verb));
    // Explorer keeps what it read of the classes; Microsoft asks a program that changed an
    // association to say so, or Explorer may go on with the old verbs until it restarts.
    if (result.Written()) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return result;
}

SetupDefaults Win32System::OfferedSetupDefaults(const SetupDefaults& programDefaults) {
    // The presets name programs that a Windows may not have (WordPad is gone from Windows 11
    // 24H2), or has where no start looks: a preset that cannot start is not offered.
    SetupDefaults offered{programDefaults.emulatorCommand, std::string(), {}};
    const std::wstring searchPath = StartSearchPath(ModuleFileName());
    for (const std::string& preset : programDefaults.viewerPresets) {
        if (StartFinds(preset, searchPath)) offered.viewerPresets.push_back(preset);
    }
    if (!offered.viewerPresets.empty()) offered.viewerCommand = offered.viewerPresets.front();
    return offered;
}
