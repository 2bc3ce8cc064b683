// The record of recent starts: when a document is refused as a loop, and when it starts again.

#include "platform/posix/rules/posix_recent_starts.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kDocument = 0x1234;
constexpr std::uint64_t kOther = 0x5678;

// Tries a start of `document` at `now` on `record` (its text), as korvlink does: refused, or
// started and recorded.
bool TryStart(std::string& record, std::uint64_t document, std::int64_t now) {
    const std::vector<RecentStart> starts = ParseRecentStarts(record, now);
    if (StartRefused(starts, document, now)) return false;
    record = FormatRecentStarts(WithStart(starts, document, now));
    return true;
}

// A loop turns in a fraction of a second (a single-instance viewer was seen to start 339 times in
// six seconds); a person opening a document again, because the program is slow to appear, takes
// seconds. A viewer that takes two or three seconds to hand the document back is stopped too, by
// the longer row.
TEST(RecentStarts, QuickStartsAreRefusedFromTheFifthAndARowOfStartsFromTheEleventh) {
    const struct {
        const char* name;
        std::vector<std::int64_t> tries;  // milliseconds, in order
        std::vector<bool> started;
    } cases[] = {
        {"a user opening twice", {0, 400}, {true, true}},
        {"a person opening five times, five seconds apart", {0, 5000, 10000, 15000, 20000},
         {true, true, true, true, true}},
        {"a loop: four starts under a second apart, then every try refused", {0, 20, 40, 60, 80, 100, 9000},
         {true, true, true, true, false, false, false}},
        {"a loop turning in just under a second", {0, 999, 1998, 2997, 3996}, {true, true, true, true, false}},
        {"a second between two starts ends the quick row", {0, 100, 200, 1200, 1300, 1400, 1500, 1600},
         {true, true, true, true, true, true, true, false}},
        {"ten seconds after the last start it starts again", {0, 20, 40, 60, 80, 10060, 10080},
         {true, true, true, true, false, true, true}},
        {"a viewer handing the document back after two or three seconds stops after ten starts",
         {0, 2500, 5000, 7900, 10400, 12900, 15800, 18300, 20800, 23700, 26200, 28700, 33000},
         {true, true, true, true, true, true, true, true, true, true, false, false, false}},
        {"a pause of ten seconds begins a new row",
         {0, 3000, 6000, 9000, 12000, 15000, 18000, 21000, 24000, 34000, 37000, 40000, 43000, 46000, 49000},
         {true, true, true, true, true, true, true, true, true, true, true, true, true, true, true}},
        {"a time before the record's (the machine started again) begins a new row",
         {50000, 50010, 50020, 50030, 10, 20}, {true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string record = FormatRecentStarts(WithStart({}, kOther, 0));
        std::vector<bool> started;
        for (const std::int64_t now : c.tries) started.push_back(TryStart(record, kDocument, now));
        EXPECT_EQ(started, c.started);
    }
}

TEST(RecentStarts, TheRecordStaysSmallAndReadsOnlyWhatItWrote) {
    std::vector<RecentStart> starts;
    for (std::uint64_t document = 0; document < kRememberedDocuments + 10; ++document) {
        starts = WithStart(starts, document, 1000 + static_cast<std::int64_t>(document));
    }
    const std::string text = FormatRecentStarts(starts);
    const std::vector<RecentStart> read = ParseRecentStarts(text, 2000);
    ASSERT_EQ(read.size(), kRememberedDocuments);
    EXPECT_EQ(read.front().document, kRememberedDocuments + 9) << "the most recent first";
    EXPECT_EQ(read, starts);

    // What is not a row of the record (torn, foreign, out of range) is dropped.
    const std::string foreign =
        "0000000000001234 1000 2 1\n"
        "00000000000012 1000 1\n"
        "zz 1000 1 1\n"
        "0000000000005678 -5 1 1\n"
        "0000000000005678 1000 0 0\n"
        "0000000000005678 1000 1 2\n"
        "0000000000005678 1000 3\n"
        "0000000000005678 99999999999999999999999 1 1\n"
        "0000000000001234 1500 3 3\n"
        "00000000000009ab 1500 1 1";
    EXPECT_EQ(ParseRecentStarts(foreign, 2000),
              (std::vector<RecentStart>{{0x1234, 1000, 2, 1}, {0x9ab, 1500, 1, 1}}));
}

}  // namespace
