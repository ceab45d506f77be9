#pragma once

#include "picture/argb_image.h"

namespace tilvane::picture {

// Where a reader hands over the rows of a picture's top-left part, top row first, so that a
// picture need not be held whole to be converted. Begin tells the whole picture's size and the
// part's; then Row(y) is asked for each row of the part in turn, from y = 0, and the reader
// writes the row's pixels there (straight alpha). A row is complete once the next one is asked
// for, or End is called after the last. Row gives nullptr when no more rows are wanted: the
// reader stops there, and that is no error.
class PictureRows {
  public:
    PictureRows() = default;
    PictureRows(const PictureRows&) = delete;
    PictureRows& operator=(const PictureRows&) = delete;
    virtual ~PictureRows() = default;

    virtual void Begin(int wholeWidth, int wholeHeight, int width, int height) = 0;
    [[nodiscard]] virtual core::Argb* Row(int y) = 0;
    virtual void End() = 0;
};

// The rows kept in an image, which knows the whole picture's size.
class ImageRows final : public PictureRows {
  public:
    void Begin(int wholeWidth, int wholeHeight, int width, int height) override {
        image_ = ArgbImage(width, height);
        image_.SetWholeSize(wholeWidth, wholeHeight);
    }
    [[nodiscard]] core::Argb* Row(int y) override { return image_.Row(y); }
    void End() override {}

    [[nodiscard]] ArgbImage Take() && { return std::move(image_); }

  private:
    ArgbImage image_;
};

} // namespace tilvane::picture
