#pragma once

#include "picture/argb_image.h"

#include <QImage>

namespace tilvane::platform {

// A picture Qt holds decoded (a Qt program's own on the clipboard) as the picture road's pixels:
// 8 bits a channel, alpha not premultiplied, whatever its format.
[[nodiscard]] picture::ArgbImage ArgbFromQImage(const QImage& image);

// The pixels as a QImage of their own, Format_ARGB32; a null image for none.
[[nodiscard]] QImage QImageFromArgb(const picture::ArgbImage& image);

// A QImage that paints the pixels where they lie, without copying them, as Format_RGB32: for
// pixels that are all opaque and outlive it.
[[nodiscard]] QImage OpaqueQImageOver(const picture::ArgbImage& image);

} // namespace tilvane::platform
