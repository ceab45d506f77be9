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

// The pixels of a picture area of the grid given (the window's 256 x 128 by default) as it shows
// a picture: the picture unscaled from the top-left pixel, each pixel composited exactly over the
// (opaque) background, the background wherever the picture does not reach. Every pixel opaque.
// The window shows it; the command-line converter reads it.
[[nodiscard]] ArgbImage AreaImage(const AreaPicture& picture, core::Argb background,
                                  core::TileGrid grid = {});

// Reads and draws the pixels of an area image as packed colours; its grid is its size in whole
// tiles. Pixels off the image read as unreadable and take no draws.
class AreaImageSurface {
  public:
    explicit AreaImageSurface(ArgbImage& area)
        : pixels_(area.Row(0)), width_(area.Width()), height_(area.Height()) {}

    [[nodiscard]] core::TileGrid Grid() const {
        return {width_ / core::kTileEdge, height_ / core::kTileEdge};
    }

    [[nodiscard]] core::PackedColour Read(int x, int y) const {
        return Contains(x, y) ? ReadOnArea(x, y) : core::kUnreadablePixel;
    }
    void Draw(int x, int y, core::PackedColour colour) {
        if (Contains(x, y)) {
            DrawOnArea(x, y, colour);
        }
    }
    [[nodiscard]] core::PackedColour ReadOnArea(int x, int y) const {
        return core::PackedOfArgb(PixelAt(x, y));
    }
    void DrawOnArea(int x, int y, core::PackedColour colour) {
        PixelAt(x, y) = core::ArgbOfPacked(colour);
    }

  private:
    [[nodiscard]] bool Contains(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }
    [[nodiscard]] core::Argb& PixelAt(int x, int y) const {
        return pixels_[static_cast<std::ptrdiff_t>(y) * width_ + x];
    }

    core::Argb* pixels_;
    int width_;
    int height_;
};

} // namespace tilvane::picture
