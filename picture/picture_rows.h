#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

    // Whether the palette indices of a palette picture are wanted rather than its colours. The
    // reader of such a picture then asks IndexRow(y) right after Row(y) and writes the row's
    // indices there, one byte a pixel, its colours left unwritten; readers of other pictures never
    // ask it.
    [[nodiscard]] virtual bool WantsIndices() const { return false; }
    [[nodiscard]] virtual std::uint8_t* IndexRow(int) { return nullptr; }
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

// A picture decoded whole, handed over a row at a time, as far as the rows are wanted.
inline void HandOver(const ArgbImage& image, PictureRows& rows) {
    rows.Begin(image.WholeWidth(), image.WholeHeight(), image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        core::Argb* row = rows.Row(y);
        if (row == nullptr) {
            break;
        }
        std::copy_n(image.Row(y), image.Width(), row);
    }
    rows.End();
}

// What a row reader, called as `read(rows)`, hands over, kept as an image; its refusal when it
// refuses.
template <typename Read> core::Outcome<ArgbImage> ImageOfRows(Read read) {
    ImageRows image;
    if (const core::Outcome<> handed = read(image); !handed) {
        return core::Refusal{handed.Reason()};
    }
    return std::move(image).Take();
}

} // namespace tilvane::picture
