#include "cli/reverse_command.h"

#include "cli/char_data.h"
#include "core/char_data_reader.h"
#include "core/shade_classifier.h"
#include "core/tile_map.h"
#include "core/tile_order.h"
#include "core/tile_set.h"
#include "picture/png_encoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tilvane::cli {

namespace {

// The most tiles a drawing holds: 4096 x 4096 pixels' worth, which draws and encodes within
// about a second and 100 MB; and the most rows of them, as tall as the largest picture Tilvane
// takes. A PNG of more would take longer than a build step should, or pass PNG's own limits.
constexpr int kMostTilesDrawn = 512 * 512;
constexpr int kMostTileRows = 16384 / core::kTileEdge;

// The palette entry of a cell past the last tile: see-through.
constexpr std::uint8_t kEmptyCell = 4;

// Draws the tile into its cell, each pixel its shade, the index of the shade's colour.
void DrawTile(picture::PaletteIndices& picture, int cell, int columns, const core::Tile& tile,
              const core::MapEntry& mirrors) {
    const int left = cell % columns * core::kTileEdge;
    const int top = cell / columns * core::kTileEdge;
    for (int y = 0; y < core::kTileEdge; ++y) {
        for (int x = 0; x < core::kTileEdge; ++x) {
            const int level =
                core::LevelAt(tile, x, y, mirrors.horizontalFlip, mirrors.verticalFlip);
            picture.indices[static_cast<std::size_t>(top + y) * picture.width + left + x] =
                static_cast<std::uint8_t>(level);
        }
    }
}

// What each cell shows: the chars in order, or the map's entries, each char counted from
// --base; refused for a map that asks for a char the data does not hold.
core::Outcome<std::vector<core::MapEntry>> CellsToDraw(const std::vector<core::Tile>& tiles,
                                                       const std::string_view* map,
                                                       const ReverseOptions& options,
                                                       const std::string& charsName,
                                                       const std::string& mapName) {
    std::vector<core::MapEntry> cells;
    if (map == nullptr) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            cells.push_back({static_cast<int>(i), false, false});
        }
    } else {
        const core::WordsRead entries = ReadWords(*map, options.syntax);
        if (!entries) {
            return core::Refusal{"cannot read " + mapName + ": " + entries.Reason()};
        }
        for (const std::uint16_t word : *entries) {
            core::MapEntry entry = core::UnpackMapEntry(word);
            const int number = entry.charNumber;
            entry.charNumber -= options.base;
            if (entry.charNumber < 0 || entry.charNumber >= static_cast<int>(tiles.size())) {
                return core::Refusal{
                    mapName + " asks for char " + std::to_string(number) + ", which " +
                    (entry.charNumber < 0
                         ? "is below --base " + std::to_string(options.base)
                         : charsName + " does not hold (it holds " + std::to_string(tiles.size()) +
                               " chars from " + std::to_string(options.base) + ")")};
            }
            cells.push_back(entry);
        }
    }
    if (cells.empty()) {
        return core::Refusal{(map != nullptr ? mapName : charsName) + " holds no tiles to draw"};
    }
    return cells;
}

} // namespace

core::Outcome<std::string> DrawChars(std::string_view chars, const std::string_view* map,
                                     const ReverseOptions& options, const std::string& charsName,
                                     const std::string& mapName) {
    const core::Outcome<std::vector<core::Tile>> tiles =
        ReadCharTiles(chars, options.syntax, charsName);
    if (!tiles) {
        return core::Refusal{tiles.Reason()};
    }
    const core::Outcome<std::vector<core::MapEntry>> cells =
        CellsToDraw(*tiles, map, options, charsName, mapName);
    if (!cells) {
        return core::Refusal{cells.Reason()};
    }
    const auto cellCount = static_cast<std::int64_t>(cells->size());
    // As many rows as the cells need, whole objects of them.
    const std::int64_t objectRows = options.order.objectHeight;
    const std::int64_t rows =
        ((cellCount + options.columns - 1) / options.columns + objectRows - 1) / objectRows *
        objectRows;
    if (cellCount > kMostTilesDrawn || rows > kMostTileRows) {
        return core::Refusal{
            "a picture of " + std::to_string(cellCount) + " tiles in " + std::to_string(rows) +
            " rows is larger than --reverse draws: at most " + std::to_string(kMostTilesDrawn) +
            " tiles, in at most " + std::to_string(kMostTileRows) + " rows"};
    }
    // A palette PNG whose indices are the shades, so an editor keeps them and --colours indexed
    // reads them back; the cells past the last tile take a fifth, see-through entry.
    picture::PaletteIndices picture{
        options.columns * core::kTileEdge, static_cast<int>(rows) * core::kTileEdge, {}};
    picture.indices.assign(static_cast<std::size_t>(picture.width) * picture.height, kEmptyCell);
    for (int cell = 0; cell < static_cast<int>(cellCount); ++cell) {
        const core::MapEntry& entry = (*cells)[static_cast<std::size_t>(cell)];
        // The cells are filled in the order the tiles were visited.
        const std::size_t place = core::VisitedTile(options.columns, static_cast<int>(rows),
                                                    options.order, static_cast<std::size_t>(cell));
        DrawTile(picture, static_cast<int>(place), options.columns,
                 (*tiles)[static_cast<std::size_t>(entry.charNumber)], entry);
    }
    std::vector<core::Argb> palette(options.colours.begin(), options.colours.end());
    if (cellCount < static_cast<std::int64_t>(options.columns) * rows) {
        palette.push_back(0);
    }
    std::string png = picture::EncodedIndexedPng(picture, palette);
    if (png.empty()) {
        return core::Refusal{"the picture could not be written as a PNG"};
    }
    return png;
}

} // namespace tilvane::cli
