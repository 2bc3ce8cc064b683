// The mimeapps.list editor on any file, with GLib's own key-file reader (GKeyFile, as GIO reads
// the file) as the judge of what the desktop sees.
//
// The input is the file. For the file with its unreadable CR line ends made LF (N), and the
// file after registering (E):
//  - making the line ends readable twice changes nothing more, and a file GLib reads stays one
//    it reads;
//  - registering twice is registering once;
//  - every line of N but the lines of the type in the three groups is in E, in order; E adds
//    only its own lines, blank lines, group lines and Install's mark under them;
//  - GLib reads N exactly when korvlink finds no reason why the desktop cannot;
//  - where GLib reads N, it reads E; there korvlink is the first default of the type, and
//    where GLib read the old defaults, they follow it in their order; korvlink is among the
//    added associations and no longer among the removed ones, the others staying;
//  - removing the registration from E gives back, to GLib, N's defaults and added associations
//    without korvlink; and N byte for byte where N names korvlink nowhere, has no CR, and every
//    entry in it is one GLib reads;
//  - as a desktop's own list, a file GLib reads as it is stays one it reads, with korvlink first
//    of the defaults where the type had a line, and no line where it had none; taking korvlink
//    out gives back the file, byte for byte where N does.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/posix/desktop/posix_mime_apps_text.h"

namespace {

constexpr char kId[] = "korvlink-open.desktop";
constexpr const char* kGroups[] = {"Default Applications", "Added Associations", "Removed Associations"};
using List = std::vector<std::string>;

// A file as GLib reads it; nothing when it does not.
class KeyFile {
public:
    explicit KeyFile(const std::string& bytes) : m_file(g_key_file_new()) {
        m_loaded = g_key_file_load_from_data(m_file, bytes.data(), bytes.size(), G_KEY_FILE_NONE, nullptr);
    }
    ~KeyFile() { g_key_file_free(m_file); }
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;

    bool Loaded() const { return m_loaded; }
    bool Has(const char* group) const { return g_key_file_has_key(m_file, group, kUnknownContentType, nullptr); }
    // The type's entries in `group`: empty when the key is missing, nothing when GLib cannot
    // read them.
    std::optional<List> Entries(const char* group) const {
        if (!Has(group)) return List();
        gsize length = 0;
        gchar** entries = g_key_file_get_string_list(m_file, group, kUnknownContentType, &length, nullptr);
        if (entries == nullptr) return std::nullopt;
        List list(entries, entries + length);
        g_strfreev(entries);
        return list;
    }

private:
    GKeyFile* m_file;
    bool m_loaded = false;
};

List Without(List list, const std::string& id) {
    List kept;
    for (std::string& entry : list) {
        if (entry != id) kept.push_back(std::move(entry));
    }
    return kept;
}

// The lines of a file as GLib splits them: at LF, a CR before it part of the line break (a last
// empty piece is no line: the file ended in LF).
std::vector<std::string_view> Lines(std::string_view file) {
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const std::size_t lf = file.find('\n');
        std::string_view line = file.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        file.remove_prefix(lf + 1);
    }
    return lines;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The group a line opens, told the simple way: "[name]" and nothing but blanks after it (and
// bytes that only continue a UTF-8 character, which GLib passes over there).
std::optional<std::string_view> GroupOf(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' ||
                             (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)) {
        line.remove_suffix(1);
    }
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    const std::string_view name = line.substr(1, line.size() - 2);
    if (name.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    return name;
}

bool IsOurGroup(std::string_view name) {
    for (const char* group : kGroups) {
        if (name == group) return true;
    }
    return false;
}

// The lines an edit must keep, in order: all but those of the type's key in the three groups,
// the lines that open those groups and blank lines (which an edit may add).
std::vector<std::string_view> KeptLines(std::string_view file) {
    std::vector<std::string_view> kept;
    bool ours = false;
    for (const std::string_view line : Lines(file)) {
        if (const auto group = GroupOf(line)) {
            ours = IsOurGroup(*group);
            if (ours) continue;
        }
        const std::string_view text = line.substr(0, line.find('\0'));
        const std::size_t equals = text.find('=');
        if (ours && equals != std::string_view::npos && Trimmed(text.substr(0, equals)) == kUnknownContentType) {
            continue;
        }
        if (Trimmed(text).empty() || line.rfind("# Added by korvlink Install", 0) == 0) continue;
        kept.push_back(line);
    }
    return kept;
}

// Whether every entry of every line could be one GLib reads: UTF-8 throughout, and only the
// escapes GLib knows. (GLib shows only the last of several lines of a key; korvlink edits all.)
bool EveryEntryReadable(const std::string& file) {
    if (!g_utf8_validate(file.data(), static_cast<gssize>(file.size()), nullptr)) return false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != '\\') continue;
        if (i + 1 == file.size() || std::string_view("sntr\\;").find(file[i + 1]) == std::string_view::npos) return false;
        ++i;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string readable = WithReadableLineEnds(file);
    FUZZ_CHECK(WithReadableLineEnds(readable) == readable);
    const std::string registered = WithDefaultApplication(file, kUnknownContentType, kId);
    FUZZ_CHECK(WithDefaultApplication(registered, kUnknownContentType, kId) == registered);
    FUZZ_CHECK(KeptLines(registered) == KeptLines(readable));

    const KeyFile original(file);
    const KeyFile before(readable);
    if (original.Loaded()) FUZZ_CHECK(before.Loaded());
    const auto plain = [](const KeyFile& keyFile, const std::optional<List>& entries, const char* group) {
        return entries && (!keyFile.Has(group) || !entries->empty());
    };
    const bool plainText = file.find(kId) == std::string::npos && file.find('\r') == std::string::npos &&
                           EveryEntryReadable(file);
    if (original.Loaded()) {
        const std::string desktopList = WithDesktopListDefault(file, kUnknownContentType, kId);
        const KeyFile listed(desktopList);
        FUZZ_CHECK(listed.Loaded());
        const std::optional<List> oldListDefaults = original.Entries(kGroups[0]);
        const std::optional<List> listDefaults = listed.Entries(kGroups[0]);
        FUZZ_CHECK(listed.Has(kGroups[0]) == original.Has(kGroups[0]));
        if (original.Has(kGroups[0])) {
            FUZZ_CHECK(listDefaults && !listDefaults->empty() && listDefaults->front() == kId);
            if (oldListDefaults) FUZZ_CHECK(List(listDefaults->begin() + 1, listDefaults->end()) == Without(*oldListDefaults, kId));
        }
        const std::string unlisted = WithoutDesktopListDefault(desktopList, kUnknownContentType, kId);
        FUZZ_CHECK(KeyFile(unlisted).Loaded());
        if (plainText && plain(original, oldListDefaults, kGroups[0])) FUZZ_CHECK(unlisted == file);
    }
    FUZZ_CHECK(WhyDesktopCannotRead(readable).empty() == before.Loaded());
    if (!before.Loaded()) return 0;

    const KeyFile after(registered);
    FUZZ_CHECK(after.Loaded());
    const std::optional<List> defaults = after.Entries(kGroups[0]);
    FUZZ_CHECK(defaults && !defaults->empty() && defaults->front() == kId);
    const std::optional<List> added = after.Entries(kGroups[1]);
    FUZZ_CHECK(added && Without(*added, kId).size() + 1 <= added->size());
    const std::optional<List> removed = after.Entries(kGroups[2]);
    FUZZ_CHECK(removed && Without(*removed, kId) == *removed);

    const std::optional<List> oldDefaults = before.Entries(kGroups[0]);
    const std::optional<List> oldAdded = before.Entries(kGroups[1]);
    const std::optional<List> oldRemoved = before.Entries(kGroups[2]);
    if (oldDefaults) FUZZ_CHECK(List(defaults->begin() + 1, defaults->end()) == Without(*oldDefaults, kId));
    if (oldAdded) FUZZ_CHECK(Without(*added, kId) == Without(*oldAdded, kId));
    if (oldRemoved) FUZZ_CHECK(*removed == Without(*oldRemoved, kId));

    // Taking the registration out again gives the desktop back what it had.
    const std::string undoneBytes =
        WithoutEmptyInstallGroups(WithoutDefaultApplication(registered, kUnknownContentType, kId));
    const KeyFile undone(undoneBytes);
    FUZZ_CHECK(undone.Loaded());
    if (oldDefaults) FUZZ_CHECK(undone.Entries(kGroups[0]) == Without(*oldDefaults, kId));
    if (oldAdded) FUZZ_CHECK(undone.Entries(kGroups[1]) == Without(*oldAdded, kId));
    if (readable.find(kId) == std::string::npos && readable.find('\r') == std::string::npos &&
        EveryEntryReadable(readable) && plain(before, oldDefaults, kGroups[0]) && plain(before, oldAdded, kGroups[1])) {
        FUZZ_CHECK(undoneBytes == readable);
    }
    return 0;
}
