#include "platform/gtk/gtk_label_text.h"

#include <vector>

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character at `at`, as GLib accepts characters (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the byte there begins none.
std::size_t Utf8CharacterLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(at + i < text.size() ? text[at + i] : 0);
    };
    const unsigned char first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(byte(i))) return 0;
    }
    return length;
}

}  // namespace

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
        const std::size_t length = Utf8CharacterLength(bytes, at);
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
    if (starts.size() <= maxChars || maxChars < 3) return utf8;
    const std::size_t kept = maxChars - 1;  // the ellipsis is one character
    const std::size_t head = kept - kept / 3;
    const std::size_t tail = kept - head;
    constexpr char kEllipsis[] = "\xE2\x80\xA6";  // U+2026
    return utf8.substr(0, starts[head]) + kEllipsis + utf8.substr(starts[starts.size() - tail]);
}
