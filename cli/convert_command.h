#pragma once

#include "cli/convert_options.h"
#include "cli/run_output.h"
#include "core/tile_set.h"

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

// The standard streams the program was started without.
struct ClosedStreams {
    bool input = false;
    bool output = false;
};

// Call first thing: notes which of standard input and output were closed at start, and holds
// their descriptors open on the null device, so no file the program opens later takes their
// place and is read as input or written as output.
[[nodiscard]] ClosedStreams HoldClosedStandardStreams();

// Runs tilvane-convert: reads the picture, converts it and writes the text to standard output or
// the output file, and the preview. A run that fails changes no file. Errors go to standard
// error in one line. Returns the exit code.
int RunConvert(const RunOptions& options, ClosedStreams closed);

} // namespace tilvane::cli
