#include "picture/device_independent_bitmap.h"

#include "picture/bmp_header.h"

#include <limits>

namespace tilvane::picture {

namespace {

// Where the rows start, counted from the information header, found as Qt finds them in a
// bitmap from the clipboard: programs disagree on whether colour masks follow a header that
// holds them already, so the image size, where given, counts back from the end; otherwise the
// masks are taken to follow. A palette before the rows is passed over by the reader itself.
qint64 RowsStartInDib(const BmpHeaders& headers, qint64 dibSize) {
    if (headers.imageSize > 0 && headers.imageSize < dibSize) {
        return dibSize - headers.imageSize;
    }
    return qint64{headers.infoSize} + (HasColourMasks(headers) ? kBmpColourMasksSize : 0);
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
    const qint64 pixelOffset = kBmpFileHeaderSize + RowsStartInDib(*headers, dib.size());
    constexpr qint64 kLargestField = std::numeric_limits<quint32>::max();
    if (pixelOffset > kLargestField || bmp.size() > kLargestField) {
        return std::nullopt;
    }
    SetBmpField<quint32>(bmp, kBmpFileSizeAt, static_cast<quint32>(bmp.size()));
    SetBmpField<quint32>(bmp, kBmpPixelOffsetAt, static_cast<quint32>(pixelOffset));
    return bmp;
}

} // namespace tilvane::picture
