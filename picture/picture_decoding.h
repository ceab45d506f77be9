#pragma once

#include "core/outcome.h"
#include "core/tile_selection.h"
#include "picture/area_picture.h"
#include "picture/picture_format.h"
#include "picture/picture_rows.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// The part of a picture that a picture area of the grid given shows (the window's by default),
// from its encoded bytes in any format Tilvane reads (see StartsLikeAPicture). The bytes are
// decoded once, and no more of the picture than the area needs where the format allows it.
// Broken, hostile or undecodable data is refused, with the reason; nothing here throws or
// aborts.
[[nodiscard]] core::Outcome<AreaPicture> DecodePicture(std::string_view bytes,
                                                       core::TileGrid grid = {});

// The format of a picture's bytes, judged by their first bytes and headers, as every decoding
// judges them first; refused for data no reader knows, or headers that cannot be decoded. Its
// headers are judged on as many of the first kHeaderBytes as there are, so the first bytes of a
// stream may be judged before the rest has come.
[[nodiscard]] core::Outcome<const PictureFormat*> JudgeFormat(std::string_view bytes);

// The same part handed over a row at a time, so that it need not be held whole: a PNG's rows as
// they are decoded, any other picture decoded as DecodePicture decodes it first. Refused when
// the bytes cannot be decoded; fine when every row wanted was handed over.
[[nodiscard]] core::Outcome<> DecodePictureRows(std::string_view bytes, core::TileGrid grid,
                                                PictureRows& rows);
// The same for bytes whose format JudgeFormat judged already: their headers are not read again.
[[nodiscard]] core::Outcome<> DecodePictureRows(const PictureFormat& format, std::string_view bytes,
                                                core::TileGrid grid, PictureRows& rows);

} // namespace tilvane::picture
