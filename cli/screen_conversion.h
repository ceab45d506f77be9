#pragma once

#include "cli/convert_options.h"
#include "cli/run_output.h"
#include "core/tile_set.h"
#include "picture/picture_format.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// A picture to convert: its bytes, the format they were judged to be as they were read, and
// where its bytes are a file's mapping, how to let the system drop the pages read so far as the
// picture is converted.
struct JudgedPicture {
    std::string_view bytes;
    const picture::PictureFormat* format = nullptr;
    std::function<void()> forgetPages;
};

// The chars of the pictures' bytes and each picture's map, converted as the window converts a
// pasted picture: the same decoding, compositing over the background and ConvertTiles, the
// tiles kept once each with --unique, then written as the options say; the preview of the first
// picture's area where asked for. Writes nothing.
[[nodiscard]] Conversion Convert(const std::vector<JudgedPicture>& pictures,
                                 const std::vector<core::Tile>& given,
                                 const ScreenOptions& options);

// Refused when a char set of `chars` chars cannot be placed by the maps the run writes: their
// numbers, counted from --base, pass what a map entry holds. Fine when they fit, or no map is
// written.
[[nodiscard]] core::Outcome<> CheckCharNumbers(const ScreenOptions& options, std::size_t chars);

} // namespace tilvane::cli
