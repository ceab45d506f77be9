#pragma once

#include <QByteArrayView>

namespace tilvane::picture {

// The most bytes a picture file may take: a 16384 x 16384 picture, the largest Tilvane takes,
// stored uncompressed at four bytes a pixel, with room for its headers.
inline constexpr qint64 kLargestPictureBytes = (qint64{16384} * 16384 * 4) + (qint64{1} << 20);

// How many of its first bytes tell a picture's format.
inline constexpr qsizetype kFormatSignatureBytes = 12;

// Whether the first bytes of some data begin a picture in a format Tilvane reads (PNG, JPEG,
// GIF, BMP, ICO and CUR, TIFF, WebP, PBM/PGM/PPM, XPM, XBM), by the signature each format
// starts with. Anything else is no picture, whatever follows.
[[nodiscard]] bool StartsLikeAPicture(QByteArrayView firstBytes);

} // namespace tilvane::picture
