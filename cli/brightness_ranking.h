#pragma once

#include "cli/shade_colours.h"
#include "core/compositing.h"

#include <array>
#include <vector>

namespace tilvane::cli {

// How --colours auto gives a picture's few colours their shades: by brightness, the luma
// 2126 R + 7152 G + 722 B in whole numbers (so no rounding decides), equal luma by RRGGBB.
// Four colours take shades 0 to 3, darkest first. Fewer take distinct shades in the same order,
// those whose levels (the lumas of the greys 000000, 555555, AAAAAA and FFFFFF) lie nearest: the
// least sum of |luma - level|, and among equal sums the lower shades.

// A colour's luma.
[[nodiscard]] constexpr int LumaOf(core::Argb colour) {
    return 2126 * static_cast<int>(core::ChannelOf(colour, 16)) +
           7152 * static_cast<int>(core::ChannelOf(colour, 8)) +
           722 * static_cast<int>(core::ChannelOf(colour, 0));
}

// One colour and the shade it takes.
struct RankedColour {
    core::Argb colour = 0;
    int shade = 0;
};

// The colours, one to four distinct ones, darkest first, each with its shade, from
// `lowestShade` up: a sprite's colours take shades 1 to 3, shade 0 being see-through.
[[nodiscard]] std::vector<RankedColour> RankByBrightness(std::vector<core::Argb> colours,
                                                         int lowestShade = 0);

// The same as the colour of each shade, as --colours gives them: a shade no colour takes is given
// a colour none of them is, which no pixel of the picture then shows.
[[nodiscard]] ShadeColours ShadeColoursOf(const std::vector<RankedColour>& ranked);

} // namespace tilvane::cli
