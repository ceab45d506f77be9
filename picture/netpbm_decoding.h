#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like a PBM, PGM or PPM file: P1 to P6.
[[nodiscard]] bool IsNetpbm(std::string_view bytes);

// The top-left part of a PBM, PGM or PPM picture, at most `width` x `height` pixels, handed over
// a row at a time as below, whatever the picture's size; refused, with the reason, for data that
// cannot be read.
[[nodiscard]] core::Outcome<> ReadNetpbmRows(std::string_view bytes, int width, int height,
                                             PictureRows& rows);

// The same part as an image: the top-left part of a PBM, PGM or PPM picture, at most `width` x
// `height` pixels, read as Qt's reader reads those pixels, and no further: the plain (text) kinds
// are read up to the last row the area shows, the raw kinds only at the rows it shows. A raw file
// that ends before its last row is refused, as Qt refuses it. Refused, with the reason,
// for data that cannot be read.
[[nodiscard]] core::Outcome<ArgbImage> ReadNetpbmTopLeft(std::string_view bytes, int width,
                                                         int height);

} // namespace tilvane::picture
