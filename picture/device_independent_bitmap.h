#pragma once

#include <QByteArray>
#include <optional>

namespace tilvane::picture {

// A device-independent bitmap, as Windows programs put a picture on the clipboard (CF_DIB,
// CF_DIBV5, and CF_BITMAP handles, which Windows hands out as either): a BMP without its
// 14-byte file header. The BMP file of it, so it takes the same decoding and guards as any BMP;
// none when the bytes are too short for an information header.
[[nodiscard]] std::optional<QByteArray> BmpFromDib(const QByteArray& dib);

} // namespace tilvane::picture
