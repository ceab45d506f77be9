/*
 * Packs placements into map entries and writes them a row of tiles to a line, through the char
 * data's writer.
 */
#include "core/tile_map.h"

#include <algorithm>

namespace tilvane::core {

std::vector<std::uint16_t> MapEntries(const std::vector<Placement>& placements, int base,
                                      int palette) {
    std::vector<std::uint16_t> entries;
    entries.reserve(placements.size());
    for (const Placement& placement : placements) {
        // PackMapEntry keeps only 11 bits of the number, so base + index above 2047 wraps.
        entries.push_back(PackMapEntry(base + placement.charIndex, placement, palette));
    }
    return entries;
}

std::string WriteMap(std::span<const std::uint16_t> entries, int rowLength, TextFormat format) {
    // The format is a copy, so turning comments off leaves the caller's format as it was.
    format.comments = false;
    return WriteValueLines(entries, static_cast<std::size_t>(std::max(rowLength, 1)), format);
}

} // namespace tilvane::core
