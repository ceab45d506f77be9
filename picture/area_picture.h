#pragma once

#include "core/tile_selection.h"
#include "picture/argb_image.h"

namespace tilvane::picture {

// The part of a picture the picture area shows: its top-left pixels, at most the area's (the
// window's 256 x 128 by default). A picture is cut to this once, where it is decoded or taken
// from the clipboard; everything after takes it as it is. The image remembers the size of the
// whole picture.
class AreaPicture {
  public:
    // No picture.
    AreaPicture() = default;
    explicit AreaPicture(ArgbImage picture, core::TileGrid grid = {});

    [[nodiscard]] const ArgbImage& Image() const { return image_; }
    [[nodiscard]] bool IsNull() const { return image_.IsNull(); }

  private:
    ArgbImage image_;
};

} // namespace tilvane::picture
