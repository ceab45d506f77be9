#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like a BMP file: with "BM".
[[nodiscard]] bool IsBmp(std::string_view bytes);

// A BMP's first bytes refuse it when its header gives it no width or no height; fine when it
// does, or the bytes end too soon to tell.
[[nodiscard]] core::Outcome<> JudgeBmpHeader(std::string_view bytes);

// The top-left part of a BMP, handed over a row at a time: an uncompressed one as its rows are
// read, a run-length one expanded first (see ReadBmpTopLeft); refused, with the reason, for a BMP
// that cannot be read.
[[nodiscard]] core::Outcome<> ReadBmpRows(std::string_view bmp, int width, int height,
                                          PictureRows& rows);

// The same part as an image: the top-left part of a BMP, at most `width` x `height`
// pixels, read as Qt's reader reads it (1, 4 and 8 bits a pixel through the palette, 16, 24 and 32
// bits through the colour masks, alpha where the masks give it) but only at the rows the area
// shows. A BMP that ends before its last row is refused: Qt's reader would hand back the missing
// rows as whatever memory held. A run-length BMP has its runs expanded down to the area's rows
// (see UncompressedFromRle), judged first as a picture decoded whole. Refused, with the reason, for
// a BMP that cannot be read.
[[nodiscard]] core::Outcome<ArgbImage> ReadBmpTopLeft(std::string_view bmp, int width, int height);

} // namespace tilvane::picture
