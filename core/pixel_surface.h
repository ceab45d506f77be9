#pragma once

#include "core/packed_colour.h"
#include "core/tile_selection.h"

#include <concepts>
#include <vector>

namespace tilvane::core {

// What the char map writer needs from a picture: read a pixel's packed colour (kUnreadablePixel
// when it cannot be read) and draw a colour in its place. Coordinates are pixels of the picture
// area. A concept rather than a virtual interface: the writer touches every pixel twice and the
// calls inline.
template <typename Surface>
concept PixelSurface = requires(Surface& surface, int x, int y, PackedColour colour) {
    { surface.Read(x, y) } -> std::same_as<PackedColour>;
    surface.Draw(x, y, colour);
};

// A surface that holds its pixels may also offer them without its bounds check, for pixels the
// caller knows lie on the picture area, whose grid of tiles it tells: the writer then checks once
// a selection instead of twice a pixel, and the surface costs no more than a bare array.
template <typename Surface>
concept UncheckedPixelSurface = PixelSurface<Surface> &&
    requires(Surface& surface, int x, int y, PackedColour colour) {
    { surface.ReadOnArea(x, y) } -> std::same_as<PackedColour>;
    surface.DrawOnArea(x, y, colour);
    { surface.Grid() } -> std::same_as<TileGrid>;
};

// The picture area's 256 x 128 pixels held in memory. Reads outside it give kUnreadablePixel,
// draws outside it are ignored, as on the real area.
class MemorySurface {
  public:
    static constexpr int kWidth = kGridPixelWidth;
    static constexpr int kHeight = kGridPixelHeight;

    explicit MemorySurface(PackedColour fill = PackColour(0, 0, 0));

    [[nodiscard]] static constexpr bool Contains(int x, int y) {
        return static_cast<unsigned>(x) < kWidth && static_cast<unsigned>(y) < kHeight;
    }

    [[nodiscard]] PackedColour Read(int x, int y) const {
        return Contains(x, y) ? ReadOnArea(x, y) : kUnreadablePixel;
    }

    void Draw(int x, int y, PackedColour colour) {
        if (Contains(x, y)) {
            DrawOnArea(x, y, colour);
        }
    }

    [[nodiscard]] static constexpr TileGrid Grid() { return {}; }
    [[nodiscard]] PackedColour ReadOnArea(int x, int y) const { return pixels_[IndexOf(x, y)]; }
    void DrawOnArea(int x, int y, PackedColour colour) { pixels_[IndexOf(x, y)] = colour; }

  private:
    static constexpr std::size_t IndexOf(int x, int y) {
        return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
    }

    std::vector<PackedColour> pixels_;
};

} // namespace tilvane::core
