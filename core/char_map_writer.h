#pragma once

#include "core/output_syntax.h"
#include "core/pixel_surface.h"
#include "core/tile_conversion.h"
#include "core/tile_selection.h"
#include "core/tile_set.h"

#include <string>
#include <vector>

namespace tilvane::core {

// The given tiles written as `format` says: in C or assembler one line of eight row values a
// tile, its number as the line's comment; as words 16 bytes a tile.
[[nodiscard]] std::string WriteCharMap(const std::vector<Tile>& tiles, const TextFormat& format);

// The window's char map: the selected tiles converted (ConvertTiles) and written (WriteCharMap),
// a line for every selected tile.
template <PixelSurface Surface>
std::string BuildCharMap(const TileSelection& selection, Surface& surface,
                         const TextFormat& format) {
    return WriteCharMap(ConvertTiles(selection, surface), format);
}

} // namespace tilvane::core
