#pragma once

#include "cli/convert_command.h"
#include "cli/convert_options.h"

#include <string>
#include <string_view>

namespace tilvane::cli {

// The way back: char data, and a map if given, both in the format the options name, drawn as a
// PNG `options.columns` tiles wide, as many rows as needed: the chars in order, or the map's
// tiles, each from char (number - base) with its mirrors. Cells past the last tile are
// transparent. The PNG is the conversion's text; malformed data gives the one-line reason, the
// files named as `charsName` and `mapName` say.
[[nodiscard]] Conversion DrawChars(std::string_view chars, const std::string_view* map,
                                   const ReverseOptions& options, const std::string& charsName,
                                   const std::string& mapName);

} // namespace tilvane::cli
