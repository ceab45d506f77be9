#include "cli/colour_tally.h"

#include <gtest/gtest.h>

namespace tilvane::cli {
namespace {

// Past 65,536 colours every colour is counted in a table of 2^24 counts; a colour met more than
// 2^32 times (17 pictures of 16384 x 16384 pixels hold that many) keeps its whole count there.
TEST(ColourTally, CountsPast32BitsAmongMillionsOfColours) {
    ColourTally tally;
    constexpr core::Argb kOpaque = 0xFF000000u;
    constexpr std::uint32_t kOthers = 70000; // past the small table's 65,536
    for (std::uint32_t colour = 1; colour <= kOthers; ++colour) {
        tally.Add(kOpaque | (colour * 97)); // spread over the 24 bits, none 0x123456
    }
    constexpr std::uint64_t kMany = (std::uint64_t{1} << 32) + 7;
    for (std::uint64_t pixel = 0; pixel < kMany; ++pixel) {
        tally.Add(kOpaque | 0x123456u);
    }
    const ColourTally::Summary summary = tally.MostCommon(1);
    ASSERT_EQ(summary.mostCommon.size(), 1u);
    EXPECT_EQ(summary.mostCommon[0].colour, 0x123456u);
    EXPECT_EQ(summary.mostCommon[0].pixels, kMany);
    EXPECT_EQ(summary.otherColours, kOthers);
    EXPECT_EQ(summary.otherPixels, kOthers);
}

} // namespace
} // namespace tilvane::cli
