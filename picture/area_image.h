#pragma once

#include "core/packed_colour.h"
#include "core/tile_selection.h"
#include "picture/area_picture.h"

#include <QColor>
#include <QImage>

namespace tilvane::picture {

// The classic teal of the Windows desktop, (0, 128, 128).
inline constexpr QRgb kDesktopTeal = 0xFF008080;

// Shown where the picture does not reach and under its transparent parts, and converted like any
// other colour there: the desktop colour on Windows, read once at start; elsewhere the teal.
[[nodiscard]] QColor AreaBackground();

// The 256 x 128 pixels of the picture area as it shows a picture: the picture unscaled from the
// top-left pixel, each pixel composited exactly over the background, the background wherever
// the picture does not reach. QImage::Format_RGB32. The window shows it; the command-line
// converter reads it.
[[nodiscard]] QImage AreaImage(const AreaPicture& picture, QColor background);

// Reads and draws the pixels of an area image (QImage::Format_RGB32, 256 x 128) as packed
// colours. Pixels off the image read as unreadable and take no draws.
class AreaImageSurface {
  public:
    explicit AreaImageSurface(QImage& area)
        : bits_(area.bits()), bytesPerLine_(area.bytesPerLine()) {}

    [[nodiscard]] core::PackedColour Read(int x, int y) const {
        return Contains(x, y) ? ReadOnArea(x, y) : core::kUnreadablePixel;
    }
    void Draw(int x, int y, core::PackedColour colour) {
        if (Contains(x, y)) {
            DrawOnArea(x, y, colour);
        }
    }
    [[nodiscard]] core::PackedColour ReadOnArea(int x, int y) const {
        return PackedFromRgb(PixelAt(x, y));
    }
    void DrawOnArea(int x, int y, core::PackedColour colour) {
        PixelAt(x, y) = RgbFromPacked(colour);
    }

  private:
    static constexpr bool Contains(int x, int y) {
        return static_cast<unsigned>(x) < core::kGridPixelWidth &&
               static_cast<unsigned>(y) < core::kGridPixelHeight;
    }
    static constexpr core::PackedColour PackedFromRgb(QRgb rgb) {
        return core::PackColour(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
    static constexpr QRgb RgbFromPacked(core::PackedColour colour) {
        return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    [[nodiscard]] QRgb& PixelAt(int x, int y) const {
        return reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_)[x];
    }

    uchar* bits_;
    qsizetype bytesPerLine_;
};

} // namespace tilvane::picture
