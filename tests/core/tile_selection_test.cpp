/*
 * Checks TileSelection on a grid of 32 x 16 tiles. Moving or resizing a selection shrinks it just
 * enough to keep its far edge on the grid, and moving it back does not regrow it. Its marquee in
 * pixels is one larger than its tiles, and its tile count handles empty, inverted and very large
 * rectangles.
 */
#include "case_name.h"
#include "core/tile_selection.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace tilvane::core {

// Names the selection in failure messages.
std::ostream& operator<<(std::ostream& out, const TileSelection& s);
// Defined in tilvane::core so that argument-dependent lookup finds it for EXPECT_EQ failure output
// and for `<< c.selection`. It prints x, y, width and height in that order.
std::ostream& operator<<(std::ostream& out, const TileSelection& s) {
    return out << '(' << s.SelX << ", " << s.SelY << ", " << s.SelWidth << ", " << s.SelHeight
               << ')';
}

namespace {

using Setter = void (TileSelection::*)(int);

// One call on a selection: the starting rectangle {x, y, width, height}, the setter given by
// member pointer with its argument, and the rectangle expected afterwards.
struct KeepInsideCase {
    const char* name;
    TileSelection before;
    Setter set;
    int value;
    TileSelection after;
};

// Names the case in test names and failure messages instead of dumping its bytes.
void PrintTo(const KeepInsideCase& c, std::ostream* out) {
    *out << c.name;
}

class KeepInside : public testing::TestWithParam<KeepInsideCase> {};

TEST_P(KeepInside, ShrinksOnlyToTheGridEdge) {
    const KeepInsideCase& c = GetParam();
    TileSelection selection = c.before;
    // std::invoke calls the member pointer on the local copy, so every case starts from its own
    // before.
    std::invoke(c.set, selection, c.value);
    EXPECT_EQ(selection, c.after) << c.name;
}

// Each expected size is the grid edge less the start. Width 32 at x 5 becomes 32 - 5 = 27, and
// height 16 at y 10 becomes 16 - 10 = 6. At the extremes the same subtraction is listed as it
// comes out: x 32767 gives width 32 - 32767 = -32735, and y 32767 gives height 16 - 32767 =
// -32751.
INSTANTIATE_TEST_SUITE_P(
    Operations, KeepInside,
    testing::Values(
        KeepInsideCase{
            "x to 31 on the whole grid", {0, 0, 32, 16}, &TileSelection::SetX, 31, {31, 0, 1, 16}},
        KeepInsideCase{
            "x to 1 on the whole grid", {0, 0, 32, 16}, &TileSelection::SetX, 1, {1, 0, 31, 16}},
        KeepInsideCase{
            "width 32 at x 5", {5, 0, 10, 16}, &TileSelection::SetWidth, 32, {5, 0, 27, 16}},
        KeepInsideCase{
            "width 13 at x 20", {20, 0, 12, 16}, &TileSelection::SetWidth, 13, {20, 0, 12, 16}},
        KeepInsideCase{
            "x back to 0 never regrows", {31, 0, 1, 16}, &TileSelection::SetX, 0, {0, 0, 1, 16}},
        KeepInsideCase{
            "height 16 at y 10", {0, 10, 32, 3}, &TileSelection::SetHeight, 16, {0, 10, 32, 6}},
        KeepInsideCase{
            "y to 15 on the whole grid", {0, 0, 32, 16}, &TileSelection::SetY, 15, {0, 15, 32, 1}},
        KeepInsideCase{
            "y back to 0 never regrows", {0, 15, 32, 1}, &TileSelection::SetY, 0, {0, 0, 32, 1}},
        KeepInsideCase{"right edge exactly on the grid",
                       {16, 0, 16, 16},
                       &TileSelection::SetX,
                       16,
                       {16, 0, 16, 16}},
        KeepInsideCase{"most negative x",
                       {0, 0, 32767, 16},
                       &TileSelection::SetX,
                       -32768,
                       {-32768, 0, 32767, 16}},
        KeepInsideCase{"largest x and width",
                       {0, 0, 32767, 16},
                       &TileSelection::SetX,
                       32767,
                       {32767, 0, -32735, 16}},
        KeepInsideCase{"largest height at largest y",
                       {0, 32767, 1, 1},
                       &TileSelection::SetHeight,
                       32767,
                       {0, 32767, 1, -32751}}),
    testing_support::CaseName<KeepInsideCase>);

// A marquee is eight pixels a tile plus one. {1, 0, 31, 16} starts at 1 x 8 = 8 and is 31 x 8 + 1
// = 249 wide. An empty selection still gives a 1 x 1 marquee.
TEST(TileSelectionMarquee, IsOnePixelLargerThanItsTiles) {
    const struct {
        TileSelection selection;
        MarqueeRect marquee;
    } cases[] = {
        {{0, 0, 32, 16}, {0, 0, 257, 129}}, {{1, 0, 31, 16}, {8, 0, 249, 129}},
        {{0, 10, 32, 6}, {0, 80, 257, 49}}, {{31, 15, 1, 1}, {248, 120, 9, 9}},
        {{0, 0, 0, 0}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.selection.Marquee(), c.marquee) << c.selection;
    }
}

// Any width or height of zero or less counts nothing. The long long count holds 100000 x 100000 =
// 10000000000, which is beyond a 32-bit int. {-2, -1, 4, 3} counts 4 x 3 = 12, with its negative
// corner left unclipped.
TEST(TileSelectionTileCount, CountsNothingForAnEmptyOrInvertedRectangle) {
    const struct {
        TileSelection selection;
        long long tiles;
    } cases[] = {
        {{0, 0, 32, 16}, 512},
        {{5, 3, 2, 4}, 8},
        {{0, 0, 0, 16}, 0},
        {{4, 4, -3, -3}, 0},
        {{4, 4, -3, 2}, 0},
        {{-2, -1, 4, 3}, 12},
        {{0, 0, 100000, 100000}, 10000000000LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.selection.TileCount(), c.tiles) << c.selection;
    }
}

} // namespace
} // namespace tilvane::core
