#include "cli/few_colours.h"

#include <algorithm>

namespace tilvane::cli {

void FewColours::AddRow(const core::Argb* row, int count) {
    for (int x = 0; x < count && !Many(); ++x) {
        const core::Argb colour = row[x] & 0xFFFFFFu;
        if (colour == last_) {
            continue;
        }
        last_ = colour;
        if (std::ranges::find(colours_, colour) == colours_.end()) {
            colours_.push_back(colour);
        }
    }
}

} // namespace tilvane::cli
