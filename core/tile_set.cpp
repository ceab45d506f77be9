#include "core/tile_set.h"

#include <cstring>
#include <unordered_map>

namespace tilvane::core {

namespace {

struct TileHash {
    std::size_t operator()(const Tile& tile) const {
        std::uint64_t halves[2];
        std::memcpy(halves, tile.data(), sizeof halves);
        // Two 64-bit halves mixed by multiplication: cheap, and well spread for row values.
        return static_cast<std::size_t>((halves[0] * 0x9E3779B97F4A7C15u) ^
                                        (halves[1] * 0xC2B2AE3D27D4EB4Fu) >> 7);
    }
};

std::uint16_t MirroredRow(std::uint16_t row) {
    std::uint16_t mirrored = 0;
    for (int field = 0; field < kTileEdge; ++field) {
        mirrored |=
            static_cast<std::uint16_t>(((row >> (2 * field)) & 3) << (2 * (kTileEdge - 1 - field)));
    }
    return mirrored;
}

} // namespace

Tile MirroredHorizontally(const Tile& tile) {
    Tile mirrored{};
    for (int r = 0; r < kTileEdge; ++r) {
        mirrored[r] = MirroredRow(tile[r]);
    }
    return mirrored;
}

Tile MirroredVertically(const Tile& tile) {
    Tile mirrored{};
    for (int r = 0; r < kTileEdge; ++r) {
        mirrored[r] = tile[kTileEdge - 1 - r];
    }
    return mirrored;
}

std::vector<std::uint16_t> RowValues(const std::vector<Tile>& tiles) {
    std::vector<std::uint16_t> values;
    values.reserve(tiles.size() * kTileEdge);
    for (const Tile& tile : tiles) {
        values.insert(values.end(), tile.begin(), tile.end());
    }
    return values;
}

std::vector<Tile> TilesOf(const std::vector<std::uint16_t>& rowValues) {
    std::vector<Tile> tiles(rowValues.size() / kTileEdge);
    for (std::size_t i = 0; i < tiles.size() * kTileEdge; ++i) {
        tiles[i / kTileEdge][i % kTileEdge] = rowValues[i];
    }
    return tiles;
}

UniqueTiles Deduplicate(const std::vector<Tile>& tiles, bool flips) {
    UniqueTiles unique;
    unique.placements.reserve(tiles.size());
    std::unordered_map<Tile, int, TileHash> written;
    written.reserve(tiles.size());
    for (const Tile& tile : tiles) {
        if (const auto same = written.find(tile); same != written.end()) {
            unique.placements.push_back({same->second, false, false});
            continue;
        }
        if (flips) {
            const Tile horizontal = MirroredHorizontally(tile);
            const Placement mirrors[] = {{0, true, false}, {0, false, true}, {0, true, true}};
            const Tile mirrored[] = {horizontal, MirroredVertically(tile),
                                     MirroredVertically(horizontal)};
            bool found = false;
            for (int m = 0; m < 3 && !found; ++m) {
                if (const auto match = written.find(mirrored[m]); match != written.end()) {
                    unique.placements.push_back(
                        {match->second, mirrors[m].horizontalFlip, mirrors[m].verticalFlip});
                    found = true;
                }
            }
            if (found) {
                continue;
            }
        }
        const int index = static_cast<int>(unique.chars.size());
        written.emplace(tile, index);
        unique.chars.push_back(tile);
        unique.placements.push_back({index, false, false});
    }
    return unique;
}

UniqueTiles EveryTile(const std::vector<Tile>& tiles) {
    UniqueTiles every{tiles, {}};
    every.placements.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        every.placements.push_back({static_cast<int>(i), false, false});
    }
    return every;
}

} // namespace tilvane::core
