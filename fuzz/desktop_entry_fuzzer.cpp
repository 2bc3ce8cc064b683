// The desktop entry's Exec line for any executable path, read back the way GIO starts it.
//
// The input is the executable's path. A path that is valid UTF-8 without control characters is
// always written; then GLib's key-file reader loads the whole entry, and its Exec value, with
// its field codes put in as the desktop-entry rules say (%% a percent sign, %f the document's
// path, quoted by GLib's own g_shell_quote) and split by GLib's own g_shell_parse_argv, starts
// exactly that path with the document as its one argument. %f is the only field code. Its
// TryExec reads back as the path itself.
// Choosing between the path and a link never fails either.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/posix/desktop/posix_desktop_entry.h"

namespace {

constexpr char kDocument[] = "/home/u/my docs/it's \"a\" $doc;%f.bin";

bool IsTextWithoutControls(const std::string& path) {
    if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return false;
    for (const char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// Exec with its field codes put in; false when it holds one other than %f and %%, or %f is not
// there exactly once.
bool ExpandFieldCodes(const std::string& exec, std::string& line) {
    gchar* quoted = g_shell_quote(kDocument);
    int documents = 0;
    bool known = true;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] != '%') {
            line += exec[i];
        } else if (i + 1 < exec.size() && exec[i + 1] == '%') {
            line += '%';
            ++i;
        } else if (i + 1 < exec.size() && exec[i + 1] == 'f') {
            line += quoted;
            ++documents;
            ++i;
        } else {
            known = false;
        }
    }
    g_free(quoted);
    return known && documents == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    (void)ChooseDesktopProgram(path, "/home/u/.local/share/korvlink/korvlink");
    const std::optional<std::string> program = DesktopExecProgram(path);
    FUZZ_CHECK(program.has_value() == IsTextWithoutControls(path));
    if (!program || path.empty()) return 0;

    const std::string entry = DesktopEntryText(*program, path);
    GKeyFile* file = g_key_file_new();
    FUZZ_CHECK(g_key_file_load_from_data(file, entry.data(), entry.size(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr);
    FUZZ_CHECK(exec != nullptr);
    std::string line;
    FUZZ_CHECK(ExpandFieldCodes(exec, line));
    gint argc = 0;
    gchar** argv = nullptr;
    FUZZ_CHECK(g_shell_parse_argv(line.c_str(), &argc, &argv, nullptr));
    FUZZ_CHECK(std::vector<std::string>(argv, argv + argc) == (std::vector<std::string>{path, kDocument}));
    // TryExec names the same path, as GLib reads it back.
    gchar* tryExec = g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr);
    FUZZ_CHECK(tryExec != nullptr && path == tryExec);
    g_free(tryExec);
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(file);
    return 0;
}
