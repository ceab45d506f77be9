#include "picture/palette_indices.h"

#include <string>

namespace tilvane::picture {

core::Outcome<> IndicesWithin(const std::uint8_t* indices, int count, std::size_t colours) {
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
