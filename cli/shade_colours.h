#pragma once

#include "core/compositing.h"
#include "core/outcome.h"

#include <array>
#include <bit>
#include <optional>
#include <string>
#include <string_view>

namespace tilvane::cli {

// The colour of each shade 0-3, opaque: what --colours reads pictures by and --reverse draws in.
using ShadeColours = std::array<core::Argb, 4>;

// The preview's four reds, which the window draws and --reverse draws by default.
[[nodiscard]] ShadeColours PreviewReds();
// The four greys that convert back to shades 0-3 by the shade rule.
[[nodiscard]] ShadeColours Greys();

// --colours' value: "reds", "greys", or four RRGGBB colours separated by commas; refused when it
// is none of these, or names a colour twice.
[[nodiscard]] core::Outcome<> ParseShadeColours(std::string_view text, ShadeColours* colours);

// The shade whose colour the pixel is, its alpha aside; none for any other colour.
[[nodiscard]] constexpr std::optional<int> ShadeOf(const ShadeColours& colours, core::Argb pixel) {
    // Every colour is compared and the matches gathered as bits, with no branch on which matched:
    // in drawn art the shades follow no pattern a processor could guess, and a wrong guess costs
    // more than the comparisons. A colour named twice reads as its lowest shade.
    unsigned matched = 0;
    for (std::size_t shade = 0; shade < colours.size(); ++shade) {
        matched |= static_cast<unsigned>(((colours[shade] ^ pixel) & 0xFFFFFFu) == 0) << shade;
    }
    return matched == 0 ? std::nullopt : std::optional<int>(std::countr_zero(matched));
}

} // namespace tilvane::cli
