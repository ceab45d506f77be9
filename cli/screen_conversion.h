#pragma once

#include "cli/convert_options.h"
#include "cli/run_output.h"
#include "core/tile_set.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// The chars of the pictures' bytes and each picture's map, converted as the window converts a
// pasted picture: the same decoding, compositing over the background and ConvertTiles, the
// tiles kept once each with --unique, then written as the options say; the preview of the first
// picture's area where asked for. Writes nothing.
// `forgetPages`, where a picture's bytes are a file's mapping, lets the system drop the pages
// read so far as the picture is converted.
[[nodiscard]] Conversion Convert(const std::vector<std::string_view>& pictureBytes,
                                 const std::vector<core::Tile>& given, const ScreenOptions& options,
                                 const std::vector<std::function<void()>>& forgetPages = {});

// Refused when a char set of `chars` chars cannot be placed by the maps the run writes: their
// numbers, counted from --base, pass what a map entry holds. Fine when they fit, or no map is
// written.
[[nodiscard]] core::Outcome<> CheckCharNumbers(const ScreenOptions& options, std::size_t chars);

} // namespace tilvane::cli
