/*
 * Tests three desktop entry helpers with tables. DesktopExecProgram writes a program path as the
 * program part of an Exec value, or refuses it. ChooseDesktopProgram picks between an executable
 * path and a link path, or neither. PlainDesktopExecProgram reads the program back from an entry's
 * text only when it is named plainly.
 */
#include "platform/posix/desktop/posix_desktop_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntry, ExecProgramIsQuotedAndEscapedByTheDesktopEntryRules) {
    // A path with no special byte is written as it is. A blank, an apostrophe or any listed shell
    // character forces double quotes. A percent sign is doubled, quoted or not. A tab, newline,
    // DEL or any byte run that is not valid UTF-8 gives nullopt.
    const struct {
        std::string path;
        // nullopt means the path cannot be written into an Exec line at all.
        std::optional<std::string> exec;
    } cases[] = {
        {"/usr/bin/korvlink", "/usr/bin/korvlink"},
        {"/opt/k-1.0/bin/korv+link,x@y:z=w", "/opt/k-1.0/bin/korv+link,x@y:z=w"},
        {"/opt/kävijä/korvlink", "/opt/kävijä/korvlink"},
        {"/opt/my apps/korvlink", "\"/opt/my apps/korvlink\""},
        {"/opt/50%/korvlink", "/opt/50%%/korvlink"},
        {"/opt/50 %/korvlink", "\"/opt/50 %%/korvlink\""},
        // Inside quotes: \" \` \$ \\ ; then each backslash is doubled for the string value.
        {"/opt/a\"b/korvlink", "\"/opt/a\\\\\"b/korvlink\""},
        {"/opt/a\\b/korvlink", "\"/opt/a\\\\\\\\b/korvlink\""},
        {"/opt/$HOME/`id`/korvlink", "\"/opt/\\\\$HOME/\\\\`id\\\\`/korvlink\""},
        {"/opt/it's/korvlink", "\"/opt/it's/korvlink\""},
        {"/opt/a;b|c&d<e>f~g*h?i#j(k)/korvlink", "\"/opt/a;b|c&d<e>f~g*h?i#j(k)/korvlink\""},
        {"/opt/tab\there/korvlink", std::nullopt},
        {"/opt/new\nline/korvlink", std::nullopt},
        {"/opt/del\x7f/korvlink", std::nullopt},
        {"/opt/latin1-\xe4/korvlink", std::nullopt},
        {"/opt/overlong-\xc0\xaf/korvlink", std::nullopt},
        {"/opt/surrogate-\xed\xa0\x80/korvlink", std::nullopt},
        {"/opt/cut-\xe2\x82", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DesktopExecProgram(c.path), c.exec);
    }
}

TEST(DesktopEntry, TheExecutableIsNamedDirectlyWheneverEveryOpenerCanStartIt) {
    const std::string plainLink = "/home/u/.local/share/korvlink/korvlink";
    const std::string quotedLink = "/home/u v/.local/share/korvlink/korvlink";
    const std::string percentLink = "/home/100%/.local/share/korvlink/korvlink";
    // The rows follow one rule. A path with a percent sign or invalid UTF-8 is never chosen. Of
    // the rest, one that needs no quotes beats one that does, and on a tie the executable wins.
    // For example, '/opt/my apps' with a plain link gives kLink, but with a quoted link it gives
    // kExecutable. With neither usable the result is kNeither.
    const struct {
        std::string executable;
        std::string link;
        DesktopProgram expected;
    } cases[] = {
        {"/usr/bin/korvlink", plainLink, DesktopProgram::kExecutable},
        {"/usr/bin/korvlink", percentLink, DesktopProgram::kExecutable},
        {"/opt/my apps/korvlink", plainLink, DesktopProgram::kLink},
        {"/opt/50%/korvlink", plainLink, DesktopProgram::kLink},
        {"/opt/latin1-\xe4/korvlink", plainLink, DesktopProgram::kLink},
        {"/opt/my apps/korvlink", quotedLink, DesktopProgram::kExecutable},
        {"/opt/50%/korvlink", quotedLink, DesktopProgram::kLink},
        {"/opt/my apps/korvlink", percentLink, DesktopProgram::kExecutable},
        {"/opt/50%/korvlink", percentLink, DesktopProgram::kNeither},
        {"/opt/latin1-\xe4/korvlink", percentLink, DesktopProgram::kNeither},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable + " | " + c.link);
        EXPECT_EQ(ChooseDesktopProgram(c.executable, c.link), c.expected);
    }
}

// Only an Exec line of the main group that names its program plainly says which program an
// installed entry starts; anything an opener might unquote otherwise says nothing.
TEST(DesktopEntry, APlainlyNamedProgramIsReadFromTheMainGroupsExecLine) {
    // Only the [Desktop Entry] group counts, wherever it stands in the file, and only a key named
    // exactly Exec. The program is the value's first word, with CR LF or a missing final line end
    // accepted. A quoted, escaped, variable or field-code first word, an empty value, or a key
    // before any group gives nullopt.
    const struct {
        const char* name;
        std::string entry;
        std::optional<std::string> program;
    } cases[] = {
        {"by name", "[Desktop Entry]\nType=Application\nExec=korvlink %f\n", "korvlink"},
        {"by path, CR LF", "[Desktop Entry]\r\nExec=/usr/bin/korvlink %f\r\n", "/usr/bin/korvlink"},
        {"no argument, no last line end", "[Desktop Entry]\nExec=korvlink", "korvlink"},
        {"an action's Exec only", "[Desktop Entry]\nName=k\n[Desktop Action x]\nExec=korvlink\n", std::nullopt},
        {"the main group's, after an action", "[Desktop Action x]\nExec=other\n[Desktop Entry]\nExec=korvlink %f\n",
         "korvlink"},
        {"a key of another name", "[Desktop Entry]\nTryExec=korvlink\nExecutable=korvlink\n", std::nullopt},
        {"quoted", "[Desktop Entry]\nExec=\"/opt/my apps/korvlink\" %f\n", std::nullopt},
        {"escaped", "[Desktop Entry]\nExec=/opt/a\\\\b/korvlink %f\n", std::nullopt},
        {"a variable", "[Desktop Entry]\nExec=$HOME/korvlink %f\n", std::nullopt},
        {"a field code first", "[Desktop Entry]\nExec=%f\n", std::nullopt},
        {"empty", "[Desktop Entry]\nExec=\n", std::nullopt},
        {"no group", "Exec=korvlink %f\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainDesktopExecProgram(c.entry), c.program);
    }
}

}  // namespace
