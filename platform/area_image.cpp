/*
 * Builds the picture area's image. The background is the Windows desktop colour where there is
 * one, else a fixed colour. The picture is composited over it into a grid-sized RGB32 image, and
 * RowsOf lends CompositeOntoArea both images' pixels in place.
 */
#include "area_image.h"

#include "compositing.h"
#include "picture_decoding.h"

#include <span>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tilvane::platform {

namespace {

template <typename Pixel, typename Image> PixelRows<Pixel> RowsOf(Image& image) {
    const auto pixels = reinterpret_cast<Pixel*>(image.bits());
    // The stride counts pixels, not bytes, so a row padded past its width is stepped over whole.
    const auto stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(Argb));
    return {std::span<Pixel>(pixels, static_cast<std::size_t>(stride * image.height())),
            image.width(), image.height(), stride};
}

} // namespace

QColor AreaBackground() {
#ifdef Q_OS_WIN
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    return QColor(0, 128, 128);
#endif
}

QImage AreaImage(const QImage& picture, QColor background) {
    QImage area(kGridPixelWidth, kGridPixelHeight, QImage::Format_RGB32);
    const Argb opaqueBackground =
        OpaqueArgb(background.red(), background.green(), background.blue());
    // A null picture leaves the whole area background.
    if (picture.isNull()) {
        area.fill(opaqueBackground);
        return area;
    }
    const QImage shown = picture.format() == QImage::Format_ARGB32 ? picture : AreaPart(picture);
    CompositeOntoArea(RowsOf<const Argb>(shown), opaqueBackground, RowsOf<Argb>(area));
    return area;
}

} // namespace tilvane::platform
