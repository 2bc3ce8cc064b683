#include "platform/posix/desktop/posix_mime_apps_text.h"

#include <gtest/gtest.h>

namespace {

constexpr char kType[] = "application/octet-stream";
constexpr char kId[] = "korvlink-open.desktop";

std::string Register(const std::string& file) { return WithDefaultApplication(file, kType, kId); }
std::string Unregister(const std::string& file) {
    return WithoutEmptyInstallGroups(WithoutDefaultApplication(file, kType, kId));
}

struct Case {
    const char* name;
    std::string file;
    std::string expected;
};

// Install's mark under a group it added: at the start, or after one line break.
const std::string kMark = "# Added by korvlink Install; korvlink --unregister takes it out.\n";
const std::string kMarkAfter = "# Added by korvlink Install after a line break; korvlink --unregister takes them out.\n";

const std::string kMark2Crlf =
    "# Added by korvlink Install after 2 line breaks; korvlink --unregister takes them out.\r\n";

const std::string kBoth = "[Default Applications]\n" + kMark + "application/octet-stream=korvlink-open.desktop;\n\n" +
                          "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n";
// The same after other lines, set apart by a blank line.
const std::string kBothAfter = "[Default Applications]\n" + kMarkAfter +
                               "application/octet-stream=korvlink-open.desktop;\n\n[Added Associations]\n" + kMarkAfter +
                               "application/octet-stream=korvlink-open.desktop;\n";

// Files as users and desktops leave them, and what registering makes of them.
const Case kRegisterCases[] = {
    {"no file", "", kBoth},
    {"no groups, only a comment", "# mine\n", "# mine\n\n" + kBothAfter},
    {"without the groups, other groups and comments kept",
     "# keep me\n[Default Applications]\ntext/plain=editor.desktop;\n",
     "# keep me\n[Default Applications]\ntext/plain=editor.desktop;\n"
     "application/octet-stream=korvlink-open.desktop;\n\n"
     "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    {"another default stays after korvlink",
     "[Default Applications]\napplication/octet-stream=previous.desktop;other.desktop;\n"
     "[Added Associations]\napplication/octet-stream=previous.desktop;\n",
     "[Default Applications]\n"
     "application/octet-stream=korvlink-open.desktop;previous.desktop;other.desktop;\n"
     "[Added Associations]\napplication/octet-stream=korvlink-open.desktop;previous.desktop;\n"},
    {"korvlink already first", kBoth, kBoth},
    {"korvlink second moves first",
     "[Default Applications]\napplication/octet-stream = previous.desktop;korvlink-open.desktop\n"
     "[Added Associations]\napplication/octet-stream=previous.desktop;korvlink-open.desktop;\n",
     "[Default Applications]\napplication/octet-stream = korvlink-open.desktop;previous.desktop;\n"
     "[Added Associations]\napplication/octet-stream=previous.desktop;korvlink-open.desktop;\n"},
    // GIO looks an entry up as spelt: " korvlink-open.desktop" is not korvlink's, and stays.
    {"entries keep their spelling, blanks and escapes included",
     "[Default Applications]\napplication/octet-stream=  a.desktop ; korvlink-open.desktop;b\\;c.desktop\n",
     "[Default Applications]\napplication/octet-stream=  korvlink-open.desktop;a.desktop ; korvlink-open.desktop;"
     "b\\;c.desktop\n\n"
     "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    // GLib ignores a line with bytes that are not UTF-8 or an escape it does not know.
    {"entries GLib cannot read leave the line korvlink changes",
     "[Default Applications]\napplication/octet-stream=bad\xff.desktop;a.desktop;x\\q.desktop;\n",
     "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;a.desktop;\n\n"
     "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    {"a group is named by exactly what lies between its brackets",
     "[ Default Applications ]\napplication/octet-stream=a.desktop;\n",
     "[ Default Applications ]\napplication/octet-stream=a.desktop;\n\n" + kBothAfter},
    // GLib steps through a line by UTF-8 characters: a byte that only continues one (0xB5)
    // after the ']' is passed over, and the line opens the group.
    {"a group line as GLib reads it",
     "[Added Associations]\ntext/plain=a.desktop;\n[X-Other]\xb5\nkey=value\n",
     "[Added Associations]\ntext/plain=a.desktop;\napplication/octet-stream=korvlink-open.desktop;\n"
     "[X-Other]\xb5\nkey=value\n\n"
     "[Default Applications]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    // A CR left raw in a line korvlink changed could read as a line end the next time.
    {"a CR in an entry kept is written as GLib's escape",
     "[Default Applications]\napplication/octet-stream=a\rb.desktop;\n",
     "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;a\\rb.desktop;\n\n"
     "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    {"korvlink removed alone, its line goes",
     "[Removed Associations]\napplication/octet-stream=korvlink-open.desktop;\n[Other]\nx=1\n",
     "[Removed Associations]\n[Other]\nx=1\n\n" + kBothAfter},
    {"korvlink removed with others",
     "[Removed Associations]\napplication/octet-stream=a.desktop;korvlink-open.desktop;b.desktop;\n",
     "[Removed Associations]\napplication/octet-stream=a.desktop;b.desktop;\n\n" + kBothAfter},
    {"CRLF and no final line break",
     "; kept\r\n[Default Applications]\r\ntext/plain=editor.desktop;",
     "; kept\r\n[Default Applications]\r\ntext/plain=editor.desktop;\r\n"
     "application/octet-stream=korvlink-open.desktop;\r\n\r\n"
     "[Added Associations]\r\n" + kMark2Crlf + "application/octet-stream=korvlink-open.desktop;\r\n"},
    {"new line goes after the group's last line, before its blank lines",
     "[Added Associations]\ntext/plain=editor.desktop;\n\n\n[Default Applications]\n\n",
     "[Added Associations]\ntext/plain=editor.desktop;\napplication/octet-stream=korvlink-open.desktop;\n\n\n"
     "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;\n\n"},
    {"names are case-sensitive",
     "[default applications]\napplication/octet-stream=lower.desktop;\n"
     "[Default Applications]\nApplication/Octet-Stream=upper.desktop;\n",
     "[default applications]\napplication/octet-stream=lower.desktop;\n"
     "[Default Applications]\nApplication/Octet-Stream=upper.desktop;\n"
     "application/octet-stream=korvlink-open.desktop;\n\n"
     "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    {"a repeated group or line is edited everywhere",
     "[Default Applications]\napplication/octet-stream=a.desktop;\n"
     "[Default Applications]\napplication/octet-stream=b.desktop;\napplication/octet-stream=c.desktop;\n"
     "[Added Associations]\napplication/octet-stream=korvlink-open.desktop;\n",
     "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;a.desktop;\n"
     "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;b.desktop;\n"
     "application/octet-stream=korvlink-open.desktop;c.desktop;\n"
     "[Added Associations]\napplication/octet-stream=korvlink-open.desktop;\n"},
};

TEST(MimeApps, RegisteringPutsKorvlinkFirstAndKeepsEverythingElse) {
    for (const Case& c : kRegisterCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Register(c.file), c.expected);
        EXPECT_EQ(Register(c.expected), c.expected) << "registering twice";
    }
}

// GLib splits lines at LF only: a file of CR line ends is one line to it, and it ignores the
// file. korvlink makes them LF, and keeps every other byte.
TEST(MimeApps, LineEndsGLibCannotReadBecomeLf) {
    const Case cases[] = {
        {"a file of CR line ends",
         "# mine\r[Default Applications]\rapplication/octet-stream=previous.desktop;\rtext/plain=e.desktop;\r",
         "# mine\n[Default Applications]\napplication/octet-stream=korvlink-open.desktop;previous.desktop;\n"
         "text/plain=e.desktop;\n\n[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
        {"CR line ends after LF ones",
         "[Default Applications]\ntext/plain=e.desktop;\r[Added Associations]\rapplication/octet-stream=a.desktop;\n",
         "[Default Applications]\ntext/plain=e.desktop;\napplication/octet-stream=korvlink-open.desktop;\n"
         "[Added Associations]\napplication/octet-stream=korvlink-open.desktop;a.desktop;\n"},
        // "b" alone would be no line GLib reads: the CR is part of the value, as GLib reads it.
        {"a CR inside a line GLib reads stays",
         "[Default Applications]\ntext/plain=a\rb;\r\n",
         "[Default Applications]\ntext/plain=a\rb;\r\napplication/octet-stream=korvlink-open.desktop;\n\n"
         "[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Register(c.file), c.expected);
        EXPECT_EQ(Register(c.expected), c.expected) << "registering twice";
    }
}

TEST(MimeApps, UnregisteringBringsThePreviousDefaultBack) {
    const Case cases[] = {
        {"korvlink was the only one: the lines go, and the groups Install added", kBoth, ""},
        {"an older Install's groups, which carry no mark, stay",
         "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;\n\n"
         "[Added Associations]\napplication/octet-stream=korvlink-open.desktop;\n",
         "[Default Applications]\n\n[Added Associations]\n"},
        {"a group Install added that holds other lines now stays",
         "[X]\nk=v\n\n[Added Associations]\n" + kMarkAfter + "application/octet-stream=korvlink-open.desktop;\n"
         "text/plain=e.desktop\n",
         "[X]\nk=v\n\n[Added Associations]\n" + kMarkAfter + "text/plain=e.desktop\n"},
        {"not registered", "# x\n[Default Applications]\ntext/plain=a.desktop;\n",
         "# x\n[Default Applications]\ntext/plain=a.desktop;\n"},
        {"removed associations are left alone",
         "[Removed Associations]\napplication/octet-stream=korvlink-open.desktop;\n",
         "[Removed Associations]\napplication/octet-stream=korvlink-open.desktop;\n"},
        // GLib takes the last line of a key: deleting the emptied one would bring "a" back.
        {"an emptied line of several stays",
         "[Default Applications]\napplication/octet-stream=a.desktop;\napplication/octet-stream=korvlink-open.desktop;\n",
         "[Default Applications]\napplication/octet-stream=a.desktop;\napplication/octet-stream=\n"},
        // GLib skips the white space after '=': a blank that begins the value is written "\s".
        {"an entry with a blank in front becomes the first",
         "[Default Applications]\napplication/octet-stream=korvlink-open.desktop; odd.desktop;\n",
         "[Default Applications]\napplication/octet-stream=\\sodd.desktop;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unregister(c.file), c.expected);
    }

    // A file that named the previous default in both groups is exactly what it was.
    const std::string before =
        "# mine\r\n[Default Applications]\r\napplication/octet-stream=previous.desktop;\r\n"
        "text/plain=editor.desktop;\r\n\r\n[Added Associations]\r\n"
        "application/octet-stream=previous.desktop;\r\n[Other]\r\nkey=value";
    EXPECT_EQ(Unregister(Register(before)), before);
}

// Install, then --unregister, gives back every list as it was spelt, byte for byte: entries
// without their last ';', white space, line ends, and no group Install added.
TEST(MimeApps, UnregisteringGivesBackTheListAsItWasSpelt) {
    const Case cases[] = {
        {"nothing", "", ""},
        {"no last semicolon", "[Default Applications]\napplication/octet-stream=previous.desktop\n", ""},
        {"blanks and escapes", "[Default Applications]\napplication/octet-stream = a.desktop ;\\sb.desktop;;c\n", ""},
        {"no final line break", "# mine\n[Added Associations]\ntext/plain=e.desktop", ""},
        {"a blank last line without a break", "[X]\nk=v\n  ", ""},
        {"CRLF", "[Other]\r\nk=v\r\n", ""},
        {"an empty file but for a comment", "# mine\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Unregister(Register(c.file)), c.file) << Register(c.file);
    }
}

// A desktop's own list: korvlink goes first where the list names a default for the type, and
// nowhere else; --unregister gives the list back as it was.
TEST(MimeApps, ADesktopListGetsKorvlinkOnlyWhereItNamesADefault) {
    const Case cases[] = {
        {"a default", "[Default Applications]\napplication/octet-stream=okteta.desktop\n",
         "[Default Applications]\napplication/octet-stream=korvlink-open.desktop;okteta.desktop\n"},
        {"no default for the type", "[Default Applications]\ntext/plain=kate.desktop;\n",
         "[Default Applications]\ntext/plain=kate.desktop;\n"},
        {"an added association is no default", "[Added Associations]\napplication/octet-stream=a.desktop;\n",
         "[Added Associations]\napplication/octet-stream=a.desktop;\n"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithDesktopListDefault(c.file, kType, kId), c.expected);
        EXPECT_EQ(WithoutDesktopListDefault(c.expected, kType, kId), c.file);
    }
}

// Why the desktop reads nothing of a list (GLib refuses the whole file), or "" when it reads it.
TEST(MimeApps, WhyTheDesktopCannotReadAList) {
    const Case cases[] = {
        {"readable", "# x\n[Default Applications]\na/b=c.desktop;\n", ""},
        {"empty", "", ""},
        {"a byte order mark", "\xef\xbb\xbf[Default Applications]\n", "it begins with a byte order mark"},
        {"a line in Latin-1", "[Default Applications]\n\xe9" "diteur\n",
         "line 2 is neither a group, a key nor a comment"},
        {"a key before any group", "a/b=c.desktop;\n[Default Applications]\n", "line 1 is a key before the first group"},
        {"a group name with a control character", "[Default\x01 Applications]\n",
         "line 1 names a group in a way the desktop refuses"},
        {"another encoding", "[Default Applications]\nEncoding=ISO-8859-1\n", "line 2 names an encoding other than UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WhyDesktopCannotRead(c.file), c.expected);
    }
}

}  // namespace
