/*
 * Turns a message box or a dialog into one line on standard error: a box is answered with IDOK,
 * and a dialog fails with -1.
 */
#include "platform/posix/services/posix_stderr_ui.h"

#include <cstdio>

#include "platform/posix/services/posix_print.h"
#include "platform/win_constants.h"

int StderrUi::ShowMessageBox(WindowHandle /*owner*/, const std::string& text,
                             const std::string& caption, unsigned /*type*/) {
    std::string line = caption + ": ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CRLF pair gives one separator: the CR is skipped here and the LF after it writes " /
        // ", so "a\r\nb" becomes "a / b".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') {
            line += " / ";
        } else {
            line += text[i];
        }
    }
    line += '\n';
    PrintAndFlush(stderr, line);
    return IDOK;
}

int StderrUi::RunModalDialog(const DialogTemplate& dialog, DialogEvents& /*events*/, WindowHandle /*owner*/) {
    const std::string line = dialog.caption + ": cannot be shown: " + m_whyNoWindows + ".\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return -1;
}
