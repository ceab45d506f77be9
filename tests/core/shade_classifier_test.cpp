/*
 * Checks ClassifyShade against a table of packed colours, one parameterised run per ShadeCase,
 * each named by its name field through CaseName. The cases sit on either side of each level
 * boundary for greys, single channels and mixes, and include packed values outside 24 bits.
 */
#include "case_name.h"
#include "core/shade_classifier.h"

#include <gtest/gtest.h>

namespace tilvane::core {
namespace {

// One row of the table: a packed colour and the shade expected for it, level and display colour
// together.
struct ShadeCase {
    const char* name;
    PackedColour colour;
    Shade shade;
};

// Names the case in test names and failure messages instead of dumping its bytes.
void PrintTo(const ShadeCase& c, std::ostream* out) {
    *out << c.name;
}

// Each expected shade pairs a level with the packed colour it draws in, and kNone carries 0.
// EXPECT_EQ compares the whole Shade, so a right level with a wrong colour still fails.
constexpr Shade kNone{ShadeLevel::None, 0};
constexpr Shade kLevel0{ShadeLevel::Level0, PackColour(64, 0, 0)};
constexpr Shade kLevel1{ShadeLevel::Level1, PackColour(128, 0, 0)};
constexpr Shade kLevel2{ShadeLevel::Level2, PackColour(192, 0, 0)};
constexpr Shade kLevel3{ShadeLevel::Level3, PackColour(255, 0, 0)};

class ClassifyShadeTable : public testing::TestWithParam<ShadeCase> {};

TEST_P(ClassifyShadeTable, ComparesTheWholePackedValue) {
    const ShadeCase& c = GetParam();
    EXPECT_EQ(ClassifyShade(c.colour), c.shade) << c.name;
}

// Greys step up a level past 70, 140 and 210: grey 70 is Level0 and grey 71 is Level1. Lifting one
// channel over a boundary is enough, as "grey 70, red 71" shows. The last four values each have
// bits set above the low 24 and give kNone.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ClassifyShadeTable,
    testing::Values(ShadeCase{"black", PackColour(0, 0, 0), kLevel0},
                    ShadeCase{"grey 70", PackColour(70, 70, 70), kLevel0},
                    ShadeCase{"grey 70, red 71", PackColour(71, 70, 70), kLevel1},
                    ShadeCase{"grey 71", PackColour(71, 71, 71), kLevel1},
                    ShadeCase{"grey 140", PackColour(140, 140, 140), kLevel1},
                    ShadeCase{"grey 141", PackColour(141, 141, 141), kLevel2},
                    ShadeCase{"grey 140, red 141", PackColour(141, 140, 140), kLevel2},
                    ShadeCase{"grey 210", PackColour(210, 210, 210), kLevel2},
                    ShadeCase{"grey 210, red 211", PackColour(211, 210, 210), kLevel3},
                    ShadeCase{"grey 211", PackColour(211, 211, 211), kLevel3},
                    ShadeCase{"white", PackColour(255, 255, 255), kLevel3},
                    ShadeCase{"pure blue", PackColour(0, 0, 255), kLevel3},
                    ShadeCase{"pure green", PackColour(0, 255, 0), kLevel0},
                    ShadeCase{"pure red", PackColour(255, 0, 0), kLevel0},
                    ShadeCase{"yellow", PackColour(255, 255, 0), kLevel0},
                    ShadeCase{"blue 71", PackColour(0, 0, 71), kLevel1},
                    ShadeCase{"yellow, blue 69", PackColour(255, 255, 69), kLevel0},
                    ShadeCase{"yellow, blue 70", PackColour(255, 255, 70), kLevel1},
                    ShadeCase{"teal", PackColour(0, 128, 128), kLevel1},
                    ShadeCase{"unreadable", -1, kNone},
                    ShadeCase{"most negative", INT32_MIN, kNone},
                    ShadeCase{"top byte set", 0x01000000, kNone},
                    ShadeCase{"largest", INT32_MAX, kNone}),
    testing_support::CaseName<ShadeCase>);

} // namespace
} // namespace tilvane::core
