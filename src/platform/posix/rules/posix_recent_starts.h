#pragma once

// The record of recent starts, korvlink's second guard against starting itself in a loop. The
// first is the marker in the started program's environment; but a viewer that hands the
// document to an instance of itself that is already running (single-instance programs, sandbox
// portals) loses that environment, and the desktop starts a fresh korvlink on it again. So
// korvlink also counts, per document, the starts in a row:
//  - a start less than kStartRowGap after the one before continues the row; a longer pause
//    ends it, and the next start begins a new row;
//  - the start after kStartsInARow starts in a row is refused (with the handed-back message),
//    and every later try too, until kStartRowGap passes without a start.
// So a loop stops after four starts however slowly it turns (as long as each turn takes less
// than the gap), and a user who opens a document twice, or four times, is never refused.
//
// Pure functions on the record's text: one line per document, "<id> <last start> <starts in a
// row>", the id a hash of the document's canonical path in hexadecimal, the time in milliseconds
// of a clock that never goes back. Lines that do not read as that are dropped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int64_t kStartRowGap = 10000;  // milliseconds
inline constexpr unsigned kStartsInARow = 4;
// At most this many documents are remembered, the most recently started ones: the record stays
// small however many documents are opened.
inline constexpr std::size_t kRememberedDocuments = 64;

struct RecentStart {
    std::uint64_t document = 0;
    std::int64_t lastStart = 0;
    unsigned startsInARow = 0;

    bool operator==(const RecentStart& other) const {
        return document == other.document && lastStart == other.lastStart && startsInARow == other.startsInARow;
    }
};

// The id of a document in the record: a 64-bit hash (FNV-1a) of its canonical path.
std::uint64_t DocumentId(std::string_view canonicalPath);

// The rows of the record that still run at `now`: a row whose last start is kStartRowGap or
// more ago is over, and one in the future (the clock started again with the machine) too.
std::vector<RecentStart> ParseRecentStarts(std::string_view text, std::int64_t now);
std::string FormatRecentStarts(const std::vector<RecentStart>& starts);

// Whether starting `document` at `now` would loop: it was started kStartsInARow times in a row.
bool StartRefused(const std::vector<RecentStart>& starts, std::uint64_t document, std::int64_t now);

// The record after starting `document` at `now`: its row continued or begun, at the front;
// only the kRememberedDocuments most recent rows are kept.
std::vector<RecentStart> WithStart(std::vector<RecentStart> starts, std::uint64_t document, std::int64_t now);
