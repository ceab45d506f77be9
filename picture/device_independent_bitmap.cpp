#include "picture/device_independent_bitmap.h"

#include "picture/bmp_header.h"

#include <limits>

namespace tilvane::picture {

namespace {

// Colour masks stored after an information header of 40 bytes; the larger headers hold them.
constexpr qint64 kBitFieldMasksSize = 3 * 4;
constexpr qint64 kPaletteEntrySize = 4;

qint64 MasksSize(quint32 infoSize, quint32 compression) {
    return infoSize == kBmpInfoHeaderSize && compression == kBmpBitFields ? kBitFieldMasksSize : 0;
}

// A palette holds the colour count's entries, or every colour of the depth when the count is 0
// and the depth 8 bits or less.
qint64 PaletteEntries(quint16 bitCount, quint32 coloursUsed) {
    if (coloursUsed != 0) {
        return coloursUsed;
    }
    return bitCount >= 1 && bitCount <= 8 ? qint64{1} << bitCount : 0;
}

} // namespace

std::optional<QByteArray> BmpFromDib(const QByteArray& dib) {
    QByteArray bmp = QByteArray(kBmpFileHeaderSize, '\0') + dib;
    bmp[0] = 'B';
    bmp[1] = 'M';
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bmp);
    if (!headers) {
        return std::nullopt;
    }
    const qint64 pixelOffset =
        kBmpFileHeaderSize + qint64{headers->infoSize} +
        MasksSize(headers->infoSize, headers->compression) +
        PaletteEntries(headers->bitCount, BmpField<quint32>(bmp, kBmpColoursUsedAt)) *
            kPaletteEntrySize;
    constexpr qint64 kLargestField = std::numeric_limits<quint32>::max();
    if (pixelOffset > kLargestField || bmp.size() > kLargestField) {
        return std::nullopt;
    }
    SetBmpField<quint32>(bmp, kBmpFileSizeAt, static_cast<quint32>(bmp.size()));
    SetBmpField<quint32>(bmp, kBmpPixelOffsetAt, static_cast<quint32>(pixelOffset));
    return bmp;
}

} // namespace tilvane::picture
