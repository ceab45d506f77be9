#include "picture/palette_indices.h"

#include <algorithm>
#include <string>

namespace tilvane::picture {

core::Outcome<> IndicesWithin(const std::uint8_t* indices, int count, std::size_t colours) {
    // The highest index first, in one pass without a branch a pixel; the one past the palette
    // found only where there is one.
    if (count <= 0 || *std::max_element(indices, indices + count) < colours) {
        return {};
    }
    for (int x = 0; x < count; ++x) {
        if (indices[x] >= colours) {
            return core::Refusal{colours == 0
                                     ? std::string("its pixels index a palette it lacks")
                                     : "a pixel's palette index " + std::to_string(indices[x]) +
                                           " lies past its palette of " + std::to_string(colours) +
                                           " colours"};
        }
    }
    return {};
}

} // namespace tilvane::picture
