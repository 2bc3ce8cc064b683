/*
 * Makes text one POSIX shell word; for example, it's becomes 'it'\''s'.
 */
#include "platform/posix/rules/posix_shell_quote.h"

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}
