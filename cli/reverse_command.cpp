#include "cli/reverse_command.h"

#include "core/char_data_reader.h"
#include "core/shade_classifier.h"
#include "core/tile_map.h"
#include "core/tile_set.h"
#include "picture/png_encoding.h"

namespace tilvane::cli {

namespace {

constexpr qsizetype kBytesPerTile = 2 * core::kTileEdge;

// The most tiles a drawing holds: 4096 x 4096 pixels' worth, which draws and encodes within
// about a second and 100 MB; and the most rows of them, as tall as the largest picture Tilvane
// takes. A PNG of more would take longer than a build step should, or pass PNG's own limits.
constexpr int kMostTilesDrawn = 512 * 512;
constexpr int kMostTileRows = 16384 / core::kTileEdge;

core::WordsRead ReadWords(const QByteArray& bytes, bool binary) {
    const std::string_view data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return binary ? core::ReadLittleEndianWords(data) : core::ReadCArray(data);
}

core::Argb ColourOf(int level, bool greys) {
    const core::PackedColour colour =
        greys ? core::kGreyOfLevel[level] : core::kPreviewOfLevel[level];
    return core::OpaqueArgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void DrawTile(picture::ArgbImage& picture, int cell, int columns, const core::Tile& tile,
              const core::MapEntry& mirrors, bool greys) {
    const int left = cell % columns * core::kTileEdge;
    const int top = cell / columns * core::kTileEdge;
    for (int y = 0; y < core::kTileEdge; ++y) {
        for (int x = 0; x < core::kTileEdge; ++x) {
            const int level =
                core::LevelAt(tile, x, y, mirrors.horizontalFlip, mirrors.verticalFlip);
            picture.At(left + x, top + y) = ColourOf(level, greys);
        }
    }
}

} // namespace

Conversion DrawChars(const QByteArray& chars, const QByteArray* map, const ConvertOptions& options,
                     const QString& charsName, const QString& mapName) {
    Conversion drawn;
    const auto fail = [&drawn](const QString& reason) {
        drawn.error = reason;
        return drawn;
    };
    const core::WordsRead charWords = ReadWords(chars, options.binary);
    if (!charWords.error.empty()) {
        return fail(QStringLiteral("cannot read %1: %2")
                        .arg(charsName, QString::fromStdString(charWords.error)));
    }
    if (charWords.words.size() % core::kTileEdge != 0) {
        return fail(options.binary
                        ? QStringLiteral("cannot read %1: %2 bytes are not a whole number of "
                                         "tiles (%3 bytes a tile)")
                              .arg(charsName)
                              .arg(chars.size())
                              .arg(kBytesPerTile)
                        : QStringLiteral("cannot read %1: %2 values are not a whole number of "
                                         "tiles (%3 values a tile)")
                              .arg(charsName)
                              .arg(charWords.words.size())
                              .arg(core::kTileEdge));
    }
    const std::vector<core::Tile> tiles = core::TilesOf(charWords.words);

    // What each cell shows: the chars in order, or the map's entries.
    std::vector<core::MapEntry> cells;
    if (map == nullptr) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            cells.push_back({static_cast<int>(i), false, false});
        }
    } else {
        const core::WordsRead entries = ReadWords(*map, options.binary);
        if (!entries.error.empty()) {
            return fail(QStringLiteral("cannot read %1: %2")
                            .arg(mapName, QString::fromStdString(entries.error)));
        }
        for (const std::uint16_t word : entries.words) {
            core::MapEntry entry = core::UnpackMapEntry(word);
            const int number = entry.charNumber;
            entry.charNumber -= options.base;
            if (entry.charNumber < 0 || entry.charNumber >= static_cast<int>(tiles.size())) {
                return fail(QStringLiteral("%1 asks for char %2, which %3")
                                .arg(mapName)
                                .arg(number)
                                .arg(entry.charNumber < 0
                                         ? QStringLiteral("is below --base %1").arg(options.base)
                                         : QStringLiteral("%1 does not hold (it holds %2 chars "
                                                          "from %3)")
                                               .arg(charsName)
                                               .arg(tiles.size())
                                               .arg(options.base)));
            }
            cells.push_back(entry);
        }
    }
    if (cells.empty()) {
        return fail(QStringLiteral("%1 holds no tiles to draw").arg(map ? mapName : charsName));
    }

    const qint64 cellCount = static_cast<qint64>(cells.size());
    const qint64 rows = (cellCount + options.columns - 1) / options.columns;
    if (cellCount > kMostTilesDrawn || rows > kMostTileRows) {
        return fail(QStringLiteral("a picture of %1 tiles in %2 rows is larger than --reverse "
                                   "draws: at most %3 tiles, in at most %4 rows")
                        .arg(cellCount)
                        .arg(rows)
                        .arg(kMostTilesDrawn)
                        .arg(kMostTileRows));
    }
    picture::ArgbImage picture(options.columns * core::kTileEdge,
                               static_cast<int>(rows) * core::kTileEdge);
    for (int cell = 0; cell < static_cast<int>(cellCount); ++cell) {
        const core::MapEntry& entry = cells[static_cast<std::size_t>(cell)];
        DrawTile(picture, cell, options.columns, tiles[static_cast<std::size_t>(entry.charNumber)],
                 entry, options.greys);
    }
    drawn.text = QByteArray::fromStdString(picture::EncodedPng(picture));
    if (drawn.text.isEmpty()) {
        return fail(QStringLiteral("the picture could not be written as a PNG"));
    }
    return drawn;
}

} // namespace tilvane::cli
