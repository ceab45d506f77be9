#pragma once

#include "picture/argb_image.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like an XBM file: with a #define.
[[nodiscard]] bool IsXbm(std::string_view bytes);

// An XBM picture, read line by line as Qt's reader reads it: the #define lines of its width and
// height, then the bytes written as 0xHH, low bit leftmost, a set bit black; a picture whose
// bytes run out is white where they do not reach. Its top-left part, at most `width` x `height`
// pixels, though every byte is read as Qt's reader reads it; an empty image and the reason for a
// file that cannot be read.
[[nodiscard]] ArgbImage ReadXbmTopLeft(std::string_view bytes, int width, int height,
                                       std::string* error);

} // namespace tilvane::picture
