#include "picture/bmp_header.h"

#include <algorithm>

namespace tilvane::picture {

namespace {

// The old layout: 16-bit width and height, then the planes and the depth.
constexpr qsizetype kBmpOldWidthAt = 18;
constexpr qsizetype kBmpOldHeightAt = 20;
constexpr qsizetype kBmpOldBitCountAt = 24;
constexpr qsizetype kBmpOldHeadersEnd = 26;
constexpr quint32 kBmpOldInfoHeaderSize = 12;
// The information headers of 32-bit fields: Windows' first, OS/2's second, and Windows' fourth
// and fifth versions, which carry the colour masks themselves.
constexpr quint32 kBmpOs2InfoHeaderSize = 64;
constexpr quint32 kBmpVersion4InfoHeaderSize = 108;
constexpr quint32 kBmpVersion5InfoHeaderSize = 124;

bool HasFullLayout(quint32 infoSize) {
    return infoSize == kBmpInfoHeaderSize || infoSize == kBmpOs2InfoHeaderSize ||
           infoSize == kBmpVersion4InfoHeaderSize || infoSize == kBmpVersion5InfoHeaderSize;
}

// The palette's entries, three bytes each in the old 12-byte header and four otherwise. Depths
// above 8 bits have none.
qint64 PaletteSize(const BmpHeaders& headers) {
    if (headers.bitCount > 8) {
        return 0;
    }
    const qint64 entries =
        headers.coloursUsed != 0 ? qint64{headers.coloursUsed} : qint64{1} << headers.bitCount;
    return entries * (headers.infoSize == kBmpOldInfoHeaderSize ? 3 : 4);
}

} // namespace

bool HasColourMasks(const BmpHeaders& headers) {
    return headers.compression == kBmpBitFields &&
           (headers.bitCount == 16 || headers.bitCount == 32);
}

std::optional<BmpHeaders> ReadBmpHeaders(const QByteArray& bmp) {
    if (!bmp.startsWith("BM") || bmp.size() < kBmpOldHeadersEnd) {
        return std::nullopt;
    }
    const auto infoSize = BmpField<quint32>(bmp, kBmpInfoSizeAt);
    const auto pixelOffset = BmpField<quint32>(bmp, kBmpPixelOffsetAt);
    if (!HasFullLayout(infoSize)) {
        return BmpHeaders{infoSize,
                          true,
                          BmpField<qint16>(bmp, kBmpOldWidthAt),
                          BmpField<qint16>(bmp, kBmpOldHeightAt),
                          BmpField<quint16>(bmp, kBmpOldBitCountAt),
                          kBmpUncompressed,
                          0,
                          0,
                          pixelOffset};
    }
    if (bmp.size() < kBmpHeadersEnd) {
        return std::nullopt;
    }
    return BmpHeaders{infoSize,
                      false,
                      BmpField<qint32>(bmp, kBmpWidthAt),
                      BmpField<qint32>(bmp, kBmpHeightAt),
                      BmpField<quint16>(bmp, kBmpBitCountAt),
                      BmpField<quint32>(bmp, kBmpCompressionAt),
                      BmpField<quint32>(bmp, kBmpColoursUsedAt),
                      BmpField<quint32>(bmp, kBmpImageSizeAt),
                      pixelOffset};
}

qint64 BmpRowsStart(const BmpHeaders& headers) {
    const bool masksFollow =
        HasColourMasks(headers) && headers.infoSize < kBmpVersion4InfoHeaderSize;
    return std::max(qint64{headers.pixelOffset}, kBmpFileHeaderSize + qint64{headers.infoSize} +
                                                     (masksFollow ? kBmpColourMasksSize : 0) +
                                                     PaletteSize(headers));
}

} // namespace tilvane::picture
