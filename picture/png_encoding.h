#pragma once

#include "picture/argb_image.h"

#include <memory>
#include <span>
#include <string>

namespace tilvane::picture {

// The picture as the bytes of a PNG file, 8 bits a channel, with an alpha channel only when some
// pixel is not opaque; empty when PNG cannot hold it (no pixels, or more than its largest edge).
[[nodiscard]] std::string EncodedPng(const ArgbImage& picture);

// A PNG of opaque pixels written a row at a time, top row first, so a picture area of any size
// need not be held whole: for a picture up to 16 times the window's area, the same bytes
// EncodedPng gives. A larger one is written with less effort; and where every pixel is one of
// the (at most four) colours of `palette`, as 2-bit indices into them, a quarter of the bytes.
// Its rows after a failure are passed over, and Finish then gives nothing.
class OpaquePngRows {
  public:
    OpaquePngRows(int width, int height, std::span<const core::Argb> palette = {});
    ~OpaquePngRows();
    OpaquePngRows(const OpaquePngRows&) = delete;
    OpaquePngRows& operator=(const OpaquePngRows&) = delete;

    void Add(const core::Argb* row);
    // The file's bytes, once every row is added; empty after a failure.
    [[nodiscard]] std::string Finish();

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

} // namespace tilvane::picture
