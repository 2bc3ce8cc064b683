/*
 * Checks VolumeRoot against every row of the shared volume-root table, using Shift-JIS lead bytes
 * for rows marked double-byte and none otherwise.
 */
#include "platform/win32/win32_volume_root.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_system.h"
#include "../tables/volume_root_table.h"

namespace {

TEST(VolumeRoot, IsTheDriveOrTheShare) {
    for (const VolumeRootRow& row : kVolumeRootRows) {
        SCOPED_TRACE(row.fullPath);
        EXPECT_EQ(VolumeRoot(row.fullPath, row.doubleByte ? ShiftJisLeadBytes : NoLeadBytes), row.root);
    }
}

}  // namespace
