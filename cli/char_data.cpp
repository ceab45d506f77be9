/*
 * Reads char data from a file's bytes as words and groups them into tiles. Data holding no whole
 * number of tiles is refused, with a reason that counts bytes for bare words and values for text.
 */
#include "cli/char_data.h"

namespace tilvane::cli {

namespace {

// A tile is kTileEdge words of two bytes each, so CharsInWords divides a byte count by this.
constexpr int kBytesPerTile = 2 * core::kTileEdge;

} // namespace

core::WordsRead ReadWords(std::string_view bytes, core::Syntax syntax) {
    return core::IsText(syntax) ? core::ReadCharText(bytes) : core::ReadLittleEndianWords(bytes);
}

std::size_t CharsInWords(std::size_t bytes) {
    return bytes / kBytesPerTile;
}

core::Outcome<std::vector<core::Tile>> ReadCharTiles(std::string_view bytes, core::Syntax syntax,
                                                     const std::string& name) {
    const core::WordsRead read = ReadWords(bytes, syntax);
    if (!read) {
        return core::Refusal{"cannot read " + name + ": " + read.Reason()};
    }
    // A word count that is a multiple of kTileEdge splits exactly into tiles.
    if (read->size() % core::kTileEdge == 0) {
        return core::TilesOf(*read);
    }
    // Bare words are counted in bytes in the reason, as the file's size shows them; text is
    // counted in the values read from it.
    if (!core::IsText(syntax)) {
        return core::Refusal{"cannot read " + name + ": " + std::to_string(bytes.size()) +
                             " bytes are not a whole number of tiles (" +
                             std::to_string(kBytesPerTile) + " bytes a tile)"};
    }
    return core::Refusal{"cannot read " + name + ": " + std::to_string(read->size()) +
                         " values are not a whole number of tiles (" +
                         std::to_string(core::kTileEdge) + " values a tile)"};
}

} // namespace tilvane::cli
