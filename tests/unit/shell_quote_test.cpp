#include "platform/posix/rules/posix_shell_quote.h"

#include <gtest/gtest.h>

#include "../support/process.h"

namespace {

// Checked against the real shell: each word, quoted, comes back from sh byte for byte.
TEST(ShellQuoted, EveryTextComesBackFromTheShellAsItWas) {
    const std::string texts[] = {
        "", "plain", "two words", "it's", "''", "$HOME `id` $(id) ;&|<>*?[]~#!", "back\\slash\\",
        "\"double\"", "line\nbreak\ttab", std::string("\xE9\xFF") + " not UTF-8", "-n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const ProcessResult shell = RunProcess({{"/bin/sh", "-c", "printf '%s' " + ShellQuoted(text)}, {"PATH=/usr/bin:/bin"}});
        EXPECT_EQ(shell.exitCode, 0);
        EXPECT_EQ(shell.output, text);
    }
    EXPECT_EQ(ShellQuoted("it's"), "'it'\\''s'");
}

}  // namespace
