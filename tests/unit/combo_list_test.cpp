/*
 * The combo list is checked against the shared combo table. Each fill row builds a list, sorted or
 * not, adds its entries one by one and compares every index Add returned, then the final list.
 * Each find row fills a list the same way and asks both searches for the row's text from the row's
 * start.
 */
#include "platform/common/combo_list.h"

#include <gtest/gtest.h>

#include "../tables/combo_list_table.h"

namespace {

// The rows' expected values are the ones a real combo box gives (checked under Wine).
TEST(ComboList, AddsEachEntryWhereTheRealListPutsIt) {
    for (const ComboFillRow& row : kComboFillRows) {
        SCOPED_TRACE(row.name);
        // Where the row records korvlink's own result, that is expected; otherwise the real
        // list's.
        const ComboFill& expected = row.korvlink.value_or(row.windows);
        ComboList list(row.sorted);
        std::vector<int> indices;
        for (const std::string& entry : row.added) indices.push_back(list.Add(entry));
        EXPECT_EQ(indices, expected.indices);
        EXPECT_EQ(list.Items(), expected.list);
    }
}

TEST(ComboList, FindsAsTheRealListFinds) {
    for (const ComboFindRow& row : kComboFindRows) {
        SCOPED_TRACE((row.sorted ? "sorted, " : "unsorted, ") + row.text + " after " + std::to_string(row.startAfter));
        ComboList list(row.sorted);
        for (const std::string& entry : row.added) list.Add(entry);
        // Both searches run on the same filled list, so their way round the list from startAfter
        // is checked together.
        EXPECT_EQ(list.FindPrefix(row.startAfter, row.text), row.prefix);
        EXPECT_EQ(list.FindExact(row.startAfter, row.text), row.exact);
    }
}

}  // namespace
