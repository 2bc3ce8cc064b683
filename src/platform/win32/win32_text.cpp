/*
 * Checks a byte string for well-formed UTF-8 one sequence at a time: the lead byte gives the
 * length and its payload bits, and each continuation byte adds six more.
 */
#include "platform/win32/win32_text.h"

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The smallest code point a sequence of this length may hold, so that none is overlong.
        char32_t code = 0, minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte (0x80 to 0xBF) or a lead byte from 0xF8 up lands here.
            return false;
        }
        // A sequence cut off by the end of the text fails before any read past it.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // For example, C0 80 decodes to 0, below 0x80, so this overlong NUL fails.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}
