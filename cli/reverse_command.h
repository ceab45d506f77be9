#pragma once

#include "cli/convert_options.h"
#include "core/outcome.h"

#include <string>
#include <string_view>

namespace tilvane::cli {

// The way back: char data, and a map if given, both in the format the options name, drawn as a
// PNG `options.columns` tiles wide, as many rows as needed: the chars in order, or the map's
// tiles, each from char (number - base) with its mirrors. Cells past the last tile are
// transparent. The PNG's bytes; malformed data is refused with the one-line reason, the files
// named as `charsName` and `mapName` say.
[[nodiscard]] core::Outcome<std::string>
DrawChars(std::string_view chars, const std::string_view* map, const ReverseOptions& options,
          const std::string& charsName, const std::string& mapName);

} // namespace tilvane::cli
