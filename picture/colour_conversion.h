#pragma once

#include "core/compositing.h"

#include <cstdint>

namespace tilvane::picture {

// The conversions between colour layouts that pictures arrive in, integer for integer as the
// readers the window's pictures were first read by make them, so every reader gives the same
// byte for the same stored colour.

constexpr core::Argb Rgba(int red, int green, int blue, int alpha) {
    return static_cast<core::Argb>(alpha & 0xFF) << 24 | static_cast<core::Argb>(red & 0xFF) << 16 |
           static_cast<core::Argb>(green & 0xFF) << 8 | static_cast<core::Argb>(blue & 0xFF);
}

constexpr core::Argb Rgb(int red, int green, int blue) {
    return Rgba(red, green, blue, core::kOpaque);
}

// A 16-bit sample to 8 bits, rounded: value / 257 to the nearest integer.
constexpr int EightBitsOf16(std::uint32_t value) {
    const std::uint32_t x = value + 128;
    return static_cast<int>((x - (x >> 8)) >> 8);
}

// The pixel with its colour multiplied by its alpha, rounded.
constexpr core::Argb Premultiplied(core::Argb pixel) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t redBlue = (pixel & 0xFF00FF) * alpha;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t green = ((pixel >> 8) & 0xFF) * alpha;
    green = (green + ((green >> 8) & 0xFF) + 0x80) & 0xFF00;
    return green | redBlue | alpha << 24;
}

// A premultiplied pixel with its colour divided by its alpha again, rounded; transparent black
// where alpha is 0.
constexpr core::Argb Unpremultiplied(core::Argb pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 255) {
        return pixel;
    }
    if (alpha == 0) {
        return 0;
    }
    const std::uint32_t inverse = 0x00FF00FFu / alpha;
    const auto channel = [&](int shift) {
        return static_cast<int>((((pixel >> shift) & 0xFF) * inverse + 0x8000) >> 16);
    };
    return Rgba(channel(16), channel(8), channel(0), static_cast<int>(alpha));
}

} // namespace tilvane::picture
