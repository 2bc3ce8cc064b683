// The GTK user interface's pure rules: dialog units, mnemonics, line breaks, bytes that are not
// UTF-8, message lengths, file patterns, and what screen readers are told about the dialogs'
// controls.

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/gtk/gtk_accessible_relations.h"
#include "platform/gtk/gtk_dialog_units.h"
#include "platform/gtk/gtk_file_patterns.h"
#include "platform/gtk/gtk_label_text.h"
#include "platform/win_constants.h"
#include "ui/resources.h"

namespace {

TEST(DialogUnits, ConvertAsWindowsDoes) {
    // MS Sans Serif 8 at 96 dpi measures 286 pixels for the alphabet: base units 6 x 13.
    EXPECT_EQ(AverageCharWidth(286), 6);
    EXPECT_EQ(AverageCharWidth(311), 6);
    EXPECT_EQ(AverageCharWidth(338), 7);

    struct Case {
        int value, numerator, denominator, result;
    };
    const Case mulDiv[] = {
        {233, 6, 4, 350}, {7, 13, 8, 11}, {1, 1, 2, 1},  // halves round away from zero
        {-1, 1, 2, -1},   {-3, 5, 2, -8}, {3, -5, 2, -8}, {4, 5, 0, -1},
    };
    for (const Case& c : mulDiv) {
        EXPECT_EQ(MulDiv(c.value, c.numerator, c.denominator), c.result)
            << c.value << " * " << c.numerator << " / " << c.denominator;
    }

    const DialogRect okButton = DialogUnitsToPixels({233, 7, 50, 14}, {6, 13});
    EXPECT_EQ(okButton.x, 350);
    EXPECT_EQ(okButton.y, 11);
    EXPECT_EQ(okButton.width, 75);
    EXPECT_EQ(okButton.height, 23);
}

TEST(LabelText, WindowsMnemonicsBecomeGtkMnemonics) {
    const std::pair<std::string, std::string> cases[] = {
        {"&Help", "_Help"},
        {"&About korvlink...", "_About korvlink..."},
        {"Fish && Chips", "Fish & Chips"},
        {"snake_case", "snake__case"},
        {"&_", "___"},
        {"trailing&", "trailing"},
        {"", ""},
    };
    for (const auto& [windows, gtk] : cases) EXPECT_EQ(GtkMnemonicText(windows), gtk) << windows;

    const std::pair<std::string, bool> underlines[] = {
        {"&Help", true}, {"Fish && Chips", false}, {"&&&x", true}, {"trailing&", false}, {"If you double-click", false},
    };
    for (const auto& [windows, has] : underlines) EXPECT_EQ(TextHasMnemonic(windows), has) << windows;
}

TEST(LabelText, LineBreaksBecomeLineFeeds) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb", "a\nb"}, {"a\r\n\r\nb", "a\n\nb"}, {"a\rb", "a\nb"}, {"a\nb", "a\nb"}, {"end\r", "end\n"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(UnixLineBreaks(text), shown);
}

// GLib, whose UTF-8 every GTK widget takes, is the judge of what may be shown.
TEST(LabelText, BytesThatAreNotUtf8ShowAsTheirLatin1Characters) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/viewer -a", "/opt/viewer -a"},
        {"/opt/\xC3\xA9" "diteur \xE2\x82\xAC \xF0\x9F\x98\x80", "/opt/\xC3\xA9" "diteur \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"/opt/\xE9" "diteur/view", "/opt/\xC3\xA9" "diteur/view"},
        {"\x80\xFF", "\xC2\x80\xC3\xBF"},
        // A character cut short, an overlong form, a surrogate, beyond U+10FFFF: byte by byte.
        {"\xE2\x82", "\xC3\xA2\xC2\x82"},
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"\xE9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
    };
    for (const auto& [bytes, shown] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ShownBytes(bytes), shown);
        EXPECT_TRUE(g_utf8_validate(shown.data(), static_cast<gssize>(shown.size()), nullptr));
        EXPECT_EQ(ShownBytes(bytes) == bytes,
                  static_cast<bool>(g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)));
    }
}

// A field gives back the bytes it was filled with until the user changes what it shows.
TEST(LabelText, AFieldKeepsItsBytesUntilTheUserChangesIt) {
    struct Case {
        const char* name;
        std::string filled, shown, saved;
    };
    const Case cases[] = {
        {"not UTF-8, unchanged", "/opt/\xE9" "diteur/view", "/opt/\xC3\xA9" "diteur/view", "/opt/\xE9" "diteur/view"},
        {"not UTF-8, changed", "/opt/\xE9" "diteur/view", "/opt/\xC3\xA9" "diteur/view -a",
         "/opt/\xC3\xA9" "diteur/view -a"},
        {"UTF-8, unchanged", "/opt/\xC3\xA9" "diteur", "/opt/\xC3\xA9" "diteur", "/opt/\xC3\xA9" "diteur"},
        {"typed into an empty field", "", "gedit", "gedit"},
        {"emptied", "/opt/\xE9", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldBytes(c.filled, c.shown), c.saved) << c.name;
}

TEST(LabelText, LongMessagesKeepTheirBeginningAndEnd) {
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        std::string text;
        std::size_t most;
        std::string shown;
    };
    const Case cases[] = {
        {"Cannot find file /a", 19, "Cannot find file /a"},
        {"0123456789", 7, "0123" + ellipsis + "89"},
        // Counted in characters, and never cut inside one.
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA5\xC3\xA9", 4, "\xC3\xA4\xC3\xB6" + ellipsis + "\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenedMessage(c.text, c.most), c.shown) << c.text;

    const std::string huge = "Cannot find file /" + std::string(131072, 'b') + "/Report";
    const std::string shown = ShortenedMessage(huge, 1000);
    EXPECT_EQ(shown.rfind("Cannot find file /bbb", 0), 0u);
    EXPECT_EQ(shown.substr(shown.size() - 7), "/Report");
    EXPECT_EQ(shown.size(), 999 + ellipsis.size());
}

// A message's lines: each its indent, its text, and its paths as "begin-end" in that text.
TEST(LabelText, MessageParagraphsKeepIndentsAndFindPaths) {
    struct Paragraph {
        std::size_t indent;
        std::string text;
        std::vector<std::string> paths;
    };
    struct Case {
        const char* name;
        std::string message;
        std::vector<Paragraph> paragraphs;
    };
    const Case cases[] = {
        {"one line", "Sure?", {{0, "Sure?", {}}}},
        {"a listed item and an empty line",
         "Done:\n  removed /a/b c\n\nok",
         {{0, "Done:", {}}, {2, "removed /a/b c", {"8-12"}}, {0, "", {}}, {0, "ok", {}}}},
        {"paths anywhere in a line, a home-relative one too, with what sticks to them",
         "/x: in ~/y, not a/b or ~z", {{0, "/x: in ~/y, not a/b or ~z", {"0-3", "7-11"}}}},
        {"a line of blanks", "   ", {{3, "", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Paragraph> found;
        for (const MessageParagraph& paragraph : MessageParagraphs(c.message)) {
            Paragraph shown{paragraph.indent, paragraph.text, {}};
            for (const MessageParagraph::Path& path : paragraph.paths) {
                shown.paths.push_back(std::to_string(path.begin) + "-" + std::to_string(path.end));
            }
            found.push_back(shown);
        }
        ASSERT_EQ(found.size(), c.paragraphs.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].indent, c.paragraphs[i].indent) << i;
            EXPECT_EQ(found[i].text, c.paragraphs[i].text) << i;
            EXPECT_EQ(found[i].paths, c.paragraphs[i].paths) << i;
        }
    }
}

// Relations by index in the template: a field's name is its group box's caption, and an
// explanation describes the field of its box; no text labels the control after it unless its
// mnemonic focuses that control.
TEST(AccessibleRelations, FollowTheLayout) {
    struct Expected {
        int index;
        ControlRelations relations;
    };
    const auto check = [](const DialogTemplate& dialog, const std::vector<Expected>& expected) {
        const std::vector<ControlRelations> relations = AccessibleRelations(dialog);
        ASSERT_EQ(relations.size(), dialog.controls.size());
        for (std::size_t i = 0; i < relations.size(); ++i) {
            ControlRelations wanted;
            for (const Expected& e : expected) {
                if (e.index == static_cast<int>(i)) wanted = e.relations;
            }
            EXPECT_EQ(relations[i].labels, wanted.labels) << dialog.caption << " control " << i;
            EXPECT_EQ(relations[i].namedBy, wanted.namedBy) << dialog.caption << " control " << i;
            EXPECT_EQ(relations[i].describes, wanted.describes) << dialog.caption << " control " << i;
        }
    };
    // The emulator field (0) in the first group box (7), explained by 8; the viewer combo box
    // (12) in the second (9), explained by 10, although its list reaches below the box.
    check(SetupDialogTemplate(), {{0, {-1, 7, -1}}, {8, {-1, -1, 0}}, {10, {-1, -1, 12}}, {12, {-1, 9, -1}}});
    // Texts that explain no field, none with a mnemonic.
    check(AboutDialogTemplate(), {});

    const DialogTemplate withMnemonic{1, false, "Find", 0, 0, {0, 0, 100, 60}, "", 8,
                                      {
                                          {10, ControlKind::kGroupBox, "Where", BS_GROUPBOX, {0, 0, 100, 60}},
                                          {-1, ControlKind::kStaticText, "&Name:", SS_LEFT, {4, 10, 30, 8}},
                                          {11, ControlKind::kEdit, "", WS_TABSTOP, {36, 10, 60, 14}},
                                          {-1, ControlKind::kStaticText, "Part of a name", SS_LEFT, {4, 30, 90, 8}},
                                          {12, ControlKind::kPushButton, "OK", WS_TABSTOP, {4, 44, 40, 14}},
                                      },
                                      {}};
    // The mnemonic's text names the field, and then describes nothing.
    check(withMnemonic, {{1, {2, -1, -1}}, {3, {-1, -1, 2}}});
}

TEST(FilePatterns, MatchAsWindowsDoes) {
    struct Case {
        std::string patterns, name;
        bool matches;
    };
    const Case cases[] = {
        {"*.exe", "korvo.exe", true},     {"*.exe", "KORVO.EXE", true},   {"*.exe", "korvo", false},
        {"*.exe", "korvo.exe.txt", false}, {"*.*", "korvo", true},         {"*.*", ".hidden", true},
        {"*.exe;*.com", "a.com", true},    {"*.exe; *.com", "a.com", true}, {"k?rvo*", "korvo.exe", true},
        {"k?rvo", "kvo", false},           {"", "korvo", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileMatchesPatterns(c.patterns, c.name), c.matches) << c.patterns << " " << c.name;
    }

    // Linux programs have no extension: a filter of Windows programs also shows executables.
    const std::pair<std::string, bool> programs[] = {
        {"*.exe", true}, {"*.EXE", true}, {"*.txt;*.com", true}, {"*.*", false}, {"*.exe.txt", false},
    };
    for (const auto& [patterns, namePrograms] : programs) EXPECT_EQ(PatternsNamePrograms(patterns), namePrograms) << patterns;
}

}  // namespace
