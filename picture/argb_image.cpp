/*
 * Builds images filled with one colour and cuts out their top-left part, copying it row by row
 * while keeping the whole picture's size on the copy.
 */
#include "picture/argb_image.h"

#include <algorithm>

namespace tilvane::picture {

ArgbImage::ArgbImage(int width, int height, core::Argb fill) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        wholeWidth_ = width;
        wholeHeight_ = height;
        // Offset(0, height) is width times height, the full pixel count; a zero or negative size
        // leaves the image null.
        pixels_.assign(Offset(0, height), fill);
    }
}

core::PixelRows<const core::Argb> ArgbImage::Rows() const {
    return {pixels_, width_, height_, width_};
}

core::PixelRows<core::Argb> ArgbImage::Rows() {
    return {pixels_, width_, height_, width_};
}

ArgbImage ArgbImage::TopLeft(int width, int height) const {
    if (width >= width_ && height >= height_) {
        return *this;
    }
    ArgbImage part(std::min(width, width_), std::min(height, height_));
    part.SetWholeSize(wholeWidth_, wholeHeight_);
    for (int y = 0; y < part.height_; ++y) {
        std::copy_n(Row(y), part.width_, part.Row(y));
    }
    return part;
}

} // namespace tilvane::picture
