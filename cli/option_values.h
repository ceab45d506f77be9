#pragma once

#include "core/compositing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// How option values are written, read the same way by every option that takes one.

// A whole number written in decimal, with white space around it and a sign allowed; none for
// anything else or past an int.
[[nodiscard]] std::optional<int> WholeNumber(std::string_view text);

// The parts of a list written with commas between them, empty parts kept.
[[nodiscard]] std::vector<std::string_view> SplitAtCommas(std::string_view text);

// A size written WxH, two whole numbers about an 'x', as --area and --object take it; each
// none where the text holds no such number.
struct WrittenSize {
    std::optional<int> width;
    std::optional<int> height;
};
[[nodiscard]] WrittenSize ReadWxH(std::string_view text);

// A colour written RRGGBB, six hex digits in either case, a '#' before them or not; opaque.
// None for any other text.
[[nodiscard]] std::optional<core::Argb> ParseRrggbb(std::string_view text);

// A colour as the options and the messages write it, RRGGBB.
[[nodiscard]] std::string HexColour(core::Argb colour);

} // namespace tilvane::cli
