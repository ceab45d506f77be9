#include "picture/bmp_decoding.h"

#include "picture/bitmap_rows.h"
#include "picture/bmp_header.h"
#include "picture/colour_conversion.h"
#include "picture/palette_indices.h"
#include "picture/picture_limits.h"
#include "picture/rle_bitmap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace tilvane::picture {

namespace {

constexpr std::int64_t kLargestPixelCount = std::int64_t{16384} * 16384;
// The colour masks of a header of 108 bytes and more: red, green, blue and alpha.
constexpr std::size_t kBmpHeaderMasksAt = kBmpHeadersEnd;
constexpr std::uint32_t kBmpVersion4InfoHeaderSize = 108;
constexpr std::uint32_t kBmpOldInfoHeaderSize = 12;

// Where one channel lies in a pixel of 16, 24 or 32 bits, and how its value is brought to 8 bits:
// the mask's lowest set bit; a mask of up to 8 bits is multiplied by 256 over the number of values
// it holds (a 5-bit value times 8), as Qt's reader scales it, and a wider mask keeps its top 8
// bits (Qt's reader multiplied those by 0, and a 10-bit picture came out black).
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t scale = 0;
    int dropped = 0;

    [[nodiscard]] int Of(std::uint32_t pixel) const {
        return static_cast<int>((((pixel & mask) >> shift) >> dropped) * scale);
    }

    // As an alpha channel: its largest value opaque, whatever its width, and the others
    // spread evenly below it, rounded.
    [[nodiscard]] int AlphaOf(std::uint32_t pixel) const {
        const std::uint64_t largest = mask >> shift;
        const std::uint64_t value = (pixel & mask) >> shift;
        return largest == 0 ? 0 : static_cast<int>((value * 255 + largest / 2) / largest);
    }
};

std::optional<Channel> ChannelOfMask(std::uint32_t mask) {
    constexpr int kChannelBits = 8;
    const int shift = mask == 0 ? 0 : std::countr_zero(mask);
    const std::uint32_t values = (mask >> shift) + 1;
    if (values == 0) {
        return std::nullopt;
    }
    const int width = std::bit_width(mask >> shift);
    if (width > kChannelBits) {
        return Channel{mask, shift, 1, width - kChannelBits};
    }
    return Channel{mask, shift, 256 / values};
}

struct Masks {
    Channel red;
    Channel green;
    Channel blue;
    Channel alpha;
    bool hasAlpha = false;
};

// The channels of a picture of 16, 24 or 32 bits a pixel; none for masks Qt's reader refuses.
std::optional<Masks> MasksOf(std::string_view bmp, const BmpHeaders& headers) {
    std::array<std::uint32_t, 4> given{};
    // A header read in the old layout gives no masks, however long it says it is.
    if (!headers.oldLayout && headers.infoSize >= kBmpVersion4InfoHeaderSize) {
        for (std::size_t i = 0; i < given.size(); ++i) {
            given[i] = BmpField<std::uint32_t>(bmp, kBmpHeaderMasksAt + 4 * i);
        }
    } else if (HasColourMasks(headers)) {
        const std::size_t at = kBmpFileHeaderSize + headers.infoSize;
        if (bmp.size() < at + kBmpColourMasksSize) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            given[i] = BmpField<std::uint32_t>(bmp, at + 4 * i);
        }
    }
    const bool bitFields = headers.compression == kBmpBitFields;
    if (!bitFields) {
        // Without masks of their own, 24 and 32 bits are 8 bits a channel, blue lowest, and 16
        // bits are 5 a channel, each brought to 8 by the same shifts Qt's reader uses.
        if (headers.bitCount == 16) {
            return Masks{{0x7C00, 7, 1, 0}, {0x03E0, 2, 1, 0}, {0x001F, 0, 8, 0}, {}, false};
        }
        Masks masks{{0xFF0000, 16, 1, 0}, {0x00FF00, 8, 1, 0}, {0x0000FF, 0, 1, 0}, {}, false};
        if (headers.bitCount == 32 && given[3] == 0xFF000000) {
            masks.alpha = Channel{0xFF000000, 24, 1, 0};
            masks.hasAlpha = true;
        }
        return masks;
    }
    const std::optional<Channel> red = ChannelOfMask(given[0]);
    const std::optional<Channel> green = ChannelOfMask(given[1]);
    const std::optional<Channel> blue = ChannelOfMask(given[2]);
    const std::optional<Channel> alpha = ChannelOfMask(given[3]);
    if (!red || !green || !blue || !alpha) {
        return std::nullopt;
    }
    return Masks{*red, *green, *blue, *alpha, given[3] != 0};
}

// The palette of a picture of 1, 2, 4 or 8 bits a pixel, read from straight after the information
// header; none when it runs past the data or holds more than 256 colours.
std::optional<std::vector<core::Argb>> PaletteOf(std::string_view bmp, const BmpHeaders& headers) {
    const std::int64_t colours = headers.coloursUsed != 0 ? std::int64_t{headers.coloursUsed}
                                                          : std::int64_t{1} << headers.bitCount;
    if (colours > 256) {
        return std::nullopt;
    }
    const std::size_t entryBytes = headers.infoSize == kBmpOldInfoHeaderSize ? 3 : 4;
    std::optional<std::vector<core::Argb>> palette = ReadPalette(
        bmp, kBmpFileHeaderSize + headers.infoSize, static_cast<std::size_t>(colours), entryBytes);
    if (!palette) {
        return std::nullopt;
    }
    // A 1-bit picture of one colour takes white for its other; an index past a larger palette
    // is transparent. Both as Qt's conversions make them.
    if (headers.bitCount == 1 && palette->size() < 2) {
        palette->push_back(Rgb(255, 255, 255));
    }
    return palette;
}

bool IsReadableKind(const BmpHeaders& headers) {
    const int bits = headers.bitCount;
    // Two bits a pixel is the Windows CE depth, four shades as four-shade art is drawn.
    return (bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
            bits == 32) &&
           headers.planes == 1 &&
           (headers.compression == kBmpUncompressed ||
            (headers.compression == kBmpBitFields && (bits == 16 || bits == 32)));
}

// Whether the header bytes Qt's reader reads are there: the 40 fields, or all of a header of 108
// bytes and more; the old layout's 12 bytes are there once the headers were read at all.
bool HeadersComplete(std::string_view bmp, const BmpHeaders& headers) {
    const std::size_t read = headers.oldLayout                                ? 0
                             : headers.infoSize >= kBmpVersion4InfoHeaderSize ? headers.infoSize
                                                                              : kBmpInfoHeaderSize;
    return bmp.size() >= kBmpFileHeaderSize + read;
}

// The pixel at `x` of a stored row.
core::Argb IndexedPixel(const unsigned char* row, int x, int bits,
                        const std::vector<core::Argb>& palette) {
    const unsigned index = PackedIndexAt(row, x, bits);
    return index < palette.size() ? palette[index] : 0;
}

core::Argb MaskedPixel(const unsigned char* row, int x, int bits, const Masks& masks) {
    const unsigned char* in = row + static_cast<std::ptrdiff_t>(x) * (bits / 8);
    std::uint32_t value = in[0] | std::uint32_t{in[1]} << 8;
    if (bits > 16) {
        value |= std::uint32_t{in[2]} << 16;
    }
    if (bits > 24) {
        value |= std::uint32_t{in[3]} << 24;
    }
    return Rgba(masks.red.Of(value), masks.green.Of(value), masks.blue.Of(value),
                masks.hasAlpha ? masks.alpha.AlphaOf(value) : core::kOpaque);
}

// The rows of an uncompressed BMP whose headers were read.
core::Outcome<> ReadStoredRows(std::string_view bmp, const std::optional<BmpHeaders>& headers,
                               int width, int height, PictureRows& sink) {
    const auto refused = [](std::string reason) { return core::Refusal{std::move(reason)}; };
    if (!headers || !HeadersComplete(bmp, *headers)) {
        return refused("the BMP's headers are damaged");
    }
    if (!IsReadableKind(*headers)) {
        return refused("a BMP of " + std::to_string(headers->bitCount) +
                       " bits a pixel in a layout Tilvane does not read");
    }
    const std::int64_t pictureWidth = headers->width;
    const std::int64_t rows = std::abs(std::int64_t{headers->height});
    if (pictureWidth <= 0 || rows == 0 || headers->height == INT_MIN ||
        pictureWidth * rows > kLargestPixelCount) {
        return refused("the BMP's header gives it no width or no height, or too many pixels");
    }
    // A picture in the old layout was decoded whole by the readers the window's pictures were
    // first read by, and is refused as they refused it; anything else is read a row at a time.
    if (headers->oldLayout && PastWholePictureLimit(pictureWidth, rows)) {
        return refused("a BMP of " + std::to_string(pictureWidth) + " x " + std::to_string(rows) +
                       " pixels is larger than Tilvane decodes");
    }
    const int bits = headers->bitCount;
    const std::optional<std::vector<core::Argb>> palette =
        bits <= 8 ? PaletteOf(bmp, *headers) : std::vector<core::Argb>();
    const std::optional<Masks> masks = bits > 8 ? MasksOf(bmp, *headers) : Masks();
    if (!palette || !masks) {
        return refused("the BMP's palette or colour masks are damaged");
    }
    const std::int64_t stride = BitmapStride(pictureWidth, bits);
    const std::int64_t rowsStart = BmpRowsStart(*headers);
    const auto size = static_cast<std::int64_t>(bmp.size());
    if (rowsStart > size || rows > (size - rowsStart) / stride) {
        return refused("the BMP ends before its last row");
    }
    const int keptWidth = static_cast<int>(std::min<std::int64_t>(pictureWidth, width));
    const int keptHeight = static_cast<int>(std::min<std::int64_t>(rows, height));
    sink.Begin(static_cast<int>(pictureWidth), static_cast<int>(rows), keptWidth, keptHeight);
    const bool bottomUp = headers->height > 0;
    for (int y = 0; y < keptHeight; ++y) {
        core::Argb* out = sink.Row(y);
        if (out == nullptr) {
            break;
        }
        const std::int64_t stored = bottomUp ? rows - 1 - y : y;
        const auto* row =
            reinterpret_cast<const unsigned char*>(bmp.data() + rowsStart + stored * stride);
        if (std::uint8_t* indices = bits <= 8 && sink.WantsIndices() ? sink.IndexRow(y) : nullptr) {
            for (int x = 0; x < keptWidth; ++x) {
                indices[x] = static_cast<std::uint8_t>(PackedIndexAt(row, x, bits));
            }
            if (core::Outcome<> within = IndicesWithin(indices, keptWidth, palette->size());
                !within) {
                return within;
            }
            continue;
        }
        for (int x = 0; x < keptWidth; ++x) {
            out[x] = bits <= 8 ? IndexedPixel(row, x, bits, *palette)
                               : MaskedPixel(row, x, bits, *masks);
        }
    }
    sink.End();
    return {};
}

// The rows of a run-length BMP's expanded runs handed on, the picture told as tall as its header
// says, however few of its rows were expanded.
class ExpandedRows final : public PictureRows {
  public:
    ExpandedRows(PictureRows& rows, int wholeHeight) : rows_(rows), wholeHeight_(wholeHeight) {}

    void Begin(int wholeWidth, int, int width, int height) override {
        rows_.Begin(wholeWidth, wholeHeight_, width, height);
    }
    [[nodiscard]] core::Argb* Row(int y) override { return rows_.Row(y); }
    void End() override { rows_.End(); }
    [[nodiscard]] bool WantsIndices() const override { return rows_.WantsIndices(); }
    [[nodiscard]] std::uint8_t* IndexRow(int y) override { return rows_.IndexRow(y); }

  private:
    PictureRows& rows_;
    int wholeHeight_;
};

// A run-length BMP, its runs expanded first, down to the area's rows alone: Qt's own reader left
// pixels unwritten wherever the runs fall short, so the runs are expanded here, and a BMP whose
// headers do not fit its data is refused.
core::Outcome<> ReadRunLengthRows(std::string_view bmp, const BmpHeaders& headers, int width,
                                  int height, PictureRows& rows) {
    // Its runs are expanded into the rows shown, held whole: judged before they are.
    if (headers.width > 0 && headers.height > 0 &&
        PastWholePictureLimit(headers.width, std::min(headers.height, height))) {
        return core::Refusal{"a run-length BMP of " + std::to_string(headers.width) + " x " +
                             std::to_string(headers.height) +
                             " pixels is larger than Tilvane decodes"};
    }
    const std::optional<std::string> expanded = UncompressedFromRle(bmp, headers, height);
    if (!expanded) {
        return core::Refusal{"the run-length BMP's headers do not fit its data"};
    }
    ExpandedRows expandedRows(rows, headers.height);
    return ReadStoredRows(*expanded, ReadBmpHeaders(*expanded), width, height, expandedRows);
}

} // namespace

bool IsBmp(std::string_view bytes) {
    return bytes.starts_with("BM");
}

core::Outcome<> JudgeBmpHeader(std::string_view bytes) {
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bytes);
    if (headers && (headers->width <= 0 || headers->height == 0 || headers->height == INT_MIN)) {
        return core::Refusal{"the BMP's header gives it no width or no height"};
    }
    return {};
}

core::Outcome<> ReadBmpRows(std::string_view bmp, int width, int height, PictureRows& rows) {
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bmp);
    if (headers && IsRunLength(*headers)) {
        return ReadRunLengthRows(bmp, *headers, width, height, rows);
    }
    return ReadStoredRows(bmp, headers, width, height, rows);
}

core::Outcome<ArgbImage> ReadBmpTopLeft(std::string_view bmp, int width, int height) {
    return ImageOfRows([&](PictureRows& rows) { return ReadBmpRows(bmp, width, height, rows); });
}

} // namespace tilvane::picture
