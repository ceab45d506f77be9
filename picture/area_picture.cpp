#include "picture/area_picture.h"

#include "core/tile_selection.h"

#include <utility>

namespace tilvane::picture {

AreaPicture::AreaPicture(ArgbImage picture)
    : image_(picture.Width() > core::kGridPixelWidth || picture.Height() > core::kGridPixelHeight
                 ? picture.TopLeft(core::kGridPixelWidth, core::kGridPixelHeight)
                 : std::move(picture)) {}

} // namespace tilvane::picture
