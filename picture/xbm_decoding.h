#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like an XBM file: with a #define.
[[nodiscard]] bool IsXbm(std::string_view bytes);

// An XBM picture: the #define lines of its width and height, read as Qt's reader reads them,
// then the bytes of its C array written as 0xHH, whatever the lines' lengths, low bit leftmost,
// a set bit black; a picture whose bytes run out is white where they do not reach. Its top-left
// part, at most `width` x `height` pixels, read up to the last byte that part shows; an empty
// image and the reason for a file that cannot be read.
[[nodiscard]] core::Outcome<ArgbImage> ReadXbmTopLeft(std::string_view bytes, int width,
                                                      int height);

} // namespace tilvane::picture
