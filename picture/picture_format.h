#pragma once

#include <QByteArrayView>
#include <QString>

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

// How many first bytes hold every header that HeaderRefusal reads: a GIF's screen descriptor,
// its largest colour table and the byte after it.
inline constexpr qsizetype kHeaderBytes = 1024;

// Why the headers at the start of a picture's bytes already show that it cannot be decoded,
// where they are enough to tell (a PNG whose first chunk is no header of a picture with width
// and height, a GIF whose first block is none that GIF has, a BMP of no width or height); empty
// when they show nothing wrong or end too soon. Data refused here need not be read further.
[[nodiscard]] QString HeaderRefusal(QByteArrayView firstBytes);

} // namespace tilvane::picture
