#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace tilvane::picture {

// Whether the bytes begin like a TIFF file, in either byte order.
[[nodiscard]] bool IsTiff(const QByteArray& bytes);

// The top-left part of a TIFF picture with straight (unassociated) alpha, at most `maxWidth` x
// `maxHeight` pixels, as QImage::Format_ARGB32 with the stored values as they are. Qt's reader
// hands such a picture back premultiplied, which changes the colour of most translucent
// pixels. None for every other kind of TIFF (no alpha, premultiplied alpha, other depths or
// layouts, tiles), which Qt's reader decodes exactly, and for data libtiff cannot read.
[[nodiscard]] std::optional<QImage> ReadStraightAlphaTiff(const QByteArray& bytes, int maxWidth,
                                                          int maxHeight);

} // namespace tilvane::picture
