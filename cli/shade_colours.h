#pragma once

#include "core/compositing.h"
#include "core/outcome.h"

#include <array>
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
    // Every colour is compared, with no branch on which matched: in drawn art the shades follow
    // no pattern a processor could guess, and a wrong guess costs more than the comparisons.
    int shade = -1;
    for (int candidate = static_cast<int>(colours.size()) - 1; candidate >= 0; --candidate) {
        const bool same = ((colours[static_cast<std::size_t>(candidate)] ^ pixel) & 0xFFFFFFu) == 0;
        shade = same ? candidate : shade;
    }
    return shade < 0 ? std::nullopt : std::optional<int>(shade);
}

} // namespace tilvane::cli
