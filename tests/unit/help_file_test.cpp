/*
 * Tests the help file reader. FindHelpTopic picks a topic by number from text divided by '@topic'
 * lines. JoinedParagraphs rejoins wrapped lines but keeps headings, examples, list items and
 * tables apart. WrappedLineIndent gives the column where a wrapped line goes on. Two more tests
 * read the shipped help files with ReadFileText and check their dialog topics and the viewer names
 * listed.
 */
#include "platform/common/help_file.h"

#include <gtest/gtest.h>

#include "platform/posix/rules/posix_program_search.h"
#include "../support/file_text.h"

namespace {

TEST(HelpFile, FindsANumberedTopic) {
    // Text before the first '@topic' belongs to no topic. A topic's title is what follows its
    // number, and its body runs to the next '@topic' with CR LF made LF and the blank lines around
    // it dropped; indentation is kept.
    const std::string file =
        "preface, not shown\r\n@topic 1 First\r\n\r\nline one\r\n  line two\r\n\r\n@topic 12 Second\nbody\n@topic 3\n";
    struct Case {
        unsigned long topic;
        std::optional<HelpTopic> expected;
    };
    // Numbers match whole: 2 and 123 find nothing although 1 and 12 exist. Topic 3, with no title
    // and no body, still gives two empty strings.
    const Case cases[] = {
        {1, HelpTopic{"First", "line one\n  line two"}},
        {12, HelpTopic{"Second", "body"}},
        {3, HelpTopic{"", ""}},
        {2, std::nullopt},
        {123, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const std::optional<HelpTopic> found = FindHelpTopic(file, c.topic);
        // Stops a case whose presence differs before found or expected is dereferenced.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->title, c.expected->title);
            EXPECT_EQ(found->text, c.expected->text);
        }
    }
}

TEST(HelpFile, JoinsTheLinesOfAParagraphAndKeepsEveryOtherBreak) {
    struct Case {
        const char* name;
        std::string text;
        std::string joined;
    };
    // Paragraph lines join with one blank, and trailing blanks are dropped. A blank line stays an
    // empty line. A capitals-only heading, an indented example line and table rows keep their
    // breaks. A list item's indented continuation joins its item.
    const Case cases[] = {
        {"a paragraph", "one two\nthree  \nfour", "one two three four"},
        {"blank lines part paragraphs", "a\nb\n\nc\nd", "a b\n\nc d"},
        {"CR LF", "a\r\nb\r\n\r\nc", "a b\n\nc"},
        {"a heading and the line after it", "A HEADING\nits text\ngoes on", "A HEADING\nits text goes on"},
        {"an example and the line after it", "for example\n    \"c:\\x.exe\" -k\nThe button",
         "for example\n    \"c:\\x.exe\" -k\nThe button"},
        {"list items take their continuation",
         "  - Both are there: starts,\n    with the data file.\n  - Only one:\n    the viewer.\nAfter",
         "  - Both are there: starts, with the data file.\n  - Only one: the viewer.\nAfter"},
        {"a table's continuation column stays", "  Could not start ...   the program\n                        its path.",
         "  Could not start ...   the program\n                        its path."},
        {"a line after a table is its own", "  Cannot find file   neither exists.\nIf a document",
         "  Cannot find file   neither exists.\nIf a document"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JoinedParagraphs(c.text), c.joined);
    }
}

// A joined line that wraps goes on under a list item's text, or under an indented line's start.
TEST(HelpFile, WrappedLinesGoOnUnderTheTextOfTheirLine) {
    // A '- ' item continues after the dash and its blank, so '  - a list item' gives 4. Other
    // lines continue under their leading blanks, so '  -not an item' gives 2. A line of only
    // blanks, or an empty one, gives 0.
    const std::pair<const char*, std::size_t> cases[] = {
        {"a paragraph", 0}, {"  - a list item", 4}, {"- at the edge", 2}, {"    an example", 4},
        {"  -not an item", 2}, {"   ", 0}, {"", 0},
    };
    for (const auto& [line, indent] : cases) EXPECT_EQ(WrappedLineIndent(line), indent) << "[" << line << "]";
}

// The Linux help file, where the program finds it, and the Windows one that KORVLINK.EXE ships.
TEST(HelpFile, BothShippedFilesHaveBothDialogTopics) {
    // Each file must hold both numbered topics, each with a title and a body over 100 characters.
    for (const char* path : {KORVLINK_HELP_FILE, KORVLINK_WINDOWS_HELP_SOURCE}) {
        SCOPED_TRACE(path);
        const std::string file = ReadFileText(path);
        for (unsigned long topic : {131174UL, 131172UL}) {
            const std::optional<HelpTopic> found = FindHelpTopic(file, topic);
            ASSERT_TRUE(found) << topic;
            EXPECT_FALSE(found->title.empty());
            EXPECT_GT(found->text.size(), 100u);
        }
    }
}

// The Linux setup topic names every viewer the dialog may offer, so that a user can tell what
// to install when the list is empty.
TEST(HelpFile, LinuxSetupTopicNamesEveryViewerOffered) {
    const std::optional<HelpTopic> setup = FindHelpTopic(ReadFileText(KORVLINK_HELP_FILE), 131174UL);
    ASSERT_TRUE(setup);
    // A name in a list: "(name," ... " name," ... " name)".
    const auto listed = [&](const std::string& name) {
        for (const char* before : {"(", " "}) {
            for (const char* after : {",", ")"}) {
                if (setup->text.find(before + name + after) != std::string::npos) return true;
            }
        }
        return false;
    };
    // Each name in kLinuxViewers must appear in the list that way.
    for (const char* viewer : kLinuxViewers) EXPECT_TRUE(listed(viewer)) << viewer;
}

}  // namespace
