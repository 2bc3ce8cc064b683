/*
 * Turns a full Windows path into its extended-length form through one template, once for narrow
 * and once for wide text, comparing against ASCII prefixes widened to the text's character type.
 */
#include "platform/win32/win32_extended_path.h"

#include <string_view>

namespace {

// `ascii` as a text of the same kind as Text.
template <typename Text>
Text Ascii(std::string_view ascii) {
    // Widens each ASCII character to the text's own character type, so one literal serves both
    // std::string and std::wstring.
    return Text(ascii.begin(), ascii.end());
}

template <typename Text>
bool StartsWith(const Text& text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), Ascii<Text>(prefix)) == 0;
}

template <typename Text>
Text Extended(const Text& fullPath) {
    if (StartsWith(fullPath, "\\\\?\\") || StartsWith(fullPath, "\\\\.\\")) return fullPath;
    // A UNC path loses its two leading backslashes: "\\srv\share" becomes "\\?\UNC\srv\share". A
    // bare "\\" fails the size test and stays as it is.
    if (StartsWith(fullPath, "\\\\") && fullPath.size() > 2) return Ascii<Text>("\\\\?\\UNC\\") + fullPath.substr(2);
    // Empty text gives letter 0, which is no drive letter, so it comes back unchanged.
    const auto letter = fullPath.empty() ? 0 : fullPath[0];
    const bool drive = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    // Only "X:\" paths; a drive-relative "C:file" has no extended form and stays.
    if (drive && fullPath.size() >= 3 && fullPath[1] == ':' && fullPath[2] == '\\') {
        return Ascii<Text>("\\\\?\\") + fullPath;
    }
    return fullPath;
}

}  // namespace

std::string ExtendedLengthPath(const std::string& fullPath) { return Extended(fullPath); }

std::wstring ExtendedLengthPath(const std::wstring& fullPath) { return Extended(fullPath); }
