/*
 * Tests ColourChannel, which picks one channel from a packed colour by key. A key may be a letter,
 * a name or an index, matched regardless of case but otherwise exactly. Any other key gives 0.
 */
#include "core/colour_channel.h"

#include <gtest/gtest.h>

namespace tilvane::core {
namespace {

TEST(ColourChannel, NamesChannelsCaseInsensitivelyAndExactly) {
    // Red 86, green 52 and blue 18 are all different, so a wrong channel shows.
    constexpr PackedColour kBrown = PackColour(86, 52, 18);
    constexpr PackedColour kGreen = PackColour(0, 255, 0);
    const struct {
        PackedColour colour;
        const char* key;
        std::int32_t channel;
    } cases[] = {
        {kBrown, "r", 86},   {kBrown, "Red", 86}, {kBrown, "0", 86}, {kBrown, "Green", 52},
        {kBrown, "g", 52},   {kBrown, "1", 52},   {kBrown, "2", 18}, {kBrown, "bLuE", 18},
        {kBrown, "B", 18},   {kGreen, "g", 255},  {kGreen, "B", 0},  {kGreen, "R", 0},
        {kBrown, "", 0},     {kBrown, "x", 0},    {kBrown, " R", 0}, {kBrown, "R ", 0},
        {kBrown, "REDS", 0}, {kBrown, "3", 0},    {kBrown, "gr", 0}, {kBrown, "\xC3\xA9", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourChannel(c.colour, c.key), c.channel)
            << "colour " << c.colour << " key '" << c.key << "'";
    }
}

TEST(ColourChannel, GreenKeepsATopByteThatIsNotZero) {
    // Red and blue are single bytes, but the expected green is what is left after taking away red
    // and blue times 65536, divided by 256. For 0x01FFFFFF that is (0x01FFFFFF − 0xFF − 0xFF0000)
    // / 256 = 0x100FF; for −1 it is −65281.
    const struct {
        PackedColour colour;
        std::int32_t red;
        std::int32_t green;
        std::int32_t blue;
    } cases[] = {
        {-1, 255, -65281, 255},
        {0x01FFFFFF, 255, 0x100FF, 255},
        {INT32_MIN, 0, -8388608, 0},
        {INT32_MAX, 255, 0x7F00FF, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColourChannel(c.colour, "R"), c.red) << c.colour;
        EXPECT_EQ(ColourChannel(c.colour, "G"), c.green) << c.colour;
        EXPECT_EQ(ColourChannel(c.colour, "B"), c.blue) << c.colour;
    }
}

} // namespace
} // namespace tilvane::core
