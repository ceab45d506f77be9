#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like a JPEG file.
[[nodiscard]] bool IsJpeg(std::string_view bytes);

// The top-left part of a JPEG, at most `width` x `height` pixels, handed over a row at a time as
// the library decodes it; refused, with the reason, for data the library refuses.
[[nodiscard]] core::Outcome<> ReadJpegRows(std::string_view bytes, int width, int height,
                                           PictureRows& rows);

// The same part as an image, read by
// libjpeg as Qt's reader reads it: the library's accurate decoding and smooth upsampling, rows
// from the top down to the last the area shows and no further, colour as RGB, grey as grey,
// CMYK as Adobe writes it (inverted). Data that ends early reads on as the library fills it.
// The library's own memory limit bounds what a progressive picture keeps. Refused, with the
// library's reason, for data it refuses.
[[nodiscard]] core::Outcome<ArgbImage> ReadJpegTopLeft(std::string_view bytes, int width,
                                                       int height);

} // namespace tilvane::picture
