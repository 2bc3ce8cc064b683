#include "ui/icon_sizes.h"

#include <gtest/gtest.h>

#include "ui/resources.h"

namespace {

// A 2x2 and a 4x4 drawing, different enough to tell which one an image was made from.
const IconArt kArt{1, {{4, {"0123", "4567", "89AB", "CDEF"}}, {2, {"12", "3."}}}};

TEST(IconSizes, ScalesTheDrawingThatFillsMostByWholePixelsAndCentresIt) {
    struct Case {
        int size;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // 3: the 2x2 drawing as it is, in a margin of one pixel on the right and at the bottom.
        {3, {"12.", "3..", "..."}},
        // 6: the 2x2 drawing three times (fills 6) beats the 4x4 once (fills 4).
        {6, {"111222", "111222", "111222", "333...", "333...", "333..."}},
        // 8: both fill it; the 4x4, with more detail, wins.
        {8, {"00112233", "00112233", "44556677", "44556677", "8899AABB", "8899AABB", "CCDDEEFF", "CCDDEEFF"}},
        // 5: the 4x4 once, with its margin before and after split evenly (the odd pixel after).
        {5, {"0123.", "4567.", "89AB.", "CDEF.", "....."}},
        // 1: no drawing fits: transparent.
        {1, {"."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const IconImage image = IconImageAt(kArt, c.size);
        EXPECT_EQ(image.size, c.size);
        EXPECT_EQ(image.rows, c.rows);
    }
}

// The icon KORVLINK.EXE carries: both drawings as drawn, the other sizes from them, largest first.
TEST(IconSizes, TheProgramIconKeepsItsDrawingsAndAddsTheScreenSizes) {
    const IconArt& drawn = ProgramIcon();
    const IconArt& all = ProgramIconAtEverySize();
    EXPECT_EQ(all.id, drawn.id);
    std::vector<int> sizes;
    for (const IconImage& image : all.images) {
        sizes.push_back(image.size);
        ASSERT_EQ(image.rows.size(), static_cast<std::size_t>(image.size));
        for (const std::string& row : image.rows) ASSERT_EQ(row.size(), static_cast<std::size_t>(image.size));
    }
    EXPECT_EQ(sizes, (std::vector<int>{256, 64, 48, 40, 32, 24, 20, 16}));
    for (const IconImage& image : drawn.images) {
        for (const IconImage& kept : all.images) {
            if (kept.size == image.size) {
                EXPECT_EQ(kept.rows, image.rows) << image.size;
            }
        }
    }
}

}  // namespace
