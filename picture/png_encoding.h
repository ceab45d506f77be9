#pragma once

#include "picture/argb_image.h"

#include <string>

namespace tilvane::picture {

// The picture as the bytes of a PNG file, 8 bits a channel, with an alpha channel only when some
// pixel is not opaque; empty when PNG cannot hold it (no pixels, or more than its largest edge).
[[nodiscard]] std::string EncodedPng(const ArgbImage& picture);

} // namespace tilvane::picture
