#pragma once

#include "core/pixel_surface.h"
#include "core/shade_classifier.h"
#include "core/tile_selection.h"
#include "core/tile_set.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tilvane::core {

// Two bits a pixel; the leftmost pixel of a row sits in the least significant bits.
constexpr int PackLevel(int rowValue, int column, ShadeLevel level) {
    return rowValue | (static_cast<int>(level) << (2 * column));
}

// Pixel c of a row is read, classified and its preview drawn before pixel c + 1 is read: every
// pixel is read exactly once, and a surface that shows what it draws sees the previews appear in
// reading order. A pixel without a level adds nothing and gets no preview. `OnArea`: every pixel
// of the row is known to lie on the picture area, and the surface's unchecked access is used.
template <bool OnArea, PixelSurface Surface>
int ConvertRowOfPixels(Surface& surface, int left, int y) {
    int rowValue = 0;
    for (int column = 0; column < kTileEdge; ++column) {
        const int x = left + column;
        PackedColour colour = kUnreadablePixel;
        if constexpr (OnArea) {
            colour = surface.ReadOnArea(x, y);
        } else {
            colour = surface.Read(x, y);
        }
        if (const Shade shade = ClassifyShade(colour); shade.level != ShadeLevel::None) {
            if constexpr (OnArea) {
                surface.DrawOnArea(x, y, shade.preview);
            } else {
                surface.Draw(x, y, shade.preview);
            }
            rowValue = PackLevel(rowValue, column, shade.level);
        }
    }
    return rowValue;
}

// Whether every pixel of the selection lies on the picture area of the grid given, so that a
// surface's unchecked access may be used throughout.
constexpr bool LiesOnArea(const TileSelection& selection, TileGrid grid) {
    return selection.SelX >= 0 && selection.SelY >= 0 &&
           selection.SelWidth <= grid.columns - selection.SelX &&
           selection.SelHeight <= grid.rows - selection.SelY;
}

// Converts the selected tiles in the writer's order, tile rows top to bottom and tiles left to
// right within a row of tiles, handing each tile's row values to `use`.
template <bool OnArea, PixelSurface Surface, typename UseTile>
void ConvertEachTile(const TileSelection& selection, Surface& surface, UseTile& use) {
    for (int ty = selection.SelY; ty < selection.SelY + selection.SelHeight; ++ty) {
        for (int tx = selection.SelX; tx < selection.SelX + selection.SelWidth; ++tx) {
            Tile tile{};
            for (int r = 0; r < kTileEdge; ++r) {
                tile[r] = static_cast<std::uint16_t>(
                    ConvertRowOfPixels<OnArea>(surface, tx * kTileEdge, ty * kTileEdge + r));
            }
            use(tile);
        }
    }
}

// The bounds are checked once for the whole selection where the surface can skip its own
// checks, and pixel by pixel otherwise.
template <PixelSurface Surface, typename UseTile>
void ConvertSelectedTiles(const TileSelection& selection, Surface& surface, UseTile use) {
    if constexpr (UncheckedPixelSurface<Surface>) {
        if (LiesOnArea(selection, surface.Grid())) {
            ConvertEachTile<true>(selection, surface, use);
            return;
        }
    }
    ConvertEachTile<false>(selection, surface, use);
}

// The selected tiles' row values, in the writer's order: the one road from a picture to its
// tiles, whatever is written of them. Every selected tile is converted, on the grid or not: the
// surface answers for its own bounds, and a pixel it cannot read has no level, so a tile off the
// picture area gives 0x0000 rows and draws nothing.
template <PixelSurface Surface>
std::vector<Tile> ConvertTiles(const TileSelection& selection, Surface& surface) {
    std::vector<Tile> tiles;
    tiles.reserve(static_cast<std::size_t>(std::max(selection.TileCount(), 0LL)));
    ConvertSelectedTiles(selection, surface, [&tiles](const Tile& tile) { tiles.push_back(tile); });
    return tiles;
}

} // namespace tilvane::core
