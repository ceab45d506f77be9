#pragma once

#include "core/packed_colour.h"

namespace tilvane::core {

// The 2-bit value a pixel contributes to its tile row, or None for a colour that is no colour
// at all (an unreadable pixel): it adds nothing, exactly as level 0 does, and gets no preview.
enum class ShadeLevel : int { Level0, Level1, Level2, Level3, None };

// A pixel's level with the red drawn in its place while converting: the darker the red, the
// darker the shade. Level None has no preview.
struct Shade {
    ShadeLevel level = ShadeLevel::None;
    PackedColour preview = 0;

    friend bool operator==(const Shade&, const Shade&) = default;
};

// Upper bounds, inclusive, of levels 0, 1 and 2: the greys (70, 70, 70), (140, 140, 140) and
// (210, 210, 210). Level 3 runs up to white.
inline constexpr PackedColour kLevel0Ceiling = PackColour(70, 70, 70);
inline constexpr PackedColour kLevel1Ceiling = PackColour(140, 140, 140);
inline constexpr PackedColour kLevel2Ceiling = PackColour(210, 210, 210);
inline constexpr PackedColour kLevel3Ceiling = PackColour(255, 255, 255);

inline constexpr PackedColour kPreviewLevel0 = PackColour(64, 0, 0);
inline constexpr PackedColour kPreviewLevel1 = PackColour(128, 0, 0);
inline constexpr PackedColour kPreviewLevel2 = PackColour(192, 0, 0);
inline constexpr PackedColour kPreviewLevel3 = PackColour(255, 0, 0);

inline constexpr PackedColour kPreviewOfLevel[] = {kPreviewLevel0, kPreviewLevel1, kPreviewLevel2,
                                                   kPreviewLevel3};

// Greys that convert back to levels 0 to 3, evenly spaced from black to white: for drawing
// char data so that converting the drawing gives the same data.
inline constexpr PackedColour kGreyOfLevel[] = {PackColour(0, 0, 0), PackColour(85, 85, 85),
                                                PackColour(170, 170, 170),
                                                PackColour(255, 255, 255)};

// The whole packed value is compared as one signed integer, not channel by channel, so blue
// weighs most, then green, then red. Anything outside 0..0xFFFFFF, an unreadable pixel among
// them, has level None.
//
// The level is the number of ceilings the colour lies above: the same answer as testing the four
// ranges in turn, without a branch that a picture of mixed shades would keep mispredicting.
constexpr Shade ClassifyShade(PackedColour colour) {
    if (colour < 0 || colour > kLevel3Ceiling) {
        return {};
    }
    const int level =
        int{colour > kLevel0Ceiling} + int{colour > kLevel1Ceiling} + int{colour > kLevel2Ceiling};
    return {static_cast<ShadeLevel>(level), kPreviewOfLevel[level]};
}

static_assert(ClassifyShade(kGreyOfLevel[0]).level == ShadeLevel::Level0 &&
              ClassifyShade(kGreyOfLevel[1]).level == ShadeLevel::Level1 &&
              ClassifyShade(kGreyOfLevel[2]).level == ShadeLevel::Level2 &&
              ClassifyShade(kGreyOfLevel[3]).level == ShadeLevel::Level3);

} // namespace tilvane::core
