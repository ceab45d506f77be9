#pragma once

#include "core/tile_selection.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tilvane::core {

// A pixel as one 32-bit value 0xAARRGGBB, alpha not premultiplied: the layout in which pictures
// are decoded for the picture area. The area's own pixels are opaque, alpha 0xFF.
using Argb = std::uint32_t;

inline constexpr int kOpaque = 255;

constexpr int AlphaOf(Argb pixel) {
    return static_cast<int>(pixel >> 24);
}

constexpr int ChannelOf(Argb pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xFF);
}

constexpr Argb OpaqueArgb(int red, int green, int blue) {
    return 0xFF000000u | static_cast<Argb>(red) << 16 | static_cast<Argb>(green) << 8 |
           static_cast<Argb>(blue);
}

// n / 255 rounded to the nearest integer, for n from 0 to 255 * 255: the division done with
// shifts, exact over that whole range (the tests check every value), so a row of pixels
// composites without a division or a branch.
constexpr int DivideBy255Rounded(int n) {
    const int t = n + 128;
    return (t + (t >> 8)) >> 8;
}

// One channel of a translucent pixel laid over an opaque one: (source * alpha + background *
// (255 - alpha)) / 255 rounded to the nearest integer, in integers alone so every machine gets the
// same byte. A half never occurs, since 255 is odd. Alpha 255 gives the source and alpha 0 the
// background exactly, with no case of their own.
constexpr int BlendChannel(int source, int background, int alpha) {
    return DivideBy255Rounded(source * alpha + background * (kOpaque - alpha));
}

// The opaque pixel the area shows where `pixel` lies over `background`.
constexpr Argb CompositePixel(Argb pixel, Argb background) {
    const int alpha = AlphaOf(pixel);
    return OpaqueArgb(BlendChannel(ChannelOf(pixel, 16), ChannelOf(background, 16), alpha),
                      BlendChannel(ChannelOf(pixel, 8), ChannelOf(background, 8), alpha),
                      BlendChannel(ChannelOf(pixel, 0), ChannelOf(background, 0), alpha));
}

// Pixels laid out row by row, `stride` pixels from the start of one row to the next.
template <typename Pixel> struct PixelRows {
    std::span<Pixel> pixels;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// The picture area as it shows a picture: the picture unscaled from the top-left pixel, laid over
// the background, and the background wherever the picture does not reach. `area` is
// kGridPixelWidth x kGridPixelHeight; the picture may be of any size.
void CompositeOntoArea(PixelRows<const Argb> picture, Argb background, PixelRows<Argb> area);

} // namespace tilvane::core
