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

TEST(RecentStarts, TheFifthStartInARowIsRefusedUntilTenSecondsPassWithoutAStart) {
    const struct {
        const char* name;
        std::vector<std::int64_t> tries;  // milliseconds, in order
        std::vector<bool> started;
    } cases[] = {
        {"a user opening twice", {0, 400}, {true, true}},
        {"a loop: four starts, then every try refused", {0, 20, 40, 60, 80, 100, 9000}, {true, true, true, true, false, false, false}},
        {"ten seconds after the last start it starts again", {0, 20, 40, 60, 80, 10060, 10080}, {true, true, true, true, false, true, true}},
        {"a slow loop stops too: each start within ten seconds of the one before",
         {0, 9000, 18000, 27000, 36000, 36900}, {true, true, true, true, false, false}},
        {"a pause of ten seconds begins a new row", {0, 100, 200, 10200, 10300, 10400, 10500}, {true, true, true, true, true, true, true}},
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
        "0000000000001234 1000 2\n"
        "00000000000012 1000\n"
        "zz 1000 1\n"
        "0000000000005678 -5 1\n"
        "0000000000005678 1000 0\n"
        "0000000000005678 99999999999999999999999 1\n"
        "0000000000001234 1500 3\n"
        "00000000000009ab 1500 1";
    EXPECT_EQ(ParseRecentStarts(foreign, 2000),
              (std::vector<RecentStart>{{0x1234, 1000, 2}, {0x9ab, 1500, 1}}));
}

}  // namespace
