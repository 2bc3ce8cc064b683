// The application manifest KORVLINK.EXE carries, read back as Windows' loader reads it (an
// activation context made from the executable's manifest resource), and what it does to the
// running program: GetACP() answered inside KORVLINK.EXE itself, by a thread started in it while
// its setup dialog shows. (Wine takes every program for DPI aware, so only the manifest's word
// for it can be checked here.) Built for each bitness, to check the
// executable of the same one.
//
//   korvlink_manifest_check KORVLINK.EXE

#include "windows_test_support.h"

namespace {

constexpr wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr wchar_t kSettings2019[] = L"http://schemas.microsoft.com/SMI/2019/WindowsSettings";
// supportedOS for Windows 10 and 11.
constexpr GUID kWindows10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};

std::string AsciiOf(const std::wstring& text) {
    std::string ascii;
    for (const wchar_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

// One setting of the manifest's application element, or "(none)".
std::string Setting(HANDLE context, const wchar_t* space, const wchar_t* name) {
    wchar_t value[256] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, space, name, value, 256, &written)) return "(none)";
    return AsciiOf(value);
}

void CheckManifest(const std::string& exe, Checks& checks) {
    checks.Context("the manifest");
    const std::wstring source = AnsiToWide(exe);
    ACTCTXW request = {};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = source.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    const HANDLE context = CreateActCtxW(&request);
    if (!checks.True("KORVLINK.EXE carries a manifest Windows can read (error " + std::to_string(GetLastError()) + ")",
                     context != INVALID_HANDLE_VALUE)) {
        return;
    }
    struct Row {
        const wchar_t* space;
        const wchar_t* name;
        std::string value;
    };
    const Row rows[] = {
        {kSettings2005, L"dpiAware", "true"},
        {kSettings2016, L"dpiAwareness", "PerMonitorV2, System"},
        {kSettings2016, L"longPathAware", "true"},
        {kSettings2019, L"activeCodePage", "UTF-8"},
    };
    for (const Row& row : rows) checks.Equal(AsciiOf(row.name), Setting(context, row.space, row.name), row.value);

    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION runLevel = {};
    const bool asked = QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &runLevel,
                                    sizeof runLevel, nullptr) != FALSE;
    checks.True("it runs as the invoking user, with no access to other programs' windows",
                asked && runLevel.RunLevel == ACTCTX_RUN_LEVEL_AS_INVOKER && runLevel.UiAccess == 0);

    // The assemblies it binds to: itself, then common controls 6.
    std::string assemblies;
    for (DWORD index = 1; index < 8; ++index) {
        char buffer[4096] = {};
        if (!QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, buffer, sizeof buffer,
                          nullptr)) {
            break;
        }
        const auto* assembly = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer);
        if (assembly->lpAssemblyEncodedAssemblyIdentity != nullptr) {
            assemblies += AsciiOf(assembly->lpAssemblyEncodedAssemblyIdentity) + "\n";
        }
    }
    checks.True("it uses common controls 6: " + Shown(assemblies),
                assemblies.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
                    assemblies.find("version=\"6.") != std::string::npos);

    // The layout of Windows 10 1903 and later, which Wine follows (MinGW's headers have the older
    // one, without maxVersionTested).
    struct Element {
        GUID id;
        DWORD type;
        ULONGLONG maxVersionTested;
    };
    struct Compatibility {
        DWORD count;
        Element elements[8];
    } compatibility = {};
    bool windows10 = false;
    if (QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, &compatibility,
                     sizeof compatibility, nullptr)) {
        for (DWORD i = 0; i < compatibility.count && i < 8; ++i) {
            windows10 = windows10 || IsEqualGUID(compatibility.elements[i].id, kWindows10);
        }
    }
    checks.True("it names Windows 10 and 11 as supported", windows10);
    ReleaseActCtx(context);
}

// What `function` (no argument, a 32-bit result) answers in the process: a thread of the process
// runs it, and its exit code is the answer. System DLLs lie at the same address in every process
// of one bitness.
std::optional<DWORD> AnswerInside(HANDLE process, const char* module, const char* function) {
    const auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA(module), function)));
    if (start == nullptr) return std::nullopt;
    const HANDLE thread = CreateRemoteThread(process, nullptr, 0, start, nullptr, 0, nullptr);
    if (thread == nullptr) return std::nullopt;
    DWORD answer = 0;
    const bool done = WaitForSingleObject(thread, 20000) == WAIT_OBJECT_0 && GetExitCodeThread(thread, &answer);
    CloseHandle(thread);
    if (!done) return std::nullopt;
    return answer;
}

void CheckTheRunningProgram(const std::string& exe, Checks& checks) {
    checks.Context("KORVLINK.EXE running");
    const std::optional<PROCESS_INFORMATION> process = StartSuspended(exe, "\"" + exe + "\"");
    if (!checks.True("KORVLINK.EXE starts", process.has_value())) return;
    ResumeThread(process->hThread);
    // Its setup dialog shows once it has started up.
    HWND dialog = nullptr;
    for (int i = 0; i < 2000 && dialog == nullptr; ++i) {
        for (const HWND window : VisibleWindowsOf(process->dwProcessId)) {
            if (ClassName(window) == "#32770") dialog = window;
        }
        Sleep(10);
    }
    if (checks.True("its setup dialog shows", dialog != nullptr)) {
        const std::optional<DWORD> codePage = AnswerInside(process->hProcess, "kernel32.dll", "GetACP");
        checks.Equal("GetACP()", codePage ? std::to_string(*codePage) : std::string("(no answer)"), std::string("65001"));
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    if (WaitForSingleObject(process->hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process->hProcess, 1);
    CloseHandle(process->hThread);
    CloseHandle(process->hProcess);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: korvlink_manifest_check KORVLINK.EXE\n");
        return 2;
    }
    Checks checks;
    CheckManifest(argv[1], checks);
    CheckTheRunningProgram(argv[1], checks);
    std::printf("manifest of %s: %d failure(s)\n", argv[1], checks.Failures());
    return checks.ExitCode();
}
