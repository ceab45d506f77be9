#pragma once

#include "core/compositing.h"

#include <cstddef>
#include <vector>

namespace tilvane::picture {

// A decoded picture: its pixels row by row from the top, each a core::Argb with alpha not
// premultiplied, one row straight after the other. Empty, with no pixels, for no picture.
class ArgbImage {
  public:
    ArgbImage() = default;
    ArgbImage(int width, int height, core::Argb fill = 0);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // The size of the whole picture these pixels are the top-left part of: their own size
    // unless a reader says the picture was larger.
    [[nodiscard]] int WholeWidth() const { return wholeWidth_; }
    [[nodiscard]] int WholeHeight() const { return wholeHeight_; }
    void SetWholeSize(int width, int height) {
        wholeWidth_ = width;
        wholeHeight_ = height;
    }
    [[nodiscard]] bool IsNull() const { return pixels_.empty(); }

    [[nodiscard]] core::Argb* Row(int y) { return pixels_.data() + Offset(0, y); }
    [[nodiscard]] const core::Argb* Row(int y) const { return pixels_.data() + Offset(0, y); }
    [[nodiscard]] core::Argb& At(int x, int y) { return pixels_[Offset(x, y)]; }
    [[nodiscard]] core::Argb At(int x, int y) const { return pixels_[Offset(x, y)]; }

    [[nodiscard]] core::PixelRows<const core::Argb> Rows() const;
    [[nodiscard]] core::PixelRows<core::Argb> Rows();

    // Its top-left `width` x `height` pixels, or all of it where it is smaller.
    [[nodiscard]] ArgbImage TopLeft(int width, int height) const;

    bool operator==(const ArgbImage&) const = default;

  private:
    [[nodiscard]] std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    int wholeWidth_ = 0;
    int wholeHeight_ = 0;
    std::vector<core::Argb> pixels_;
};

} // namespace tilvane::picture
