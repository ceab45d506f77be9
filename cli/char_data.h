#pragma once

#include "core/char_data_reader.h"
#include "core/output_syntax.h"
#include "core/tile_set.h"

#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// Char or map data read from a file's bytes: bare little-endian words for the Words syntax, and
// otherwise C or assembler text, told apart by itself.
[[nodiscard]] core::WordsRead ReadWords(std::string_view bytes, core::Syntax syntax);

// How many whole chars bare words of `bytes` bytes hold: their count, told by their size alone.
[[nodiscard]] std::size_t CharsInWords(std::size_t bytes);

// Char data as tiles, eight values each; refused, with the one-line reason naming the file as
// `name`, for data that cannot be read or holds no whole number of tiles.
[[nodiscard]] core::Outcome<std::vector<core::Tile>>
ReadCharTiles(std::string_view bytes, core::Syntax syntax, const std::string& name);

} // namespace tilvane::cli
