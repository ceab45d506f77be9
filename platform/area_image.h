#pragma once

#include <QColor>
#include <QImage>

namespace tilvane::platform {

// The 256 x 128 pixels of the picture area as it shows a picture: the picture unscaled from the
// top-left pixel, each pixel composited exactly over the background, the background wherever
// the picture does not reach. QImage::Format_RGB32. The window shows it; the command-line
// converter reads it.
[[nodiscard]] QImage AreaImage(const QImage& picture, QColor background);

} // namespace tilvane::platform
