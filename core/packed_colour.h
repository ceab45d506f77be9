#pragma once

#include "core/compositing.h"

#include <cstdint>

namespace tilvane::core {

// A colour as one integer: red + 256 * green + 65536 * blue, top byte 0.
// Signed, because an unreadable pixel is reported as -1 (all bits set).
using PackedColour = std::int32_t;

inline constexpr PackedColour kUnreadablePixel = -1;

constexpr PackedColour PackColour(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

// A pixel's colour packed, its alpha aside.
constexpr PackedColour PackedOfArgb(Argb pixel) {
    return PackColour(ChannelOf(pixel, 16), ChannelOf(pixel, 8), ChannelOf(pixel, 0));
}

// A packed colour as an opaque pixel.
constexpr Argb ArgbOfPacked(PackedColour colour) {
    return OpaqueArgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace tilvane::core
