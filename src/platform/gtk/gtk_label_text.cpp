/*
 * Pure string conversions from Windows control and message texts to what GTK displays: mnemonic
 * markers, line endings, non-UTF-8 bytes, over-long messages, and message lines split into
 * indented paragraphs with path spans. The functions share no state.
 */
#include "platform/gtk/gtk_label_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/common/utf8.h"

std::string GtkMnemonicText(const std::string& windowsText) {
    std::string text;
    for (std::size_t i = 0; i < windowsText.size(); ++i) {
        const char c = windowsText[i];
        if (c == '_') {
            text += "__";
        } else if (c != '&') {
            text += c;
        } else if (i + 1 < windowsText.size()) {
            // "&&" is one ampersand; "&x" underlines x.
            ++i;
            if (windowsText[i] == '&') {
                text += '&';
            } else {
                text += '_';
                // An underscore after '&' is underlined and still doubled, so "&_" becomes "___".
                text += windowsText[i] == '_' ? "__" : std::string(1, windowsText[i]);
            }
        }
    }
    return text;
}

bool TextHasMnemonic(const std::string& windowsText) {
    for (std::size_t i = 0; i + 1 < windowsText.size(); ++i) {
        if (windowsText[i] != '&') continue;
        if (windowsText[i + 1] != '&') return true;
        ++i;  // "&&" is an ampersand
    }
    return false;
}

std::string UnixLineBreaks(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            result += '\n';
        }
    }
    return result;
}

std::string ShownBytes(const std::string& bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(std::string_view(bytes).substr(at));
        if (length > 0) {
            text.append(bytes, at, length);
            at += length;
            continue;
        }
        // U+0080 to U+00FF in UTF-8.
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return text;
}

std::string FieldBytes(const std::string& filled, const std::string& shown) {
    return ShownBytes(filled) == shown ? filled : shown;
}

std::string ShortenedMessage(const std::string& utf8, std::size_t maxChars) {
    // The byte offset of every character's start.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    // Below three characters no ellipsis is inserted, and the text comes back whole.
    if (starts.size() <= maxChars || maxChars < 3) return utf8;
    const std::size_t kept = maxChars - 1;  // the ellipsis is one character
    // With maxChars 10: kept is 9, head is 6 and tail is 3, so the result is the first 6
    // characters, the ellipsis and the last 3.
    const std::size_t head = kept - kept / 3;
    const std::size_t tail = kept - head;
    constexpr char kEllipsis[] = "\xE2\x80\xA6";  // U+2026
    return utf8.substr(0, starts[head]) + kEllipsis + utf8.substr(starts[starts.size() - tail]);
}

std::vector<MessageParagraph> MessageParagraphs(const std::string& text) {
    std::vector<MessageParagraph> paragraphs;
    for (std::size_t start = 0;;) {
        // On the last line find returns npos and min clamps it to the end, so an empty text or a
        // trailing LF still yields a final empty paragraph.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        MessageParagraph paragraph;
        std::size_t at = start;
        while (at < end && text[at] == ' ') ++at;
        paragraph.indent = at - start;
        paragraph.text = text.substr(at, end - at);
        const std::string& line = paragraph.text;
        for (std::size_t word = 0; word < line.size();) {
            const std::size_t wordEnd = std::min(line.find(' ', word), line.size());
            // Offsets are into the text after the indent. Near the line's end, compare sees only
            // what remains, so a lone "~" is not a path.
            if (line[word] == '/' || line.compare(word, 2, "~/") == 0) paragraph.paths.push_back({word, wordEnd});
            word = line.find_first_not_of(' ', wordEnd);
            if (word == std::string::npos) break;
        }
        paragraphs.push_back(std::move(paragraph));
        if (end == text.size()) break;
        start = end + 1;
    }
    return paragraphs;
}
