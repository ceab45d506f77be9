/*
 * Non-text syntaxes get the tiles' row values as little-endian words. Text syntaxes get one
 * ValueLines line per tile, each a span of the tile's kTileEdge row values.
 */
#include "core/char_map_writer.h"

#include <span>

namespace tilvane::core {

std::string WriteCharMap(const std::vector<Tile>& tiles, const TextFormat& format) {
    if (!IsText(format.syntax)) {
        return LittleEndianWords(RowValues(tiles));
    }
    ValueLines text(tiles.size() * kTileEdge, tiles.size(), format);
    for (const Tile& tile : tiles) {
        text.AppendLine(std::span<const std::uint16_t, kTileEdge>(tile));
    }
    return std::move(text).Finish();
}

} // namespace tilvane::core
