#include "core/tile_order.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tilvane::core;

using Visits = std::vector<std::size_t>;

namespace {

// Every visit in turn.
Visits VisitingOrder(int columns, int rows, TileOrder order) {
    Visits visits;
    for (std::size_t n = 0; n < static_cast<std::size_t>(columns) * rows; ++n) {
        visits.push_back(VisitedTile(columns, rows, order, n));
    }
    return visits;
}

} // namespace

// Worked by hand on a rectangle of 4 x 2 tiles, numbered row by row:
//   0 1 2 3
//   4 5 6 7
TEST(VisitingOrder, RowsColumnsAndObjects) {
    EXPECT_EQ(VisitingOrder(4, 2, {}), (Visits{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(VisitingOrder(4, 2, {.columnMajor = true}), (Visits{0, 4, 1, 5, 2, 6, 3, 7}));
    // 16 x 16 sprites: 2 x 2 tiles each, the left one first.
    EXPECT_EQ(VisitingOrder(4, 2, {.objectWidth = 2, .objectHeight = 2}),
              (Visits{0, 1, 4, 5, 2, 3, 6, 7}));
    // 8 x 16 sprites: a column of two tiles each.
    EXPECT_EQ(VisitingOrder(4, 2, {.objectWidth = 1, .objectHeight = 2}),
              (Visits{0, 4, 1, 5, 2, 6, 3, 7}));
    // Objects of 2 x 1 visited column by column, and their tiles too.
    EXPECT_EQ(VisitingOrder(4, 2, {.objectWidth = 2, .objectHeight = 1, .columnMajor = true}),
              (Visits{0, 1, 4, 5, 2, 3, 6, 7}));
}

TEST(VisitingOrder, ObjectsOfSeveralRowsVisitedColumnByColumn) {
    // 2 x 4 tiles in objects of 1 x 2, objects column by column:
    //   0 1
    //   2 3
    //   4 5
    //   6 7
    EXPECT_EQ(VisitingOrder(2, 4, {.objectWidth = 1, .objectHeight = 2, .columnMajor = true}),
              (Visits{0, 2, 4, 6, 1, 3, 5, 7}));
}

TEST(TileOrder, AMapLineIsAnObjectAColumnOrARow) {
    EXPECT_EQ(TileOrder{}.LineLength(5, 3), 5);
    EXPECT_EQ(TileOrder{.columnMajor = true}.LineLength(5, 3), 3);
    EXPECT_EQ((TileOrder{.objectWidth = 2, .objectHeight = 2}.LineLength(6, 4)), 4);
}
