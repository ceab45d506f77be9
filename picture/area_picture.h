#pragma once

#include "picture/argb_image.h"

namespace tilvane::picture {

// The part of a picture the picture area shows: its top-left 256 x 128 pixels at most. A picture
// is cut to this once, where it is decoded or taken from the clipboard; everything after takes
// it as it is.
class AreaPicture {
  public:
    // No picture.
    AreaPicture() = default;
    explicit AreaPicture(ArgbImage picture);

    [[nodiscard]] const ArgbImage& Image() const { return image_; }
    [[nodiscard]] bool IsNull() const { return image_.IsNull(); }

  private:
    ArgbImage image_;
};

} // namespace tilvane::picture
