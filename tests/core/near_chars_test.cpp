#include "core/near_chars.h"

#include <gtest/gtest.h>
#include <random>

namespace tilvane::core {
namespace {

// The pixels apart, one pixel at a time: the slow reference.
int PixelsApartOneByOne(const Tile& a, const Tile& b) {
    int apart = 0;
    for (int y = 0; y < kTileEdge; ++y) {
        for (int x = 0; x < kTileEdge; ++x) {
            apart += LevelAt(a, x, y, false, false) != LevelAt(b, x, y, false, false) ? 1 : 0;
        }
    }
    return apart;
}

Tile RandomTile(std::mt19937& random, int changedPixels) {
    Tile tile{};
    for (int i = 0; i < changedPixels; ++i) {
        const auto x = random() % kTileEdge;
        const auto y = random() % kTileEdge;
        tile[y] = static_cast<std::uint16_t>(tile[y] ^ (random() % 4) << (2 * x));
    }
    return tile;
}

TEST(PixelsApart, CountsEachPixelWhoseShadeDiffers) {
    std::mt19937 random(7);
    for (int pair = 0; pair < 2000; ++pair) {
        const Tile a = RandomTile(random, pair % 80);
        const Tile b = RandomTile(random, pair % 23);
        ASSERT_EQ(PixelsApart(a, b), PixelsApartOneByOne(a, b)) << "pair " << pair;
    }
    EXPECT_EQ(
        PixelsApart(Tile{}, Tile{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}),
        64);
    // Shades 1 and 2 share no bit, 1 and 3 share one: either way one pixel.
    EXPECT_EQ(PixelsApart(Tile{0x0001}, Tile{0x0002}), 1);
    EXPECT_EQ(PixelsApart(Tile{0x0001}, Tile{0x0003}), 1);
}

// A sheet worked by hand, char numbers 0-6:
// A all shade 0; B A with pixel (0, 0) 1; C A with (0, 0) 3, (0, 1) 1 and (7, 7) 1, 3 pixels from
// A and 3 from B; D all shade 3; F D with (0, 0) 0; P row r 0x0123 + r, not symmetric either way
// (many pixels from every other char); Q P mirrored left to right, then (2, 5) changed.
constexpr Tile kA{};
constexpr Tile kB{0x0001};
constexpr Tile kC{0x0003, 0x0001, 0, 0, 0, 0, 0, 0x4000};
constexpr Tile kD{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr Tile kF{0xFFFC, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr Tile kP{0x0123, 0x0124, 0x0125, 0x0126, 0x0127, 0x0128, 0x0129, 0x012A};

std::vector<Tile> Sheet() {
    Tile q = MirroredHorizontally(kP);
    q[5] = static_cast<std::uint16_t>(q[5] ^ 1 << 4);
    return {kA, kB, kC, kD, kF, kP, q};
}

TEST(FindNearChars, EachLaterCharWithItsNearestNearestFirst) {
    const NearChars found = FindNearChars(Sheet(), 0, 3, false, UINT64_MAX);
    // B and F are 1 pixel from A and D; C is 3 from A and from B, and takes the lower number.
    EXPECT_EQ(found.found, (std::vector<NearChar>{{1, 0, 1}, {4, 3, 1}, {2, 0, 3}}));
    EXPECT_FALSE(found.stoppedAt);
}

TEST(FindNearChars, WithFlipsAMirroredTwinIsNearToo) {
    // Q is 1 pixel from P mirrored. C turned both ways has (0, 0) 1, (7, 6) 1 and (7, 7) 3:
    // 2 pixels from B.
    const NearChars found = FindNearChars(Sheet(), 0, 3, true, UINT64_MAX);
    EXPECT_EQ(found.found, (std::vector<NearChar>{{1, 0, 1}, {4, 3, 1}, {6, 5, 1}, {2, 1, 2}}));
}

TEST(FindNearChars, OnlyTheCharsFromTheFirstLaterAreReported) {
    // A and B given: B is not reported, though A is compared with.
    const NearChars found = FindNearChars(Sheet(), 2, 3, false, UINT64_MAX);
    EXPECT_EQ(found.found, (std::vector<NearChar>{{4, 3, 1}, {2, 0, 3}}));
}

TEST(FindNearChars, NearerThanAskedOnly) {
    EXPECT_EQ(FindNearChars(Sheet(), 0, 2, false, UINT64_MAX).found,
              (std::vector<NearChar>{{1, 0, 1}, {4, 3, 1}}));
    // Exact repeats are no near-twins, and 0 asks for none.
    const std::vector<Tile> repeated{kA, kA, kB};
    EXPECT_TRUE(FindNearChars(repeated, 0, 0, false, UINT64_MAX).found.empty());
    EXPECT_EQ(FindNearChars(repeated, 0, 1, false, UINT64_MAX).found,
              (std::vector<NearChar>{{2, 0, 1}}));
}

TEST(FindNearChars, StopsWhereItsBudgetIsSpent) {
    // Char n costs n comparisons: chars 1, 2 and 3 spend 1 + 2 + 3 = 6, char 4 would need 4 more.
    const NearChars found = FindNearChars(Sheet(), 0, 3, false, 6);
    EXPECT_EQ(found.found, (std::vector<NearChar>{{1, 0, 1}, {2, 0, 3}}));
    EXPECT_EQ(found.stoppedAt, 4u);
    // With flips each costs four times as much: 4 + 8 = 12 reach char 2, not char 3.
    EXPECT_EQ(FindNearChars(Sheet(), 0, 3, true, 12).stoppedAt, 3u);
}

} // namespace
} // namespace tilvane::core
