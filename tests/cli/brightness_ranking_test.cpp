#include "cli/brightness_ranking.h"

#include <gtest/gtest.h>

namespace tilvane::cli {
namespace {

// The expected shades are worked by hand from the lumas (2126 R + 7152 G + 722 B) and the levels
// of the four greys: 0, 850,000, 1,700,000 and 2,550,000.
TEST(RankByBrightness, GivesShadesByLumaNearestTheLevels) {
    struct Case {
        const char* name;
        std::vector<core::Argb> colours; // in the order the picture shows them
        std::vector<RankedColour> ranked;
    };
    const Case cases[] = {
        // 443,232, 837,600, 1,536,488 and 1,684,936: four colours, four shades, darkest first.
        {"the green palette",
         {0x9BBC0F, 0x0F380F, 0x8BAC0F, 0x306230},
         {{0x0F380F, 0}, {0x306230, 1}, {0x8BAC0F, 2}, {0x9BBC0F, 3}}},
        {"black and white", {0xFFFFFF, 0x000000}, {{0x000000, 0}, {0xFFFFFF, 3}}},
        // 808080 is 1,280,000: 420,000 from AAAAAA, 430,000 from 555555.
        {"black, mid grey and white",
         {0x000000, 0x808080, 0xFFFFFF},
         {{0x000000, 0}, {0x808080, 2}, {0xFFFFFF, 3}}},
        {"mid grey alone", {0x808080}, {{0x808080, 2}}},
        // 0A3336 is 425,000, as far from 000000 as from 555555: the lower shade.
        {"halfway between two levels", {0x0A3336}, {{0x0A3336, 0}}},
        // 6414C8 and 313235 are both 500,040: told apart by RRGGBB, then 0 and 1 are nearest.
        {"equal luma", {0x6414C8, 0x313235}, {{0x313235, 0}, {0x6414C8, 1}}},
        // Alpha does not count: 123456 is 472,264, nearer 555555's level than 000000's.
        {"alpha left out", {0xFF123456}, {{0x123456, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<RankedColour> ranked = RankByBrightness(c.colours);
        ASSERT_EQ(ranked.size(), c.ranked.size()) << c.name;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            EXPECT_EQ(ranked[i].colour, c.ranked[i].colour) << c.name << ", colour " << i;
            EXPECT_EQ(ranked[i].shade, c.ranked[i].shade) << c.name << ", colour " << i;
        }
    }
}

// Each ranked colour reads as its shade, and a shade no colour takes as none of them.
TEST(ShadeColoursOf, ReadsEachRankedColourAsItsShade) {
    const std::vector<RankedColour> ranked = {{0x000000, 0}, {0x808080, 2}, {0xFFFFFF, 3}};
    const ShadeColours colours = ShadeColoursOf(ranked);
    for (const RankedColour& colour : ranked) {
        EXPECT_EQ(ShadeOf(colours, 0xFF000000u | colour.colour), colour.shade);
    }
    for (const RankedColour& colour : ranked) {
        EXPECT_NE(colours[1] & 0xFFFFFFu, colour.colour);
    }
}

} // namespace
} // namespace tilvane::cli
