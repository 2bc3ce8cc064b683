/*
 * Writes and reads freedesktop desktop entries for korvlink. DesktopExecProgram quotes and escapes
 * a path for an Exec line. ChooseDesktopProgram tries the strict IsPlain test on both paths before
 * falling back to what DesktopExecProgram can write. DesktopEntryText assembles the entry and
 * escapes TryExec on its own rules. PlainDesktopExecProgram parses an existing entry back.
 * IsValidText is the gate that the writing paths share.
 */
#include "platform/posix/desktop/posix_desktop_entry.h"

#include "platform/common/utf8.h"

namespace {

// Empty text passes. Only the first byte of each UTF-8 sequence is checked for controls, since
// continuation bytes are all 0x80 or above.
bool IsValidText(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        const unsigned char c = static_cast<unsigned char>(text[0]);
        if (c < 0x20 || c == 0x7F) return false;
        text.remove_prefix(length);
    }
    return true;
}

bool IsReserved(char c) {
    return std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos;
}

bool IsPlain(std::string_view path) {
    if (path.empty() || !IsValidText(path)) return false;
    for (const char c : path) {
        // Bytes from 0x80 up pass here because IsValidText has already vetted them as UTF-8.
        const bool plain = static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view("/._-+,@:=").find(c) != std::string_view::npos;
        if (!plain) return false;
    }
    return true;
}

bool FollowsTheRulesCanStart(std::string_view path) {
    return !path.empty() && path.find('%') == std::string_view::npos &&
           DesktopExecProgram(path).has_value();
}

}  // namespace

std::optional<std::string> DesktopExecProgram(std::string_view path) {
    if (!IsValidText(path)) return std::nullopt;
    bool quoted = false;
    // A single reserved character quotes the whole argument.
    for (const char c : path) quoted = quoted || IsReserved(c);

    std::string argument;
    if (quoted) argument += '"';
    for (const char c : path) {
        // Inside quotes, `/a b$` becomes `"/a b\$"`.
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        argument += c;
        // A `%` is doubled whether or not the path is quoted: `50%` becomes `50%%`.
        if (c == '%') argument += '%';
    }
    if (quoted) argument += '"';

    std::string value;
    for (const char c : argument) {
        // This second pass doubles every backslash, including those added above: `"/a b\$"`
        // becomes `"/a b\\$"`.
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

DesktopProgram ChooseDesktopProgram(std::string_view executable, std::string_view link) {
    if (IsPlain(executable)) return DesktopProgram::kExecutable;
    if (IsPlain(link)) return DesktopProgram::kLink;
    if (FollowsTheRulesCanStart(executable)) return DesktopProgram::kExecutable;
    if (FollowsTheRulesCanStart(link)) return DesktopProgram::kLink;
    return DesktopProgram::kNeither;
}

std::string DesktopEntryText(std::string_view program, std::string_view path) {
    std::string types;
    // Each type is followed by a `;`, including the last.
    for (const char* type : kClaimedContentTypes) types += std::string(type) + ";";
    // TryExec is a plain string: its backslashes are escaped, and a blank that begins it, which
    // the reader would skip (a path that DesktopExecProgram accepts holds no control character).
    std::string tryExec;
    for (const char c : path) {
        if (c == '\\') tryExec += '\\';
        // Only a blank at the very start becomes `\s`: ` x` is written `\sx`, while `a b` stays as
        // it is.
        if (c == ' ' && tryExec.empty()) {
            tryExec += "\\s";
        } else {
            tryExec += c;
        }
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=korvlink\n"
           "Comment=Opens Korvo documents in the emulator or the viewer\n"
           "Icon=korvlink\n"
           "NoDisplay=true\n"
           "MimeType=" + types + "\n"
           "TryExec=" + tryExec + "\n"
           "Exec=" + std::string(program) + " %f\n";
}

std::optional<std::string> PlainDesktopExecProgram(std::string_view entry) {
    bool inMainGroup = false;
    while (!entry.empty()) {
        const std::size_t end = entry.find('\n');
        std::string_view line = entry.substr(0, end);
        // On the last line without a newline, `end` is npos, so the line is the rest of the entry
        // and the whole entry is consumed.
        entry.remove_prefix(end == std::string_view::npos ? entry.size() : end + 1);
        // Strips a carriage return, so CRLF entries parse too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] == '[') {
            // Only an exact `[Desktop Entry]` header opens the main group; any other header closes
            // it.
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.rfind("Exec=", 0) == 0) {
            // Without a blank, the length wraps to a huge value and substr takes the rest of the
            // line; `Exec=korvlink %f` gives `korvlink`.
            const std::string_view program = line.substr(5, line.find(' ', 5) - 5);
            if (program.empty() || program.find_first_of("\"'`\\$%") != std::string_view::npos) return std::nullopt;
            return std::string(program);
        }
    }
    return std::nullopt;
}
