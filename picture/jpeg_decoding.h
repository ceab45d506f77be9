#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tilvane::picture {

// Whether the bytes start like a JPEG file.
[[nodiscard]] bool IsJpeg(const QByteArray& bytes);

// The top-left part of a JPEG, at most `width` x `height` pixels, as Format_ARGB32, read by
// libjpeg as Qt's reader reads it: the library's accurate decoding and smooth upsampling, rows
// from the top down to the last the area shows and no further, colour as RGB, grey as grey,
// CMYK as Adobe writes it (inverted). Data that ends early reads on as the library fills it.
// The library's own memory limit bounds what a progressive picture keeps. Gives a null image and
// the library's reason for data it refuses.
[[nodiscard]] QImage ReadJpegTopLeft(const QByteArray& bytes, int width, int height,
                                     QString* error);

} // namespace tilvane::picture
