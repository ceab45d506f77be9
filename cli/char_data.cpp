#include "cli/char_data.h"

namespace tilvane::cli {

namespace {

constexpr int kBytesPerTile = 2 * core::kTileEdge;

} // namespace

core::WordsRead ReadWords(std::string_view bytes, core::Syntax syntax) {
    return core::IsText(syntax) ? core::ReadCharText(bytes) : core::ReadLittleEndianWords(bytes);
}

std::size_t CharsInWords(std::size_t bytes) {
    return bytes / kBytesPerTile;
}

std::optional<std::vector<core::Tile>> ReadCharTiles(std::string_view bytes, core::Syntax syntax,
                                                     const std::string& name, std::string* error) {
    const core::WordsRead read = ReadWords(bytes, syntax);
    const bool words = !core::IsText(syntax);
    if (!read.error.empty()) {
        *error = "cannot read " + name + ": " + read.error;
        return std::nullopt;
    }
    if (read.words.size() % core::kTileEdge != 0) {
        *error = words ? "cannot read " + name + ": " + std::to_string(bytes.size()) +
                             " bytes are not a whole number of tiles (" +
                             std::to_string(kBytesPerTile) + " bytes a tile)"
                       : "cannot read " + name + ": " + std::to_string(read.words.size()) +
                             " values are not a whole number of tiles (" +
                             std::to_string(core::kTileEdge) + " values a tile)";
        return std::nullopt;
    }
    return core::TilesOf(read.words);
}

} // namespace tilvane::cli
