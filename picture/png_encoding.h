#pragma once

#include "picture/argb_image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::picture {

// A picture of palette indices, one byte a pixel, row after row.
struct PaletteIndices {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
};

// The picture as the bytes of a palette PNG, each pixel its index into `palette` (at most 16
// colours, alpha kept for each), so a palette-aware editor keeps the indices: 2 bits a pixel for
// up to four colours, 4 for more. Empty when PNG cannot hold it. Past 16 times the window's area
// it is written with less effort.
[[nodiscard]] std::string EncodedIndexedPng(const PaletteIndices& picture,
                                            std::span<const core::Argb> palette);

// A PNG of opaque pixels written a row at a time, top row first, so a picture area of any size
// need not be held whole: 8 bits a channel, with the encoder's default effort up to 16 times the
// window's area. A larger one is written with less effort; and where every pixel is one of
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
