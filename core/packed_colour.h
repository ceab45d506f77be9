#pragma once

#include <cstdint>

namespace tilvane::core {

// A colour as one integer: red + 256 * green + 65536 * blue, top byte 0.
// Signed, because an unreadable pixel is reported as -1 (all bits set).
using PackedColour = std::int32_t;

inline constexpr PackedColour kUnreadablePixel = -1;

constexpr PackedColour PackColour(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

} // namespace tilvane::core
