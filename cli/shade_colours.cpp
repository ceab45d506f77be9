/*
 * Turns --colours' value into the four shade colours. The two named sets come from the core's
 * packed level colours. Any other value must be four RRGGBB parts, each parsed and then checked
 * against the others, so that no colour stands for two shades.
 */
#include "cli/shade_colours.h"

#include "cli/option_values.h"
#include "core/shade_classifier.h"

#include <algorithm>

namespace tilvane::cli {

namespace {

// Each packed entry, by index 0 to 3, becomes that shade's ARGB colour.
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

core::Outcome<> ParseShadeColours(std::string_view text, ShadeColours* colours) {
    if (text == "reds") {
        *colours = PreviewReds();
        return {};
    }
    if (text == "greys") {
        *colours = Greys();
        return {};
    }
    // The refusal is built before parsing, so a wrong count of parts and an unreadable part give
    // the same message.
    const std::string refusal = "--colours takes reds, greys, or four RRGGBB colours separated by "
                                "commas, shades 0 to 3, not '" +
                                std::string(text) + "'.";
    const std::vector<std::string_view> parts = SplitAtCommas(text);
    ShadeColours read{};
    if (parts.size() != read.size()) {
        return core::Refusal{refusal};
    }
    for (std::size_t shade = 0; shade < read.size(); ++shade) {
        const std::optional<core::Argb> colour = ParseRrggbb(parts[shade]);
        if (!colour) {
            return core::Refusal{refusal};
        }
        read[shade] = *colour;
    }
    // A repeated colour is refused because ShadeOf reads it as its lowest shade only, leaving the
    // other shade unreachable; *colours stays untouched on every refusal.
    for (std::size_t shade = 0; shade < read.size(); ++shade) {
        if (std::count(read.begin(), read.end(), read[shade]) > 1) {
            return core::Refusal{"--colours gives " + HexColour(read[shade]) +
                                 " twice: each shade needs a colour of its own."};
        }
    }
    *colours = read;
    return {};
}

} // namespace tilvane::cli
