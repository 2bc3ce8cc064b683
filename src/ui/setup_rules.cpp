/*
 * Pure text and arithmetic behind the setup dialog: rewording its template and Install notice for
 * the desktop, splitting the emulator command, quoting a chosen path, and centring the minimised
 * icon.
 */
#include "ui/setup_rules.h"

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsWhite(text[begin])) ++begin;
    while (end > begin && IsWhite(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Every `from` in `text` as `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not matched again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::string InstallMessage(const DesktopWords& words) {
    std::string message = kInstallMessage;
    if (!words.installNoticeLine.empty()) {
        // The insertion lands after the last line break, so the desktop's line sits between the
        // empty line and the line about OK.
        message.insert(message.rfind("\r\n") + 2, words.installNoticeLine + "\r\n");
    }
    return message;
}

DialogTemplate SetupDialogInWords(const DialogTemplate& dialog, const DesktopWords& words) {
    DialogTemplate worded = dialog;
    if (words.fileManager.empty()) return worded;
    for (ControlTemplate& control : worded.controls) {
        for (const char* windowsName : {"in Win95 Explorer", "in Explorer"}) {
            control.text = Replaced(control.text, windowsName, "in " + words.fileManager);
        }
    }
    return worded;
}

EmulatorCommandParts SplitEmulatorCommand(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (!trimmed.empty() && trimmed[0] == '"') {
        const std::size_t close = trimmed.find('"', 1);
        if (close != std::string::npos) return {trimmed.substr(1, close - 1), trimmed.substr(close + 1)};
    }
    // The blank is found in the text as read and its index applied to the trimmed text; the two
    // agree unless the text begins with white space, and then a blank first means no tail.
    const std::size_t blank = text.find(' ');
    // Example: k.exe -x splits at index 5 into k.exe and " -x". A leading quote with no closing
    // quote also ends up here.
    if (blank == std::string::npos || blank == 0 || blank >= trimmed.size()) return {trimmed, ""};
    return {trimmed.substr(0, blank), trimmed.substr(blank)};
}

std::string QuotedIfBlank(const std::string& path) {
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

IconPosition MinimizedIconPosition(int clientWidth, int clientHeight, int iconWidth, int iconHeight) {
    // Example: a 36 by 36 client area and a 32 by 32 icon give (36 - 32 + 1) / 2 = 2 on each axis.
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
