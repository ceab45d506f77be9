#include "picture/png_decoding.h"

#include "picture/byte_order.h"
#include "picture/palette_indices.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <png.h>
#include <vector>

namespace tilvane::picture {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::size_t kChunkOverhead = 12; // length, type and CRC
constexpr std::uint32_t kLargestChunkLength = 0x7FFFFFFF;

// Widest and tallest pictures the decoder accepts.
constexpr png_uint_32 kLargestEdge = 1u << 20;
// An interlaced picture spreads the rows the area shows over all seven passes, so every row of
// every pass is decoded, and the rows the area shows are kept whole until the last pass: at most
// 128 MiB at four bytes a pixel. A 16-bit RGBA picture of 32 million pixels (5792 x 5792) takes
// about 1 s, one of 64 million 3 s; past 32 million the picture is refused.
constexpr std::uint64_t kMostInterlacedPixels = std::uint64_t{32} << 20;
// Ancillary chunks (text, colour profiles) are decompressed by the decoder; this bounds them.
constexpr png_alloc_size_t kLargestChunkAllocation = 8u << 20;

// Between two rows the decoder reads the row's compressed data, which holds at most about the
// row itself, and the chunks' headers: this much beside twice the row is room enough for any
// writer's chunks, and bounds a file of millions of empty ones.
constexpr std::size_t kMostChunkBytesBetweenRows = std::size_t{1} << 20;

// Where the decoder reads from and where its errors go. Plain data only: it survives the
// decoder's long jump out of an error.
struct Source {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    // What the decoder has read since it last gave a row, and the most it may.
    std::size_t readSinceRow = 0;
    std::size_t mostBetweenRows = kMostBytesBeforeRows;
    char error[160] = {};
};

void ReadFromMemory(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position) {
        png_error(png, "the picture data ends early");
    }
    source->readSinceRow += length;
    if (source->readSinceRow > source->mostBetweenRows) {
        png_error(png, "the PNG holds far more data than its next row takes");
    }
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void KeepError(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::strncpy(source->error, message, sizeof source->error - 1);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// One decoding: the decoder's state and every buffer it fills live here, not on the stack of
// the function that may be left by a long jump.
class PngReader {
  public:
    explicit PngReader(std::string_view bytes) {
        source_.data = reinterpret_cast<const unsigned char*>(bytes.data());
        source_.size = static_cast<std::size_t>(bytes.size());
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source_, KeepError, IgnoreWarning);
        if (png_ != nullptr) {
            info_ = png_create_info_struct(png_);
        }
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Read(int maxWidth, int maxHeight, PictureRows& rows) {
        if (png_ == nullptr || info_ == nullptr) {
            std::strncpy(source_.error, "out of memory", sizeof source_.error - 1);
            return false;
        }
        if (setjmp(png_jmpbuf(png_))) {
            return false;
        }
        png_set_read_fn(png_, &source_, ReadFromMemory);
        png_set_user_limits(png_, kLargestEdge, kLargestEdge);
        png_set_chunk_malloc_max(png_, kLargestChunkAllocation);
        png_read_info(png_, info_);
        const png_uint_32 width = png_get_image_width(png_, info_);
        const png_uint_32 height = png_get_image_height(png_, info_);
        // The row as stored, before it is brought to 8-bit ARGB, and its filter byte.
        source_.mostBetweenRows =
            2 * (png_get_rowbytes(png_, info_) + 1) + kMostChunkBytesBetweenRows;
        indices_ = rows.WantsIndices() && png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE;
        const int passes = indices_ ? AskForIndices() : AskForEightBitArgb();
        if (passes > 1 && std::uint64_t{width} * height > kMostInterlacedPixels) {
            png_error(png_, "an interlaced PNG of more than 32 million pixels takes too long to "
                            "decode; save it without interlacing");
        }
        png_read_update_info(png_, info_);
        rowBytes_ = png_get_rowbytes(png_, info_);
        if (rowBytes_ != std::size_t{width} * (grey_ || indices_ ? 1 : 4)) {
            png_error(png_, "unexpected pixel layout");
        }
        const int keptWidth = static_cast<int>(std::min<png_uint_32>(width, maxWidth));
        const int keptHeight = static_cast<int>(std::min<png_uint_32>(height, maxHeight));
        // Each row is decoded whole, however little of it the area shows.
        const auto pixelBytes = static_cast<std::int64_t>(rowBytes_ / width);
        if (passes == 1 && PastDecodingBudget(static_cast<std::int64_t>(rowBytes_) * keptHeight,
                                              pixelBytes * keptWidth * keptHeight)) {
            png_error(png_, "the picture's rows are too wide to decode for the part the area "
                            "shows");
        }
        scratchRow_.assign(rowBytes_, 0);
        if (passes == 1) {
            // Rows below the ones wanted are never decoded: decoding stops there.
            rows.Begin(static_cast<int>(width), static_cast<int>(height), keptWidth, keptHeight);
            for (int y = 0; y < keptHeight; ++y) {
                core::Argb* out = rows.Row(y);
                if (out == nullptr) {
                    break;
                }
                ReadRow(scratchRow_.data());
                if (!CopyPixels(scratchRow_.data(), keptWidth, out, rows, y)) {
                    return false;
                }
            }
            rows.End();
            return true;
        }
        // An interlaced picture's passes each add pixels to the rows, so the kept rows keep
        // their buffers across the passes and are handed over at the end.
        keptRows_.assign(rowBytes_ * static_cast<std::size_t>(keptHeight), 0);
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                ReadRow(y < static_cast<png_uint_32>(keptHeight) ? keptRows_.data() + rowBytes_ * y
                                                                 : scratchRow_.data());
            }
        }
        rows.Begin(static_cast<int>(width), static_cast<int>(height), keptWidth, keptHeight);
        for (int y = 0; y < keptHeight; ++y) {
            core::Argb* out = rows.Row(y);
            if (out == nullptr) {
                break;
            }
            if (!CopyPixels(keptRows_.data() + rowBytes_ * static_cast<std::size_t>(y), keptWidth,
                            out, rows, y)) {
                return false;
            }
        }
        rows.End();
        return true;
    }

    [[nodiscard]] std::string Error() const { return source_.error; }

  private:
    void ReadRow(png_bytep row) {
        source_.readSinceRow = 0;
        png_read_row(png_, row, nullptr);
    }

    // Every kind of PNG (palette, grey, 16-bit, with or without alpha) comes out as one 32-bit
    // 0xAARRGGBB value a pixel, not premultiplied; 16-bit channels are rounded to 8 bits.
    // Returns the number of passes the rows are delivered in.
    int AskForEightBitArgb() {
        png_set_expand(png_);
        png_set_scale_16(png_);
        // A grey picture without transparency comes as one grey byte a pixel, made a pixel here:
        // faster than the decoder's own three steps to the same bytes.
        grey_ = png_get_color_type(png_, info_) == PNG_COLOR_TYPE_GRAY &&
                png_get_valid(png_, info_, PNG_INFO_tRNS) == 0;
        if (grey_) {
            return png_set_interlace_handling(png_);
        }
        png_set_gray_to_rgb(png_);
        png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
        if constexpr (std::endian::native == std::endian::little) {
            png_set_bgr(png_);
        } else {
            png_set_swap_alpha(png_);
        }
        return png_set_interlace_handling(png_);
    }

    // A palette picture's rows as its indices, one byte a pixel, whatever their depth.
    int AskForIndices() {
        png_colorp palette = nullptr;
        int colours = 0;
        png_get_PLTE(png_, info_, &palette, &colours);
        paletteColours_ = static_cast<std::size_t>(colours);
        // Each row's indices are checked against the palette as they are handed over; libpng's
        // own count of the highest would only repeat that.
        png_set_check_for_invalid_index(png_, 0);
        png_set_packing(png_);
        return png_set_interlace_handling(png_);
    }

    // A decoded row's first `width` pixels as 0xAARRGGBB values, or as the palette indices
    // the rows' receiver wants; false, the reason kept, for an index past the palette.
    bool CopyPixels(const png_byte* row, int width, core::Argb* out, PictureRows& rows, int y) {
        if (indices_) {
            if (const core::Outcome<> within = IndicesWithin(row, width, paletteColours_);
                !within) {
                std::strncpy(source_.error, within.Reason().c_str(), sizeof source_.error - 1);
                return false;
            }
            std::memcpy(rows.IndexRow(y), row, static_cast<std::size_t>(width));
            return true;
        }
        if (!grey_) {
            std::memcpy(out, row, static_cast<std::size_t>(width) * 4);
            return true;
        }
        for (int x = 0; x < width; ++x) {
            out[x] = 0xFF000000u | core::Argb{row[x]} * 0x010101u;
        }
        return true;
    }

    Source source_;
    bool indices_ = false;
    std::size_t paletteColours_ = 0;
    bool grey_ = false;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::size_t rowBytes_ = 0;
    std::vector<png_byte> keptRows_;
    std::vector<png_byte> scratchRow_;
};

} // namespace

bool IsPng(std::string_view bytes) {
    return bytes.starts_with(kSignature);
}

bool PngChunksFit(std::string_view bytes) {
    std::size_t position = kSignature.size();
    while (position + kChunkOverhead <= bytes.size() && position <= kMostBytesBeforeRows) {
        const auto length = BigEndianAt<std::uint32_t>(bytes, position);
        if (length > kLargestChunkLength || length > bytes.size() - position - kChunkOverhead) {
            return false;
        }
        const std::string_view type = bytes.substr(position + 4, 4);
        position += kChunkOverhead + length;
        // The picture's data is read a piece at a time, each checked as it is read.
        if (type == "IEND" || type == "IDAT") {
            return true;
        }
    }
    return position == bytes.size() || position > kMostBytesBeforeRows;
}

core::Outcome<> JudgePngHeader(std::string_view bytes) {
    // The signature, then the first chunk's length and type, then the width and height.
    constexpr std::size_t kIhdrEnd = 24;
    if (bytes.size() < kIhdrEnd) {
        return {};
    }
    if (BigEndianAt<std::uint32_t>(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return core::Refusal{"the PNG does not start with its header chunk"};
    }
    if (BigEndianAt<std::uint32_t>(bytes, 16) == 0 || BigEndianAt<std::uint32_t>(bytes, 20) == 0) {
        return core::Refusal{"the PNG's header gives it no width or no height"};
    }
    return {};
}

core::Outcome<> ReadPngRows(std::string_view bytes, int maxWidth, int maxHeight,
                            PictureRows& rows) {
    if (!PngChunksFit(bytes)) {
        return core::Refusal{"a PNG chunk runs past the end of the data"};
    }
    PngReader reader(bytes);
    if (!reader.Read(maxWidth, maxHeight, rows)) {
        return core::Refusal{reader.Error()};
    }
    return {};
}

core::Outcome<ArgbImage> ReadPngTopLeft(std::string_view bytes, int maxWidth, int maxHeight) {
    return ImageOfRows(
        [&](PictureRows& rows) { return ReadPngRows(bytes, maxWidth, maxHeight, rows); });
}

} // namespace tilvane::picture
