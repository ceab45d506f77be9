#include "picture/area_picture.h"

#include "core/tile_selection.h"

#include <algorithm>

namespace tilvane::picture {

AreaPicture::AreaPicture(const QImage& picture) {
    const QImage part =
        picture.width() > core::kGridPixelWidth || picture.height() > core::kGridPixelHeight
            ? picture.copy(0, 0, std::min(picture.width(), core::kGridPixelWidth),
                           std::min(picture.height(), core::kGridPixelHeight))
            : picture;
    image_ = part.convertToFormat(QImage::Format_ARGB32);
}

} // namespace tilvane::picture
