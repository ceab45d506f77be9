#include "core/tile_set.h"

#include <gtest/gtest.h>

namespace tilvane::core {
namespace {

// A tile whose rows are told apart and not symmetric either way: row r holds 0x0123 + r (its
// leftmost pixels in the low bits).
constexpr Tile kAsymmetric{0x0123, 0x0124, 0x0125, 0x0126, 0x0127, 0x0128, 0x0129, 0x012A};

TEST(Mirrors, WorkedByHand) {
    // 0x0123 is the fields, leftmost first, 3 0 2 0 1 0 0 0; mirrored: 0 0 0 1 0 2 0 3, which
    // packs, leftmost lowest, to 1 << 6 | 2 << 10 | 3 << 14 = 0xC840.
    EXPECT_EQ(MirroredHorizontally(kAsymmetric)[0], 0xC840);
    EXPECT_EQ(MirroredHorizontally(Tile{0x0003})[0], 0xC000);
    EXPECT_EQ(MirroredHorizontally(Tile{0xE4E4})[0], 0x1B1B);
    EXPECT_EQ(MirroredVertically(kAsymmetric),
              (Tile{0x012A, 0x0129, 0x0128, 0x0127, 0x0126, 0x0125, 0x0124, 0x0123}));
    EXPECT_EQ(MirroredHorizontally(MirroredHorizontally(kAsymmetric)), kAsymmetric);
}

TEST(Deduplicate, RepeatedTilesAreWrittenOnceInTheOrderFirstMet) {
    const Tile a{1};
    const Tile b{2};
    const UniqueTiles unique = Deduplicate({a, b, a, a, b, Tile{3}}, false);
    EXPECT_EQ(unique.chars, (std::vector<Tile>{a, b, Tile{3}}));
    const std::vector<Placement> expected{{0}, {1}, {0}, {0}, {1}, {2}};
    EXPECT_EQ(unique.placements, expected);
}

TEST(Deduplicate, MirroredTilesFindTheirCharOnlyWithFlips) {
    const Tile h = MirroredHorizontally(kAsymmetric);
    const Tile v = MirroredVertically(kAsymmetric);
    const Tile hv = MirroredVertically(h);
    const std::vector<Tile> screen{kAsymmetric, h, v, hv};

    const UniqueTiles flipped = Deduplicate(screen, true);
    EXPECT_EQ(flipped.chars, std::vector<Tile>{kAsymmetric});
    const std::vector<Placement> expected{
        {0, false, false}, {0, true, false}, {0, false, true}, {0, true, true}};
    EXPECT_EQ(flipped.placements, expected);

    EXPECT_EQ(Deduplicate(screen, false).chars.size(), 4u);
}

// A given set: its chars keep their numbers, repeats too; a tile takes the lowest-numbered char it
// matches in any orientation, even mirrored against an exact match further on; new tiles follow.
TEST(Deduplicate, OntoAGivenSetTheLowestNumberedMatchWins) {
    const Tile a = kAsymmetric;
    const Tile h = MirroredHorizontally(a);
    const Tile v = MirroredVertically(a);
    const Tile other{7};
    const std::vector<Tile> given{other, h, a, other};
    const UniqueTiles unique = Deduplicate(given, {a, h, other, v, Tile{9}, Tile{9}}, true);
    EXPECT_EQ(unique.chars, (std::vector<Tile>{other, h, a, other, Tile{9}}));
    // a: char 1 mirrored (h mirrored is a) before char 2 as it is; h: char 1 as it is;
    // v: char 1 both ways.
    const std::vector<Placement> expected{{1, true, false}, {1, false, false}, {0, false, false},
                                          {1, true, true},  {4, false, false}, {4, false, false}};
    EXPECT_EQ(unique.placements, expected);
    // Without flips only the same tile matches: a takes char 2.
    EXPECT_EQ(Deduplicate(given, {a}, false).placements.front(), (Placement{2, false, false}));
}

// A tile symmetric left to right equals its own horizontal mirror: a vertically mirrored copy
// matches both the vertical and the both-ways mirror, and vertical wins. A tile equal to a
// written one is never marked as mirrored.
TEST(Deduplicate, ATieTakesNoMirrorThenHorizontalThenVerticalThenBoth) {
    const Tile symmetric{0x0000, 0x8002, 0x4001, 0xC003, 0x0000, 0x8002, 0x4001, 0x1004};
    ASSERT_EQ(MirroredHorizontally(symmetric), symmetric);
    const Tile upsideDown = MirroredVertically(symmetric);
    const UniqueTiles unique = Deduplicate({symmetric, upsideDown, symmetric}, true);
    EXPECT_EQ(unique.chars, std::vector<Tile>{symmetric});
    const std::vector<Placement> expected{{0, false, false}, {0, false, true}, {0, false, false}};
    EXPECT_EQ(unique.placements, expected);

    const UniqueTiles uniform = Deduplicate({Tile{}, Tile{}}, true);
    EXPECT_EQ(uniform.placements[1], (Placement{0, false, false}));
}

} // namespace
} // namespace tilvane::core
