#pragma once

#include <QByteArray>
#include <QtEndian>
#include <optional>

namespace tilvane::picture {

// Where the fields of a BMP's file header (14 bytes) and information header (40 bytes and more,
// or 12 in the old layout) lie, and the compressions Tilvane tells apart.
inline constexpr qsizetype kBmpFileHeaderSize = 14;
inline constexpr qsizetype kBmpInfoHeaderSize = 40;
inline constexpr qsizetype kBmpFileSizeAt = 2;
inline constexpr qsizetype kBmpPixelOffsetAt = 10;
inline constexpr qsizetype kBmpInfoSizeAt = 14;
inline constexpr qsizetype kBmpWidthAt = 18;
inline constexpr qsizetype kBmpHeightAt = 22;
inline constexpr qsizetype kBmpBitCountAt = 28;
inline constexpr qsizetype kBmpCompressionAt = 30;
inline constexpr qsizetype kBmpImageSizeAt = 34;
inline constexpr qsizetype kBmpColoursUsedAt = 46;
inline constexpr qsizetype kBmpHeadersEnd = kBmpFileHeaderSize + kBmpInfoHeaderSize;

inline constexpr quint32 kBmpUncompressed = 0;
inline constexpr quint32 kBmpRle8 = 1;
inline constexpr quint32 kBmpRle4 = 2;
inline constexpr quint32 kBmpBitFields = 3;

// A header field; the caller has checked the bytes hold the headers.
template <typename T> T BmpField(const QByteArray& bmp, qsizetype at) {
    return qFromLittleEndian<T>(bmp.constData() + at);
}

template <typename T> void SetBmpField(QByteArray& bmp, qsizetype at, T value) {
    qToLittleEndian<T>(value, bmp.data() + at);
}

// The fields of a BMP's headers that say where and how its pixels are stored, as Qt's reader
// takes them: an information header of 40, 64, 108 or 124 bytes holds 32-bit fields; one of any
// other size is read in the old layout, with 16-bit width and height, no compression and no
// colour count.
struct BmpHeaders {
    quint32 infoSize = 0;
    bool oldLayout = false;
    qint32 width = 0;
    qint32 height = 0; // negative: the top row first
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    quint32 imageSize = 0;
    quint32 pixelOffset = 0;
};

// Whether three colour masks of 4 bytes each say where the channels lie in a pixel (16 and 32
// bits a pixel); the information headers of 108 bytes and more hold them, a shorter one is
// followed by them.
inline constexpr qint64 kBmpColourMasksSize = 3 * 4;
[[nodiscard]] bool HasColourMasks(const BmpHeaders& headers);

// The headers of a BMP, or none when the bytes are no BMP or too short for its headers.
[[nodiscard]] std::optional<BmpHeaders> ReadBmpHeaders(const QByteArray& bmp);

// Where Qt's reader starts on the rows: after the information header, the colour masks that
// follow a header without them and the palette, or at the pixel offset when that lies further.
[[nodiscard]] qint64 BmpRowsStart(const BmpHeaders& headers);

} // namespace tilvane::picture
