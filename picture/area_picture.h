#pragma once

#include <QImage>

namespace tilvane::picture {

// The part of a picture the picture area shows: its top-left 256 x 128 pixels at most, as
// QImage::Format_ARGB32 (8 bits a channel, alpha not premultiplied). A picture is cut to this
// once, where it is decoded or taken from the clipboard; everything after takes it as it is.
class AreaPicture {
  public:
    // No picture.
    AreaPicture() = default;
    explicit AreaPicture(const QImage& picture);

    [[nodiscard]] const QImage& Image() const { return image_; }
    [[nodiscard]] bool IsNull() const { return image_.isNull(); }

  private:
    QImage image_;
};

} // namespace tilvane::picture
