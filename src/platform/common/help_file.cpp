/*
 * Pulls one numbered topic out of the help text and reshapes its text for a window that wraps
 * lines. Lines splits on LF and drops a CR before it. Every function here works on views into the
 * caller's text, so that text must outlive the vectors Lines returns. FindHelpTopic takes the
 * first "@topic" line whose number matches, and the lines up to the next marker. JoinedParagraphs
 * merges lines that continue a paragraph or list item. WrappedLineIndent gives the column a
 * wrapped line of that result continues under.
 */
#include "platform/common/help_file.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::string_view kTopicMark = "@topic ";

std::vector<std::string_view> Lines(std::string_view file) {
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        std::string_view line = file.substr(0, end);
        // Only a CR just before the LF is dropped; a lone CR elsewhere stays in the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // A last line without LF is still kept, while "abc\n" gives just ["abc"]: the loop ends
        // once the text is used up, so a final LF adds no empty line.
        if (end == std::string_view::npos) break;
        file.remove_prefix(end + 1);
    }
    return lines;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// An all-blank line has no non-blank byte (npos), so its indent is clamped to its length.
std::size_t Indent(std::string_view line) { return std::min(line.find_first_not_of(" \t"), line.size()); }

bool IsHeading(std::string_view line) {
    bool letter = false;
    for (const char c : line) {
        // A single small letter disqualifies; at least one capital is required, so "2.1 SETUP" is
        // a heading and "---" is not.
        if (c >= 'a' && c <= 'z') return false;
        if (c >= 'A' && c <= 'Z') letter = true;
    }
    return letter;
}

// Where the text of a list item ("- " after the indent) begins; npos for any other line.
std::size_t ListItemText(std::string_view line) {
    const std::size_t indent = Indent(line);
    // On a line too short for two bytes after the indent, substr is shorter and cannot equal "- ",
    // so "-" alone is no item.
    return line.substr(indent, 2) == "- " ? indent + 2 : std::string_view::npos;
}

std::string_view TrimmedEnd(std::string_view line) {
    const std::size_t end = line.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace

std::optional<HelpTopic> FindHelpTopic(std::string_view file, unsigned long topic) {
    const std::vector<std::string_view> lines = Lines(file);
    const std::string number = std::to_string(topic);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // The marker counts only at column 0, with its trailing blank.
        if (line.substr(0, kTopicMark.size()) != kTopicMark) continue;
        line.remove_prefix(kTopicMark.size());
        // With no blank, the line is the number alone. Then substr(0, npos) compares the whole
        // rest, and the title stays empty.
        const std::size_t blank = line.find(' ');
        // The number is compared as exact decimal text: topic 1 does not match "@topic 12", and
        // topic 10 does not match "@topic 010".
        if (line.substr(0, blank) != number) continue;

        HelpTopic found;
        found.title = blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
        // The body runs to the next marker or the file's end, then loses its leading and trailing
        // blank lines.
        std::size_t first = i + 1, last = i + 1;
        while (last < lines.size() && lines[last].substr(0, kTopicMark.size()) != kTopicMark) ++last;
        while (first < last && IsBlank(lines[first])) ++first;
        while (last > first && IsBlank(lines[last - 1])) --last;
        for (std::size_t j = first; j < last; ++j) {
            found.text.append(lines[j]);
            if (j + 1 < last) found.text += '\n';
        }
        return found;
    }
    return std::nullopt;
}

std::size_t WrappedLineIndent(std::string_view line) {
    // Example: "  - item" gives 4, the column after "- ".
    if (IsBlank(line)) return 0;
    const std::size_t itemText = ListItemText(line);
    return itemText != std::string_view::npos ? itemText : Indent(line);
}

std::string JoinedParagraphs(std::string_view text) {
    std::string joined;
    // What the line before was, and so whether this one may continue it.
    bool continuable = false;
    std::size_t itemText = std::string_view::npos;  // the list item's text column, if in one
    bool first = true;
    for (const std::string_view line : Lines(text)) {
        const std::size_t indent = Indent(line);
        const bool blank = IsBlank(line);
        bool joins = false;
        if (!blank && !first) {
            if (itemText != std::string_view::npos) {
                // Example: "- one" sets itemText to 2, so a following "  two" (indent 2) joins as
                // "- one two". Another "- " line at that indent starts a new item instead.
                joins = indent == itemText && ListItemText(line) == std::string_view::npos;
            } else {
                joins = continuable && indent == 0 && !IsHeading(line);
            }
        }
        if (joins) {
            joined += ' ';
            // A joined line loses its indent and trailing blanks and is added after one blank.
            joined.append(TrimmedEnd(line.substr(indent)));
        } else {
            if (!first) joined += '\n';
            joined.append(TrimmedEnd(line));
            // A line that starts anew either begins a list item or leaves any item it was in.
            itemText = ListItemText(line);
        }
        // A blank line ends the current list item.
        if (blank) itemText = std::string_view::npos;
        // Only an unindented line that is neither a heading nor part of an item may take the next
        // line. So the line after a heading, an example or a table starts anew.
        continuable = !blank && indent == 0 && !IsHeading(line) && itemText == std::string_view::npos;
        first = false;
    }
    return joined;
}
