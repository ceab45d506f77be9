/*
 * Gathers the distinct colours of rows of pixels, ignoring the top (alpha) byte, until Many()
 * holds or the enough_ test settles the set. AddRow skips a whole row whose pixels are all known
 * through AllKnown, and otherwise adds each new colour in the order met.
 */
#include "cli/few_colours.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tilvane::cli {

bool FewColours::AllKnown(const core::Argb* row, int count) const {
    // The known colours, the first standing in for those not met yet, compared without a branch
    // a pixel, so the compiler compares several pixels at once.
    std::array<core::Argb, kMost> known{};
    // Unused slots repeat the first colour, so all four comparisons hold when fewer colours are
    // known. This needs colours_ to be non-empty, which AddRow checks before calling.
    known.fill(colours_.front());
    std::ranges::copy(colours_, known.begin());
    const core::Argb a = known[0];
    const core::Argb b = known[1];
    const core::Argb c = known[2];
    const core::Argb d = known[3];
    std::uint32_t unknown = 0;
    for (int x = 0; x < count; ++x) {
        const core::Argb colour = row[x] & 0xFFFFFFu;
        unknown |=
            static_cast<std::uint32_t>(colour != a) & static_cast<std::uint32_t>(colour != b) &
            static_cast<std::uint32_t>(colour != c) & static_cast<std::uint32_t>(colour != d);
    }
    return unknown == 0;
}

void FewColours::AddRow(const core::Argb* row, int count) {
    if (Many() || settled_ || (!colours_.empty() && AllKnown(row, count))) {
        return;
    }
    for (int x = 0; x < count; ++x) {
        const core::Argb colour = row[x] & 0xFFFFFFu;
        // Repeated pixels skip the search through colours_.
        if (colour == last_) {
            continue;
        }
        last_ = colour;
        if (std::ranges::find(colours_, colour) != colours_.end()) {
            continue;
        }
        colours_.push_back(colour);
        // With no enough_ test set, settled_ stays false.
        settled_ = enough_ && enough_(colours_);
        if (Many() || settled_) {
            return;
        }
    }
}

} // namespace tilvane::cli
