#pragma once

#include "picture/argb_image.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tilvane::picture {

// The picture as the bytes of a PNG file, 8 bits a channel, with an alpha channel only when some
// pixel is not opaque; empty when PNG cannot hold it (no pixels, or more than its largest edge).
// Past 16 times the window's area it is written with less effort, as OpaquePngRows writes it.
[[nodiscard]] std::string EncodedPng(const ArgbImage& picture);

// A PNG of opaque pixels written a row at a time, top row first, so a picture area of any size
// need not be held whole: for a picture up to 16 times the window's area, the same bytes
// EncodedPng gives. A larger one is written with less effort; and where every pixel is one of
// the (at most four) colours of `palette`, as 2-bit indices into them, a quarter of the bytes.
// The file's bytes go to `write` as they are made, so they need not be held either; its rows
// after a failure (or after `write` refused bytes) are passed over, and Finish then says so.
class OpaquePngRows {
  public:
    using Write = std::function<bool(std::string_view bytes)>;

    OpaquePngRows(int width, int height, std::span<const core::Argb> palette, Write write);
    ~OpaquePngRows();
    OpaquePngRows(const OpaquePngRows&) = delete;
    OpaquePngRows& operator=(const OpaquePngRows&) = delete;

    void Add(const core::Argb* row);
    // The file's last bytes written, once every row is added; false after a failure.
    [[nodiscard]] bool Finish();

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
};

} // namespace tilvane::picture
