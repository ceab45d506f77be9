#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes begin like a TIFF file, in either byte order.
[[nodiscard]] bool IsTiff(std::string_view bytes);

// The top-left part of a TIFF's first picture, at most `maxWidth` x `maxHeight` pixels, read by
// libtiff as Qt's reader reads it, from the rows the area shows alone where the layout allows:
// - one sample of 1, 8 or 16 bits (grey, or a palette), and RGB of 16 bits, from the stored
//   rows, 16 bits rounded to 8;
// - straight (unassociated) alpha, 8-bit RGBA: the stored values as they are, where Qt's reader
//   premultiplies them;
// - samples in separate planes: by libtiff's own conversion, where Qt's reader leaves pixels
//   unwritten, a different picture each time;
// - anything else (RGB and RGBA of 8 bits, YCbCr, CMYK, fewer bits) by libtiff's conversion to
//   8-bit RGBA.
// Refused: floating-point samples; RGB with fewer than three samples a pixel (Qt's reader leaves
// it partly unwritten); a strip or tile of more than 128 MiB decoded, or a JPEG inside of more
// than 200 MiB of coefficients. Refused, with the reason, for a TIFF that cannot be read.
// The same part handed over a row at a time: rows stored as they are shown (the first kinds
// above) as they are read, whatever the picture's size; any other kind converted whole, within
// the bound of a picture decoded whole. Refused, with the reason, for a TIFF that cannot be read.
[[nodiscard]] core::Outcome<> ReadTiffRows(std::string_view bytes, int maxWidth, int maxHeight,
                                           PictureRows& rows);

[[nodiscard]] core::Outcome<ArgbImage> ReadTiffTopLeft(std::string_view bytes, int maxWidth,
                                                       int maxHeight);

} // namespace tilvane::picture
