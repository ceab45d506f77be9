/*
 * Fits a picture to a grid's pixel size.
 */
#include "picture/area_picture.h"

#include "core/tile_selection.h"

#include <utility>

namespace tilvane::picture {

// Only a picture wider or taller than the grid is cut: 300 wide on the default grid gives
// TopLeft(256, 128). Others are moved in unchanged.
AreaPicture::AreaPicture(ArgbImage picture, core::TileGrid grid)
    : image_(picture.Width() > grid.columns * core::kTileEdge ||
                     picture.Height() > grid.rows * core::kTileEdge
                 ? picture.TopLeft(grid.columns * core::kTileEdge, grid.rows * core::kTileEdge)
                 : std::move(picture)) {}

} // namespace tilvane::picture
