#include "cli/shade_colours.h"

#include "core/hex_digits.h"
#include "core/shade_classifier.h"

#include <algorithm>

namespace tilvane::cli {

namespace {

ShadeColours FromPacked(const core::PackedColour (&packed)[4]) {
    ShadeColours colours{};
    for (std::size_t shade = 0; shade < colours.size(); ++shade) {
        colours[shade] = core::ArgbOfPacked(packed[shade]);
    }
    return colours;
}

} // namespace

ShadeColours PreviewReds() {
    return FromPacked(core::kPreviewOfLevel);
}

ShadeColours Greys() {
    return FromPacked(core::kGreyOfLevel);
}

std::optional<core::Argb> ParseRrggbb(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    if (text.size() != 6) {
        return std::nullopt;
    }
    core::Argb colour = 0xFF000000u;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int digit = core::HexDigitValue(text[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        colour |= static_cast<core::Argb>(digit) << (4 * (5 - i));
    }
    return colour;
}

std::string HexColour(core::Argb colour) {
    std::string text;
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += core::kHexDigits[(colour >> shift) & 0xF];
    }
    return text;
}

std::string ParseShadeColours(std::string_view text, ShadeColours* colours) {
    if (text == "reds") {
        *colours = PreviewReds();
        return {};
    }
    if (text == "greys") {
        *colours = Greys();
        return {};
    }
    const std::string refusal = "--colours takes reds, greys, or four RRGGBB colours separated by "
                                "commas, shades 0 to 3, not '" +
                                std::string(text) + "'.";
    ShadeColours read{};
    std::size_t at = 0;
    for (std::size_t shade = 0; shade < read.size(); ++shade) {
        const std::size_t comma = text.find(',', at);
        const bool last = shade + 1 == read.size();
        if ((comma == std::string_view::npos) != last) {
            return refusal;
        }
        const std::optional<core::Argb> colour =
            ParseRrggbb(text.substr(at, last ? std::string_view::npos : comma - at));
        if (!colour) {
            return refusal;
        }
        read[shade] = *colour;
        at = comma + 1;
    }
    for (std::size_t shade = 0; shade < read.size(); ++shade) {
        if (std::count(read.begin(), read.end(), read[shade]) > 1) {
            return "--colours gives " + HexColour(read[shade]) +
                   " twice: each shade needs a colour of its own.";
        }
    }
    *colours = read;
    return {};
}

} // namespace tilvane::cli
