#include "picture/area_image.h"

#include "core/compositing.h"

#include <span>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tilvane::picture {

namespace {

template <typename Pixel, typename Image> core::PixelRows<Pixel> RowsOf(Image& image) {
    const auto pixels = reinterpret_cast<Pixel*>(image.bits());
    const auto stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(core::Argb));
    return {std::span<Pixel>(pixels, static_cast<std::size_t>(stride * image.height())),
            image.width(), image.height(), stride};
}

} // namespace

QColor AreaBackground() {
#ifdef Q_OS_WIN
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    return QColor::fromRgb(kDesktopTeal);
#endif
}

QImage AreaImage(const AreaPicture& picture, QColor background) {
    QImage area(core::kGridPixelWidth, core::kGridPixelHeight, QImage::Format_RGB32);
    const core::Argb opaqueBackground =
        core::OpaqueArgb(background.red(), background.green(), background.blue());
    if (picture.IsNull()) {
        area.fill(opaqueBackground);
        return area;
    }
    core::CompositeOntoArea(RowsOf<const core::Argb>(picture.Image()), opaqueBackground,
                            RowsOf<core::Argb>(area));
    return area;
}

} // namespace tilvane::picture
