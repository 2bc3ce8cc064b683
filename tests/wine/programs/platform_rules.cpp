// Checks our rule tables against Windows itself: each row's input goes to the real function, and
// what it returns must be the row's expected value. The runtime's command-line tail and argv come
// from the recorder, started with the row's exact command line; _splitpath,
// GetPrivateProfileStringA and a real drop-down combo box are called here, and what our writer
// and WritePrivateProfileStringA write of a value is read back with GetPrivateProfileStringA. Rows that need a
// double-byte code page, or a NUL inside a command line, cannot be reproduced here and are left
// out.
//
//   korvlink_platform_rules RECORDER.EXE

#include <cstdlib>

#include <pathcch.h>

#include "platform/common/ini_text.h"

#include "tables/combo_list_table.h"
#include "tables/command_line_split_table.h"
#include "tables/command_line_tail_table.h"
#include "tables/ini_read_table.h"
#include "tables/ini_write_table.h"
#include "tables/path_split_table.h"
#include "tables/volume_root_table.h"
#include "windows_test_support.h"

namespace {

class PlatformRules {
public:
    explicit PlatformRules(std::string recorder) : m_recorder(std::move(recorder)) {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_scratch = std::string(temp) + "korvlink-platform-rules";
        CreateDirectoryA(m_scratch.c_str(), nullptr);
        m_recorded = m_scratch + "\\recorded.txt";
        SetEnvironmentVariableA("RECORDER_OUT", m_recorded.c_str());
    }

    int Run() {
        CheckTails();
        CheckArgv();
        CheckSplitPath();
        CheckVolumeRoots();
        CheckProfileReads();
        CheckProfileWrites();
        CheckComboLists();
        std::printf("platform rules: %d row(s) checked, %d differ\n", m_rows, m_checks.Failures());
        return m_checks.ExitCode();
    }

private:
    // The recorder's view of `commandLine`, started exactly so.
    std::optional<Recorded> Record(const std::string& commandLine) {
        DeleteFileA(m_recorded.c_str());
        const std::optional<PROCESS_INFORMATION> process = StartSuspended(m_recorder, commandLine);
        if (!process) return std::nullopt;
        ResumeThread(process->hThread);
        WaitForSingleObject(process->hProcess, 30000);
        CloseHandle(process->hThread);
        CloseHandle(process->hProcess);
        return ReadRecorded(m_recorded);
    }

    void CheckTails() {
        for (const CommandLineTailRow& row : kCommandLineTailRows) {
            if (row.doubleByte || row.commandLine.find('\0') != std::string::npos) continue;
            Row("tail: " + std::string(row.name));
            const std::optional<Recorded> seen = Record(row.commandLine);
            m_checks.Equal("tail", seen ? seen->tail : "(not run)", row.mingwTail.value_or(row.tail));
        }
    }

    void CheckArgv() {
        for (const CommandLineSplitRow& row : kCommandLineSplitRows) {
            // Wine gives a program started with an empty line its own path instead.
            if (row.line.empty()) continue;
            Row("argv: " + Shown(row.line));
            const std::optional<Recorded> seen = Record(row.line);
            m_checks.Equal("argv", seen ? seen->argv : std::vector<std::string>{"(not run)"}, row.argv);
        }
    }

    void CheckSplitPath() {
        for (const PathSplitRow& row : kPathSplitRows) {
            if (row.doubleByte) continue;
            Row("_splitpath: " + Shown(row.path));
            char drive[_MAX_DRIVE], directory[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
            _splitpath(row.path.c_str(), drive, directory, name, extension);
            m_checks.Equal("parts", std::vector<std::string>{drive, directory, name, extension},
                           std::vector<std::string>{row.drive, row.directory, row.name, row.extension});
        }
    }

    // The root is what PathCchSkipRoot skips; it refuses a path with no root.
    void CheckVolumeRoots() {
        for (const VolumeRootRow& row : kVolumeRootRows) {
            if (row.ownRule || row.doubleByte) continue;
            Row("volume root: " + Shown(row.fullPath));
            // The rows are in this program's ANSI code page.
            const std::wstring path = AnsiToWide(row.fullPath);
            PCWSTR rootEnd = nullptr;
            const HRESULT skipped = PathCchSkipRoot(path.c_str(), &rootEnd);
            m_checks.Equal("root", SUCCEEDED(skipped) ? WideToAnsi(path.substr(0, rootEnd - path.c_str())) : "(no root)",
                           row.root);
        }
    }

    std::string Read(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& defaultValue) {
        const std::string path = m_scratch + "\\rules.ini";
        WriteWholeFile(path, file);
        return ReadAt(path, section.c_str(), key.c_str(), defaultValue);
    }
    // GetPrivateProfileStringA on the file at `path`.
    static std::string ReadAt(const std::string& path, const char* section, const char* key,
                            const std::string& defaultValue = "DEF") {
        std::string buffer(4096, '\0');
        GetPrivateProfileStringA(section, key, defaultValue.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                 path.c_str());
        return buffer.substr(0, buffer.find('\0'));
    }

    void CheckProfileReads() {
        for (const IniSampleRow& row : kIniSampleRows) {
            Row("profile sample: " + Shown(row.section) + "/" + Shown(row.key));
            m_checks.Equal("value", Read(kIniSample, row.section, row.key, "DEF"), row.expected);
        }
        for (const IniFileRow& row : kIniFileRows) {
            Row("profile file: " + std::string(row.name));
            m_checks.Equal("value", Read(row.file, row.section, row.key, "DEF"), row.windowsValue.value_or(row.expected));
        }
        for (const IniDefaultRow& row : kIniDefaultRows) {
            Row("profile default: " + Shown(row.defaultValue));
            m_checks.Equal("value", Read("", "s", "k", row.defaultValue), row.expected);
        }
    }

    // What is written of a value reads back as it was, by Windows' reader, whether our writer
    // (Linux) or Windows' own (KORVLINK.EXE, given the value as it is to be written) wrote it.
    void CheckProfileWrites() {
        const std::string path = m_scratch + "\\writes.ini";
        for (const IniWriteRow& row : kIniWriteRows) {
            Row("profile write: " + std::string(row.name));
            WriteWholeFile(path, WithIniValue("[S]\r\n", "S", "k", row.value));
            m_checks.Equal("our file, read", ReadAt(path, "S", "k"), row.readBack);
            DeleteFileA(path.c_str());
            WritePrivateProfileStringA("S", "k", IniValueToWrite(row.value).c_str(), path.c_str());
            m_checks.Equal("Windows' file, read", ReadAt(path, "S", "k"), row.readBack);
        }
    }

    // A drop-down combo box (CBS_SORT when `sorted`) filled with `added`, on a hidden window;
    // the indices CB_ADDSTRING returned go to `indices` when given.
    static HWND FilledCombo(HWND parent, bool sorted, const std::vector<std::string>& added,
                            std::vector<int>* indices = nullptr) {
        const HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | (sorted ? CBS_SORT : 0),
                                           0, 0, 200, 200, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        for (const std::string& entry : added) {
            const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
            if (indices != nullptr) indices->push_back(static_cast<int>(index));
        }
        return combo;
    }

    static std::vector<std::string> ComboItems(HWND combo) {
        std::vector<std::string> items;
        const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::string item(static_cast<std::size_t>(SendMessageA(combo, CB_GETLBTEXTLEN, i, 0)) + 1, '\0');
            item.resize(static_cast<std::size_t>(SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
            items.push_back(item);
        }
        return items;
    }

    void CheckComboLists() {
        const HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        if (!m_checks.True("a window for the combo boxes", parent != nullptr)) return;
        for (const ComboFillRow& row : kComboFillRows) {
            Row("combo box: " + std::string(row.name));
            std::vector<int> indices;
            const HWND combo = FilledCombo(parent, row.sorted, row.added, &indices);
            m_checks.Equal("indices", Numbers(indices), Numbers(row.windows.indices));
            m_checks.Equal("list", ComboItems(combo), row.windows.list);
            DestroyWindow(combo);
        }
        for (const ComboFindRow& row : kComboFindRows) {
            Row(std::string("combo box find: ") + (row.sorted ? "sorted " : "unsorted ") + Shown(row.text) + " after " +
                std::to_string(row.startAfter));
            const HWND combo = FilledCombo(parent, row.sorted, row.added);
            const auto find = [&](UINT message) {
                return static_cast<int>(SendMessageA(combo, message, static_cast<WPARAM>(row.startAfter),
                                                     reinterpret_cast<LPARAM>(row.text.c_str())));
            };
            m_checks.Equal("CB_FINDSTRING", std::to_string(find(CB_FINDSTRING)), std::to_string(row.prefix));
            m_checks.Equal("CB_FINDSTRINGEXACT", std::to_string(find(CB_FINDSTRINGEXACT)), std::to_string(row.exact));
            DestroyWindow(combo);
        }
        DestroyWindow(parent);
    }

    static std::string Numbers(const std::vector<int>& numbers) {
        std::string shown;
        for (const int number : numbers) shown += (shown.empty() ? "" : " ") + std::to_string(number);
        return shown;
    }

    void Row(const std::string& name) {
        m_checks.Context(name);
        ++m_rows;
    }

    std::string m_recorder;
    std::string m_scratch;
    std::string m_recorded;
    Checks m_checks;
    int m_rows = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: korvlink_platform_rules RECORDER.EXE\n");
        return 2;
    }
    return PlatformRules(argv[1]).Run();
}
