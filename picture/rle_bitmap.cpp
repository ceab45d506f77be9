#include "picture/rle_bitmap.h"

#include "picture/bmp_header.h"

#include <algorithm>
#include <tuple>

namespace tilvane::picture {

namespace {

// Pictures wider than the largest Tilvane takes are not expanded.
constexpr std::int32_t kWidestPicture = 16384;
constexpr std::size_t kMostPaletteBytes = 256 * 4;

// The kept rows of the picture, top row first, one byte a pixel, while the runs are walked
// bottom row first as they are stored.
class KeptRows {
  public:
    KeptRows(int width, int height, int kept)
        : width_(width), height_(height), kept_(kept),
          pixels_(static_cast<std::size_t>(Stride()) * kept, '\0') {}

    [[nodiscard]] int Stride() const { return (width_ + 3) / 4 * 4; }
    [[nodiscard]] int Width() const { return width_; }

    void Set(int x, int yFromBottom, char index) {
        const int row = height_ - 1 - yFromBottom;
        if (x >= 0 && x < width_ && row >= 0 && row < kept_) {
            pixels_[static_cast<std::size_t>(row) * Stride() + x] = index;
        }
    }

    // The rows bottom row first, as an uncompressed BMP keeps them.
    [[nodiscard]] std::string BottomUp() const {
        std::string rows;
        rows.reserve(pixels_.size());
        for (int row = kept_ - 1; row >= 0; --row) {
            rows += pixels_.substr(static_cast<std::size_t>(row) * Stride(), Stride());
        }
        return rows;
    }

  private:
    int width_;
    int height_;
    int kept_;
    std::string pixels_;
};

// Walks the runs from `at` until the end of the picture or of the data. Pixels past a row's end
// are dropped without counting on, so runs that never end a line cost no more than their bytes.
void Expand(std::string_view bmp, std::size_t at, bool fourBits, int height, KeptRows& rows) {
    const int width = rows.Width();
    // How many of `count` pixels from the column x on fall within the row.
    const auto inRow = [width](int x, int count) { return std::min(count, width - x); };
    int x = 0;
    int y = 0;
    const auto byteAt = [&bmp](std::size_t i) { return static_cast<unsigned char>(bmp[i]); };
    // The n-th pixel of a run: a whole byte, or alternately its high and low nibble.
    const auto pixel = [fourBits](unsigned char packed, int n) {
        return static_cast<char>(!fourBits ? packed : n % 2 == 0 ? packed >> 4 : packed & 0x0F);
    };
    while (at + 1 < bmp.size() && y < height) {
        const int count = byteAt(at);
        const unsigned char value = byteAt(at + 1);
        at += 2;
        if (count > 0) {
            for (int n = 0; n < inRow(x, count); ++n) {
                rows.Set(x + n, y, pixel(value, n));
            }
            x += inRow(x, count);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (at + 1 >= bmp.size()) {
                return;
            }
            x += inRow(x, byteAt(at));
            y += byteAt(at + 1);
            at += 2;
        } else {
            const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
            const int shown = inRow(x, value);
            for (int n = 0; n < shown && at + (fourBits ? n / 2 : n) < bmp.size(); ++n) {
                rows.Set(x + n, y, pixel(byteAt(at + (fourBits ? n / 2 : n)), n));
            }
            x += shown;
            at += bytes + bytes % 2; // runs of literal pixels end on a 16-bit boundary
        }
    }
}

} // namespace

bool IsRunLength(const BmpHeaders& headers) {
    return headers.compression == kBmpRle8 || headers.compression == kBmpRle4;
}

std::optional<std::string> UncompressedFromRle(std::string_view bmp, const BmpHeaders& headers,
                                               int keptRows) {
    const auto [width, height, bitCount, compression, pixelOffset] = std::tuple(
        headers.width, headers.height, headers.bitCount, headers.compression, headers.pixelOffset);
    const bool rle8 = compression == kBmpRle8 && bitCount == 8;
    const bool rle4 = compression == kBmpRle4 && bitCount == 4;
    const std::size_t paletteStart = kBmpFileHeaderSize + headers.infoSize;
    // Everything between the headers and the pixels is taken for the palette, which holds at
    // most 256 colours: a larger gap is judged here, before it is copied.
    if ((!rle8 && !rle4) || width <= 0 || width > kWidestPicture || height <= 0 ||
        paletteStart > pixelOffset || pixelOffset > bmp.size() ||
        pixelOffset - paletteStart > kMostPaletteBytes) {
        return std::nullopt;
    }
    const int kept = std::min(height, keptRows);
    KeptRows rows(width, height, kept);
    Expand(bmp, pixelOffset, rle4, height, rows);

    // The same picture, uncompressed at 8 bits a pixel: the information header of 40 bytes
    // with the new height, depth, compression and size, then the original palette.
    const std::string_view palette = bmp.substr(paletteStart, pixelOffset - paletteStart);
    const std::string pixels = rows.BottomUp();
    std::string out = std::string(bmp.substr(0, kBmpHeadersEnd)).append(palette).append(pixels);
    SetBmpField<std::uint32_t>(out, kBmpFileSizeAt, static_cast<std::uint32_t>(out.size()));
    SetBmpField<std::uint32_t>(out, kBmpPixelOffsetAt,
                               static_cast<std::uint32_t>(kBmpHeadersEnd + palette.size()));
    SetBmpField<std::uint32_t>(out, kBmpInfoSizeAt, kBmpInfoHeaderSize);
    SetBmpField<std::int32_t>(out, kBmpHeightAt, kept);
    SetBmpField<std::uint16_t>(out, kBmpBitCountAt, 8);
    SetBmpField<std::uint32_t>(out, kBmpCompressionAt, kBmpUncompressed);
    SetBmpField<std::uint32_t>(out, kBmpImageSizeAt, static_cast<std::uint32_t>(pixels.size()));
    // The colour count says how many colours the palette holds: left at 0, a reader would take
    // 256 of them at 8 bits a pixel.
    SetBmpField<std::uint32_t>(out, kBmpColoursUsedAt,
                               static_cast<std::uint32_t>(palette.size() / 4));
    return out;
}

} // namespace tilvane::picture
