#pragma once

#include "cli/convert_options.h"

#include <string>
#include <string_view>

namespace tilvane::cli {

// What the way back drew: the PNG, or the one-line reason it could not.
struct DrawnChars {
    std::string png;
    std::string error;
};

// The way back: char data, and a map if given, both in the format the options name, drawn as a
// PNG `options.columns` tiles wide, as many rows as needed: the chars in order, or the map's
// tiles, each from char (number - base) with its mirrors. Cells past the last tile are
// transparent. Malformed data gives the one-line reason, the files named as `charsName` and
// `mapName` say.
[[nodiscard]] DrawnChars DrawChars(std::string_view chars, const std::string_view* map,
                                   const ReverseOptions& options, const std::string& charsName,
                                   const std::string& mapName);

} // namespace tilvane::cli
