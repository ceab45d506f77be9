#pragma once

#include "picture/argb_image.h"

#include <memory>
#include <string>

namespace tilvane::picture {

// The picture as the bytes of a PNG file, 8 bits a channel, with an alpha channel only when some
// pixel is not opaque; empty when PNG cannot hold it (no pixels, or more than its largest edge).
[[nodiscard]] std::string EncodedPng(const ArgbImage& picture);

// A PNG of opaque pixels written a row at a time, top row first, so a picture area of any size
// need not be held whole: the same bytes EncodedPng gives for the same picture. Its rows after
// a failure are passed over, and Finish then gives nothing.
class OpaquePngRows {
  public:
    OpaquePngRows(int width, int height);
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
