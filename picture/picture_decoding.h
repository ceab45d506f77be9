#pragma once

#include "core/tile_selection.h"
#include "picture/area_picture.h"

#include <string>
#include <string_view>

namespace tilvane::picture {

// A decoded picture, or why there is none.
struct DecodedPicture {
    AreaPicture picture;
    std::string error;
};

// The part of a picture that a picture area of the grid given shows (the window's by default),
// from its encoded bytes in any format Tilvane reads (see StartsLikeAPicture). The bytes are
// decoded once, and no more of the picture than the area needs where the format allows it.
// Broken, hostile or undecodable data gives a null picture and the reason; nothing here throws
// or aborts.
[[nodiscard]] DecodedPicture DecodePicture(std::string_view bytes, core::TileGrid grid = {});

} // namespace tilvane::picture
