#pragma once

#include "core/packed_colour.h"
#include "core/tile_selection.h"
#include "picture/area_picture.h"

namespace tilvane::picture {

// The classic teal of the Windows desktop, (0, 128, 128).
inline constexpr core::Argb kDesktopTeal = 0xFF008080;

// Shown where the picture does not reach and under its transparent parts, and converted like any
// other colour there: the desktop colour on Windows, read once at start; elsewhere the teal.
// Opaque.
[[nodiscard]] core::Argb AreaBackground();

// The 256 x 128 pixels of the picture area as it shows a picture: the picture unscaled from the
// top-left pixel, each pixel composited exactly over the (opaque) background, the background
// wherever the picture does not reach. Every pixel opaque. The window shows it; the command-line
// converter reads it.
[[nodiscard]] ArgbImage AreaImage(const AreaPicture& picture, core::Argb background);

// Reads and draws the pixels of an area image (256 x 128) as packed colours. Pixels off the
// image read as unreadable and take no draws.
class AreaImageSurface {
  public:
    explicit AreaImageSurface(ArgbImage& area) : pixels_(area.Row(0)) {}

    [[nodiscard]] core::PackedColour Read(int x, int y) const {
        return Contains(x, y) ? ReadOnArea(x, y) : core::kUnreadablePixel;
    }
    void Draw(int x, int y, core::PackedColour colour) {
        if (Contains(x, y)) {
            DrawOnArea(x, y, colour);
        }
    }
    [[nodiscard]] core::PackedColour ReadOnArea(int x, int y) const {
        return PackedFromArgb(PixelAt(x, y));
    }
    void DrawOnArea(int x, int y, core::PackedColour colour) {
        PixelAt(x, y) = ArgbFromPacked(colour);
    }

  private:
    static constexpr bool Contains(int x, int y) {
        return static_cast<unsigned>(x) < core::kGridPixelWidth &&
               static_cast<unsigned>(y) < core::kGridPixelHeight;
    }
    static constexpr core::PackedColour PackedFromArgb(core::Argb pixel) {
        return core::PackColour(core::ChannelOf(pixel, 16), core::ChannelOf(pixel, 8),
                                core::ChannelOf(pixel, 0));
    }
    static constexpr core::Argb ArgbFromPacked(core::PackedColour colour) {
        return core::OpaqueArgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    [[nodiscard]] core::Argb& PixelAt(int x, int y) const {
        return pixels_[y * core::kGridPixelWidth + x];
    }

    core::Argb* pixels_;
};

} // namespace tilvane::picture
