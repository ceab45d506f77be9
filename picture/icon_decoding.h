#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like an icon (ICO) or a cursor (CUR) file.
[[nodiscard]] bool IsIcon(std::string_view bytes);

// An icon's first entry, at most `width` x `height` pixels of it: a PNG of its own (refused
// where its header or chunks are), or a bitmap read as Qt's reader reads it: 1, 4 and 8 bits a
// pixel through the colour table with the AND mask as alpha, 24 and 32 bits a pixel without the
// mask, 32 bits with their alpha as stored; at most 256 x 256 pixels. Refused, with the reason, for
// an entry that cannot be read.
[[nodiscard]] core::Outcome<ArgbImage> ReadIconTopLeft(std::string_view icon, int width,
                                                       int height);
// The same handed over a row at a time; a palette bitmap's or palette PNG's indices where they
// are wanted.
[[nodiscard]] core::Outcome<> ReadIconRows(std::string_view icon, int width, int height,
                                           PictureRows& rows);

} // namespace tilvane::picture
