#include "platform/posix/desktop/posix_mime_package.h"

namespace {

// An XML comment may not hold two hyphens in a row, so the option is not spelt out.
constexpr std::string_view kUserMark =
    "<!-- Added for this user by korvlink's Install; korvlink's unregister option removes it. -->";

}  // namespace

std::string UserMimePackageText() {
    std::string text = kMimePackageText;
    // After the XML declaration, which must come first.
    const std::size_t declarationEnd = text.find("?>\n");
    const std::size_t at = declarationEnd == std::string::npos ? 0 : declarationEnd + 3;
    return text.insert(at, std::string(kUserMark) + "\n");
}

bool IsUserMimePackage(std::string_view file) { return file.find(kUserMark) != std::string_view::npos; }

std::vector<std::string> XdgDataDirs(const char* value) {
    std::string_view list = value != nullptr && value[0] != '\0' ? value : "/usr/local/share:/usr/share";
    std::vector<std::string> folders;
    while (true) {
        const std::size_t colon = list.find(':');
        std::string_view folder = list.substr(0, colon);
        while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
        if (!folder.empty() && folder[0] == '/') folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}
