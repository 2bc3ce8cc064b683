/*
 * The flush runs even after a short write; a failed write or flush returns false.
 */
#include "platform/posix/services/posix_print.h"

bool PrintAndFlush(std::FILE* stream, const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written;
}
