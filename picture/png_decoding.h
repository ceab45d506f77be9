#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tilvane::picture {

// Whether the bytes begin with the PNG signature.
[[nodiscard]] bool IsPng(const QByteArray& bytes);

// Whether every chunk the PNG data declares fits in the bytes that are there. A chunk length that
// runs past the end is refused before any decoder sees it: a decoder would allocate and fill the
// declared size, up to 2 GiB, before finding out the data is not there.
[[nodiscard]] bool PngChunksFit(const QByteArray& bytes);

// The top-left part of a PNG picture, at most `maxWidth` x `maxHeight` pixels, as
// QImage::Format_ARGB32. Only the rows needed are decoded where the file allows it (all but
// interlaced files), and never more than those rows are kept, so a 16384 x 16384 picture costs
// a few megabytes. A null image and the reason when the data cannot be decoded.
[[nodiscard]] QImage ReadPngTopLeft(const QByteArray& bytes, int maxWidth, int maxHeight,
                                    QString* reason);

} // namespace tilvane::picture
