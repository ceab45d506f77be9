#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes begin with the PNG signature.
[[nodiscard]] bool IsPng(std::string_view bytes);

// Whether every chunk before the PNG's data fits in the bytes that are there. A chunk length that
// runs past the end is refused before any decoder sees it: a decoder would allocate and fill the
// declared size, up to 2 GiB, before finding out the data is not there. The data itself is
// checked as it is read; chunks past 16 MiB are not looked at, so a file that only starts as a
// PNG is not walked to its end.
[[nodiscard]] bool PngChunksFit(std::string_view bytes);

// A PNG's first bytes refuse it when its first chunk is no header, or gives no width or no
// height; fine when they do not, or end too soon to tell.
[[nodiscard]] core::Outcome<> JudgePngHeader(std::string_view bytes);

// The top-left part of a PNG picture, at most `maxWidth` x `maxHeight` pixels, handed over a row
// at a time. Only the rows needed are decoded where the file allows it (all but interlaced
// files), one row held at a time, so a 16384 x 16384 picture costs a few megabytes. Refused,
// with the reason, when the data cannot be decoded, a chunk that runs past the data among them.
[[nodiscard]] core::Outcome<> ReadPngRows(std::string_view bytes, int maxWidth, int maxHeight,
                                          PictureRows& rows);

// The same part as an image.
[[nodiscard]] core::Outcome<ArgbImage> ReadPngTopLeft(std::string_view bytes, int maxWidth,
                                                      int maxHeight);

} // namespace tilvane::picture
