/*
 * Reads, checks and updates the record of recent starts as plain values. ParseRecentStarts turns
 * the text into rows, dropping malformed, repeated and ended ones. StartRefused judges one
 * document by its row. WithStart returns a new record with that document's row continued or begun
 * at the front. FormatRecentStarts writes the rows back in the form ParseRecentStarts reads.
 */
#include "platform/posix/rules/posix_recent_starts.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// A whole unsigned number in `base`, or nothing (an empty text, another character, overflow).
std::optional<std::uint64_t> ParseNumber(std::string_view text, unsigned base) {
    // Twenty characters are the most a 64-bit number takes in decimal, so longer text is refused
    // before any arithmetic. Uppercase hex digits are refused; to_chars writes only lowercase.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // The overflow is caught before it happens: value * base + digit fits only when value is
        // at most (UINT64_MAX - digit) / base.
        if (digit >= base || value > (UINT64_MAX - digit) / base) return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        // Each single blank ends a field. Two blanks in a row give an empty field, which
        // ParseNumber refuses; a trailing blank adds no field.
        const std::size_t blank = std::min(line.find(' '), line.size());
        fields.push_back(line.substr(0, blank));
        line.remove_prefix(std::min(blank + 1, line.size()));
    }
    return fields;
}

// Far above both rows' lengths: a count only grows to it, so a loop that runs for days cannot
// make it wrap.
constexpr unsigned kCountLimit = 1000;

bool RowRuns(const RecentStart& start, std::int64_t now) {
    // Example: at now 25000, a last start of 15001 still runs, while 15000 and 26000 do not.
    return start.lastStart <= now && now - start.lastStart < kStartRowGap;
}

}  // namespace

std::uint64_t DocumentId(std::string_view canonicalPath) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : canonicalPath) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<RecentStart> ParseRecentStarts(std::string_view text, std::int64_t now) {
    std::vector<RecentStart> starts;
    // Reading stops once kRememberedDocuments rows are kept; lines that are dropped do not count
    // toward it.
    while (!text.empty() && starts.size() < kRememberedDocuments) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::vector<std::string_view> fields = Fields(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        // A line without exactly four fields, an empty line included, is skipped.
        if (fields.size() != 4) continue;
        const auto document = ParseNumber(fields[0], 16);
        const auto lastStart = ParseNumber(fields[1], 10);
        const auto count = ParseNumber(fields[2], 10);
        const auto quickCount = ParseNumber(fields[3], 10);
        // A quick start is a start too: the quick row is never the longer one.
        if (!document || !lastStart || !count || !quickCount || *lastStart > INT64_MAX || *quickCount == 0 ||
            *quickCount > *count || *count > kCountLimit) {
            continue;
        }
        // The checks above make both casts exact: lastStart fits in int64, and both counts are at
        // most kCountLimit.
        const RecentStart start{*document, static_cast<std::int64_t>(*lastStart), static_cast<unsigned>(*count),
                                static_cast<unsigned>(*quickCount)};
        const bool known = std::any_of(starts.begin(), starts.end(),
                                       [&](const RecentStart& other) { return other.document == start.document; });
        // A later line for a document already kept is dropped, as is a row that is over at `now`.
        if (RowRuns(start, now) && !known) starts.push_back(start);
    }
    return starts;
}

std::string FormatRecentStarts(const std::vector<RecentStart>& starts) {
    // std::to_chars, not printf: launcher mode would load the whole of printf for these lines.
    std::string text;
    for (const RecentStart& start : starts) {
        char line[64];
        // The id is padded with leading zeros to sixteen hex digits, the most a 64-bit value has.
        // For example, 0xabc is written as 0000000000000abc.
        char* end = std::to_chars(line, line + 16, start.document, 16).ptr;
        const std::size_t digits = static_cast<std::size_t>(end - line);
        text.append(16 - digits, '0').append(line, digits) += ' ';
        end = std::to_chars(line, line + sizeof line, start.lastStart).ptr;
        text.append(line, end) += ' ';
        end = std::to_chars(line, line + sizeof line, start.startsInARow).ptr;
        text.append(line, end) += ' ';
        end = std::to_chars(line, line + sizeof line, start.quickStartsInARow).ptr;
        text.append(line, end) += '\n';
    }
    return text;
}

// Only the document's first row is looked at. A document with no row, or with a row that has
// ended, is not refused.
bool StartRefused(const std::vector<RecentStart>& starts, std::uint64_t document, std::int64_t now) {
    for (const RecentStart& start : starts) {
        if (start.document == document) {
            return RowRuns(start, now) &&
                   (start.startsInARow >= kStartsInARow || start.quickStartsInARow >= kQuickStartsInARow);
        }
    }
    return false;
}

std::vector<RecentStart> WithStart(std::vector<RecentStart> starts, std::uint64_t document, std::int64_t now) {
    // A row that is begun counts this start as the first of both rows.
    RecentStart row{document, now, 1, 1};
    const auto old = std::find_if(starts.begin(), starts.end(),
                                  [&](const RecentStart& start) { return start.document == document; });
    if (old != starts.end()) {
        if (RowRuns(*old, now)) {
            row.startsInARow = std::min(old->startsInARow + 1, kCountLimit);
            // Example: after a last start at 5000, a start at 5800 continues both rows. A start at
            // 7000 continues only the row and leaves the quick row at 1. With a row already
            // holding 9, it becomes 10, so StartRefused then refuses.
            if (now - old->lastStart < kQuickStartGap) {
                row.quickStartsInARow = std::min(old->quickStartsInARow + 1, kCountLimit);
            }
        }
        starts.erase(old);
    }
    // The row goes to the front, so the record stays most recent first and the resize drops the
    // oldest rows.
    starts.insert(starts.begin(), row);
    if (starts.size() > kRememberedDocuments) starts.resize(kRememberedDocuments);
    return starts;
}
