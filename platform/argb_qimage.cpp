/*
 * Copies pixels between Qt's QImage and the picture road's ArgbImage row by row, since a QImage's
 * scan lines may be padded. OpaqueQImageOver instead wraps the ArgbImage's own memory.
 */
#include "platform/argb_qimage.h"

#include <algorithm>

namespace tilvane::platform {

picture::ArgbImage ArgbFromQImage(const QImage& image) {
    // Converting first gives any source format the straight 32-bit ARGB pixels copied below.
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    picture::ArgbImage pixels(straight.width(), straight.height());
    for (int y = 0; y < pixels.Height(); ++y) {
        std::copy_n(reinterpret_cast<const QRgb*>(straight.constScanLine(y)), pixels.Width(),
                    pixels.Row(y));
    }
    return pixels;
}

QImage QImageFromArgb(const picture::ArgbImage& image) {
    if (image.IsNull()) {
        return {};
    }
    QImage copy(image.Width(), image.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.Height(); ++y) {
        std::copy_n(image.Row(y), image.Width(), reinterpret_cast<QRgb*>(copy.scanLine(y)));
    }
    return copy;
}

QImage OpaqueQImageOver(const picture::ArgbImage& image) {
    // Rows are taken as packed, Width() * 4 bytes apart, from Row(0) on.
    return QImage(reinterpret_cast<const uchar*>(image.Row(0)), image.Width(), image.Height(),
                  static_cast<qsizetype>(image.Width()) * 4, QImage::Format_RGB32);
}

} // namespace tilvane::platform
