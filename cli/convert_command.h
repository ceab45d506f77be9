#pragma once

#include "cli/convert_options.h"
#include "cli/standard_streams.h"

namespace tilvane::cli {

// Runs tilvane-convert: reads the picture, converts it and writes the text to standard output or
// the output file, and the preview. A run that fails changes no file. Errors go to standard
// error in one line. Returns the exit code.
int RunConvert(const RunOptions& options, ClosedStreams closed);

} // namespace tilvane::cli
