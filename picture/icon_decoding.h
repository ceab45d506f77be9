#pragma once

#include "picture/argb_image.h"

#include <optional>
#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes start like an icon (ICO) or a cursor (CUR) file.
[[nodiscard]] bool IsIcon(std::string_view bytes);

// The PNG an icon's first entry holds, when it holds one: that entry is a PNG file of its own.
[[nodiscard]] std::optional<std::string_view> IconPng(std::string_view icon);

// An icon's first entry, when it is a bitmap, read as Qt's reader reads it: 1, 4 and 8 bits a
// pixel through the colour table with the AND mask as alpha, 24 and 32 bits a pixel without the
// mask, 32 bits with their alpha as stored; at most 256 x 256 pixels. An empty image and the
// reason for an entry that cannot be read.
[[nodiscard]] ArgbImage ReadIconBitmap(std::string_view icon, std::string* error);

} // namespace tilvane::picture
