#pragma once

#include "picture/argb_image.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes begin with the PNG signature.
[[nodiscard]] bool IsPng(std::string_view bytes);

// Whether every chunk the PNG data declares fits in the bytes that are there. A chunk length that
// runs past the end is refused before any decoder sees it: a decoder would allocate and fill the
// declared size, up to 2 GiB, before finding out the data is not there.
[[nodiscard]] bool PngChunksFit(std::string_view bytes);

// The top-left part of a PNG picture, at most `maxWidth` x `maxHeight` pixels, as
// ArgbImage. Only the rows needed are decoded where the file allows it (all but
// interlaced files), and never more than those rows are kept, so a 16384 x 16384 picture costs
// a few megabytes. An empty image and the reason when the data cannot be decoded.
[[nodiscard]] ArgbImage ReadPngTopLeft(std::string_view bytes, int maxWidth, int maxHeight,
                                       std::string* reason);

} // namespace tilvane::picture
