#pragma once

// The help file: plain text with numbered topics, which our own help engine shows on every
// platform. A line "@topic NUMBER TITLE" begins a topic; the lines up to the next such line are
// its text. Lines before the first topic are not shown.

#include <optional>
#include <string>
#include <string_view>

struct HelpTopic {
    std::string title;
    std::string text;  // without the blank lines around it
};

std::optional<HelpTopic> FindHelpTopic(std::string_view file, unsigned long topic);

// `text` for a window that wraps lines itself. The file breaks its paragraphs to fit a fixed
// width; shown at another width, those breaks would leave ragged lines, so a paragraph's lines
// are joined with one blank. Blank lines, headings (lines without small letters) and indented
// lines (examples, tables, list items) stay lines of their own, and the line after a heading
// or an indented line starts anew; only a list item ("- ") takes the lines that continue it,
// indented to its text.
std::string JoinedParagraphs(std::string_view text);

// Where a line of JoinedParagraphs' text goes on when a window wraps it, in characters: under
// its list item's text, or under its first character when it is indented; 0 for any other line.
std::size_t WrappedLineIndent(std::string_view line);
