#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilvane::picture {

// A device-independent bitmap, as Windows programs put a picture on the clipboard (CF_DIB,
// CF_DIBV5, and CF_BITMAP handles, which Windows hands out as either): a BMP without its
// 14-byte file header. The BMP file of it, so it takes the same decoding and guards as any BMP;
// none when the bytes are too short for an information header.
[[nodiscard]] std::optional<std::string> BmpFromDib(std::string_view dib);

} // namespace tilvane::picture
