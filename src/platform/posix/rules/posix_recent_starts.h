#pragma once

// The record of recent starts, korvlink's second guard against starting itself in a loop. The
// first is the marker in the started program's environment; but a viewer that hands the
// document to an instance of itself that is already running (single-instance programs, sandbox
// portals) loses that environment, and the desktop starts a fresh korvlink on it again. So
// korvlink also counts, per document, the starts in a row. A loop and a person differ in pace:
// a loop turns in a fraction of a second (a single-instance viewer was seen to start 339 times in
// six seconds), a person opening a document again because its program is slow to appear takes
// seconds. So there are two rows:
//  - the quick row: a start less than kQuickStartGap after the one before continues it; the start
//    after kQuickStartsInARow such starts is refused;
//  - the row: a start less than kStartRowGap after the one before continues it; the start after
//    kStartsInARow starts is refused. It stops a viewer that takes two or three seconds to hand
//    the document back, which the quick row never sees.
// A refused document is refused (with the handed-back message) at every try until kStartRowGap
// passes without a start. So a fast loop stops after four starts, a slow one after ten, and a
// person who opens a document again and again, seconds apart, is refused only at the eleventh
// time within a row of pauses shorter than ten seconds.
//
// Pure functions on the record's text: one line per document, "<id> <last start> <starts in the
// row> <starts in the quick row>", the id a hash of the document's canonical path in
// hexadecimal, the time in milliseconds of a clock that never goes back. Lines that do not read
// as that are dropped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int64_t kQuickStartGap = 1000;  // milliseconds
inline constexpr unsigned kQuickStartsInARow = 4;
inline constexpr std::int64_t kStartRowGap = 10000;  // milliseconds
// Ten: twice the five opens seen from a person waiting for a slow emulator, so an impatient one
// still gets through; and a viewer that hands the document back every two or three seconds is
// stopped within half a minute. A larger number lets a loop run longer, and no person was
// seen to need it.
inline constexpr unsigned kStartsInARow = 10;
// At most this many documents are remembered, the most recently started ones: the record stays
// small however many documents are opened.
inline constexpr std::size_t kRememberedDocuments = 64;

struct RecentStart {
    std::uint64_t document = 0;
    std::int64_t lastStart = 0;
    unsigned startsInARow = 0;
    unsigned quickStartsInARow = 0;

    bool operator==(const RecentStart& other) const {
        return document == other.document && lastStart == other.lastStart && startsInARow == other.startsInARow &&
               quickStartsInARow == other.quickStartsInARow;
    }
};

// The id of a document in the record: a 64-bit hash (FNV-1a) of its canonical path.
std::uint64_t DocumentId(std::string_view canonicalPath);

// The rows of the record that still run at `now`: a row whose last start is kStartRowGap or
// more ago is over, and one in the future (the clock started again with the machine) too.
std::vector<RecentStart> ParseRecentStarts(std::string_view text, std::int64_t now);
std::string FormatRecentStarts(const std::vector<RecentStart>& starts);

// Whether starting `document` at `now` would loop: its row, still running, holds kStartsInARow
// starts, or kQuickStartsInARow quick ones.
bool StartRefused(const std::vector<RecentStart>& starts, std::uint64_t document, std::int64_t now);

// The record after starting `document` at `now`: its rows continued or begun, at the front;
// only the kRememberedDocuments most recent rows are kept.
std::vector<RecentStart> WithStart(std::vector<RecentStart> starts, std::uint64_t document, std::int64_t now);
