/*
 * Writes PNG files through libpng in two ways: EncodedIndexedPng turns a whole picture of palette
 * indices into one string, and OpaquePngRows streams rows to a Write callback as they are added.
 * Both route libpng's errors to LeaveOnError, which long-jumps back to the setjmp of a small
 * helper holding nothing with a destructor; that helper then returns false. Pictures past
 * kSmallPicturePixels take WriteQuickly's settings. OpaquePngRows is used in order: construct it,
 * Add rows from the top, then Finish. A failure at any step makes later Adds do nothing and makes
 * Finish report false.
 */
#include "picture/png_encoding.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <png.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace tilvane::picture {

namespace {

// libpng hands each piece of encoded output here. The io pointer is the std::string given to
// png_set_write_fn, so the whole PNG accumulates in that string.
void AppendToString(png_structp png, png_bytep data, std::size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Drops the message and jumps to the setjmp of whichever helper made the failing call.
[[noreturn]] void LeaveOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The most pixels a picture written with the encoder's default effort may have: the window's
// picture area, 256 x 128, and anything up to 16 times as large.
constexpr std::int64_t kSmallPicturePixels = std::int64_t{1024} * 512;

// For example, 1024 x 512 = 524288 pixels is not large, while 1025 x 512 is. The product is
// widened to 64 bits first, so 16384 x 16384 cannot overflow an int.
bool IsLarge(int width, int height) {
    return std::int64_t{width} * height > kSmallPicturePixels;
}

// Past the window's area, a picture of thousands of rows is written quickly rather than small,
// runs alone compressed: the encoder's default effort takes a minute on 16384 x 16384 pixels,
// and seconds on the 4096 x 4096 pixels --reverse may draw.
void WriteQuickly(png_structp png, bool indexed) {
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    // Packed indices are left unfiltered. RGB rows take the Sub filter, which turns a run of one
    // colour into a run of zeros for Z_RLE to collapse.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_SUB);
}

// The indices packed as the encoder takes them, `bits` a pixel, the leftmost pixel in the top
// bits, each row whole bytes.
std::vector<png_byte> PackedIndices(const PaletteIndices& picture, int bits) {
    // Each row is rounded up to whole bytes. For example, width 5 at 2 bits is 10 bits, and (10 +
    // 7) / 8 gives 2 bytes; the spare bits stay zero from the vector's zero fill.
    const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * bits + 7) / 8;
    std::vector<png_byte> bytes(rowBytes * static_cast<std::size_t>(picture.height));
    const int perByte = 8 / bits;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t index =
                picture.indices[static_cast<std::size_t>(y) * picture.width + x];
            // For 2 bits and x = 5: perByte is 4, x % 4 is 1, and the shift is 8 - 2 * 2 = 4, so
            // the index lands in bits 5..4 of the row's byte 1.
            const int shift = 8 - bits * (x % perByte + 1);
            bytes[rowBytes * y + static_cast<std::size_t>(x / perByte)] |=
                static_cast<png_byte>(index << shift);
        }
    }
    return bytes;
}

// Writes a palette PNG's header, palette and rows; false when the encoder gives up. Kept apart
// from anything with a destructor, which the long jump would pass over.
bool EncodeIndexed(png_structp png, png_infop info, const PaletteIndices& picture, int bits,
                   const png_color* colours, const png_byte* alphas, int entries, bool translucent,
                   png_bytepp rows) {
    // setjmp returns nonzero when LeaveOnError jumps back after any libpng failure below.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), bits, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, entries);
    if (translucent) {
        // Alpha is written only when some entry is not opaque, so an all-opaque palette gets no
        // tRNS chunk.
        png_set_tRNS(png, info, alphas, entries, nullptr);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

} // namespace

std::string EncodedIndexedPng(const PaletteIndices& picture, std::span<const core::Argb> palette) {
    constexpr std::size_t kMostColours = 16;
    // An empty string is returned for no pixels, for sizes past libpng's user limits, and for a
    // palette of no colours or of more than 16.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > PNG_USER_WIDTH_MAX ||
        picture.height > PNG_USER_HEIGHT_MAX || palette.empty() || palette.size() > kMostColours) {
        return {};
    }
    // 1 to 4 colours take 2 bits a pixel and 5 to 16 take 4. For example, 3 colours give 2 bits
    // and 9 give 4.
    const int bits = palette.size() <= 4 ? 2 : 4;
    std::array<png_color, kMostColours> colours{};
    std::array<png_byte, kMostColours> alphas{};
    bool translucent = false;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // ChannelOf at shifts 16, 8 and 0 takes red, green and blue out of each 0xAARRGGBB colour.
        colours[i] = {static_cast<png_byte>(core::ChannelOf(palette[i], 16)),
                      static_cast<png_byte>(core::ChannelOf(palette[i], 8)),
                      static_cast<png_byte>(core::ChannelOf(palette[i], 0))};
        alphas[i] = static_cast<png_byte>(core::AlphaOf(palette[i]));
        translucent = translucent || alphas[i] != core::kOpaque;
    }
    std::vector<png_byte> bytes = PackedIndices(picture, bits);
    // Every row has the same byte count, so dividing the total by the height, which is positive
    // after the check above, recovers it.
    const std::size_t rowBytes = bytes.size() / static_cast<std::size_t>(picture.height);
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = bytes.data() + y * rowBytes;
    }
    std::string encoded;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnError, IgnoreWarning);
    // info is created only when png was, so its null test below covers a failure of either
    // creation.
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr) {
        png_set_write_fn(png, &encoded, AppendToString, NoFlush);
        if (IsLarge(picture.width, picture.height)) {
            WriteQuickly(png, true);
        }
        written = EncodeIndexed(png, info, picture, bits, colours.data(), alphas.data(),
                                static_cast<int>(palette.size()), translucent, rows.data());
    }
    // The write struct is destroyed in every case, whether the write succeeded or not.
    png_destroy_write_struct(&png, &info);
    // A write that failed part way may have left partial output in the string; it is discarded in
    // favour of an empty result.
    return written ? encoded : std::string();
}

// libpng keeps the address of the write member, so the encoder's state lives behind a pointer
// where it does not move while libpng uses it.
struct OpaquePngRows::Encoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    std::vector<core::Argb> palette; // empty: RGB
    // A channel in which the palette's colours all differ, and each value's index in it.
    int shift = 0;
    // Maps a channel value to its palette index; only the entries for palette colours are set.
    std::array<png_byte, 256> indexOf{};
    // One encoded row. It is sized for three bytes a pixel, and packed 2-bit indices need far
    // less, so the same buffer serves both layouts.
    std::vector<png_byte> row;
    Write write;
    // Set once any step fails; from then on Add does nothing and Finish reports false.
    bool failed = false;
};

namespace {

// Each call on the encoder may leave by its long jump; nothing with a destructor lives here.
bool Started(png_structp png, png_infop info, int width, int height,
             const std::vector<png_color>& palette) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 palette.empty() ? 8 : 2,
                 palette.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    png_write_info(png, info);
    return true;
}

bool RowWritten(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_write_row(png, row);
    return true;
}

bool Ended(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_write_end(png, info);
    return true;
}

} // namespace

namespace {

void WriteOnward(png_structp png, png_bytep data, std::size_t length) {
    // The io pointer is the encoder's write member. A false return from it becomes a libpng error,
    // which long-jumps to the helper in progress.
    const auto& write = *static_cast<const OpaquePngRows::Write*>(png_get_io_ptr(png));
    if (!write({reinterpret_cast<const char*>(data), length})) {
        png_error(png, "the bytes could not be written");
    }
}

} // namespace

OpaquePngRows::OpaquePngRows(int width, int height, std::span<const core::Argb> palette,
                             Write write)
    : encoder_(std::make_unique<Encoder>()) {
    Encoder& e = *encoder_;
    e.width = width;
    e.write = std::move(write);
    const bool large = IsLarge(width, height);
    // Only large pictures with 1 to 4 colours are written as a palette; every other picture goes
    // out as 8-bit RGB.
    if (large && !palette.empty() && palette.size() <= 4) {
        // Tries red, then green, then blue, looking for one channel whose value differs for every
        // palette colour, so that a pixel's index can be read from that channel alone. For
        // example, 0xFF000000 and 0xFFFF0000 differ in red, so shift 16 is chosen.
        for (const int shift : {16, 8, 0}) {
            std::array<bool, 256> taken{};
            const bool distinct =
                std::all_of(palette.begin(), palette.end(), [&](core::Argb colour) {
                    // std::exchange marks the value as taken and returns whether it already was,
                    // so all_of fails at the first repeated value. A palette that holds the same
                    // colour twice therefore finds no channel.
                    return !std::exchange(
                        taken[static_cast<std::size_t>(core::ChannelOf(colour, shift))], true);
                });
            // If no channel separates every colour, e.palette stays empty and the picture is
            // written as RGB.
            if (distinct) {
                e.palette.assign(palette.begin(), palette.end());
                e.shift = shift;
                for (std::size_t i = 0; i < palette.size(); ++i) {
                    e.indexOf[static_cast<std::size_t>(core::ChannelOf(palette[i], shift))] =
                        static_cast<png_byte>(i);
                }
                break;
            }
        }
    }
    // A negative width yields an empty row buffer, and the failure check below then stops any use
    // of it.
    e.row.resize(static_cast<std::size_t>(std::max(width, 0)) * 3);
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LeaveOnError, IgnoreWarning);
    e.info = e.png != nullptr ? png_create_info_struct(e.png) : nullptr;
    e.failed = e.info == nullptr || width <= 0 || height <= 0 || width > PNG_USER_WIDTH_MAX ||
               height > PNG_USER_HEIGHT_MAX;
    if (!e.failed) {
        png_set_write_fn(e.png, &e.write, WriteOnward, NoFlush);
        if (large) {
            WriteQuickly(e.png, !e.palette.empty());
        }
        std::vector<png_color> colours;
        for (const core::Argb colour : e.palette) {
            colours.push_back({static_cast<png_byte>(core::ChannelOf(colour, 16)),
                               static_cast<png_byte>(core::ChannelOf(colour, 8)),
                               static_cast<png_byte>(core::ChannelOf(colour, 0))});
        }
        // A palette picture is written at 2 bits a pixel and an RGB picture at 8 bits a channel.
        // No transparency is written in either case.
        e.failed = !Started(e.png, e.info, width, height, colours);
    }
}

OpaquePngRows::~OpaquePngRows() {
    // libpng's state is destroyed whether or not Finish was called or succeeded.
    png_destroy_write_struct(&encoder_->png, &encoder_->info);
}

void OpaquePngRows::Add(const core::Argb* row) {
    Encoder& e = *encoder_;
    if (e.failed) {
        return;
    }
    png_byte* out = e.row.data();
    if (!e.palette.empty()) {
        // Four pixels a byte, the leftmost in the top bits, each told by its one channel.
        const auto indexAt = [&e, row](int x) {
            return x < e.width
                       ? e.indexOf[static_cast<std::size_t>(core::ChannelOf(row[x], e.shift))]
                       : png_byte{0};
        };
        for (int x = 0; x < e.width; x += 4) {
            *out++ = static_cast<png_byte>(indexAt(x) << 6 | indexAt(x + 1) << 4 |
                                           indexAt(x + 2) << 2 | indexAt(x + 3));
        }
    } else {
        // Only red, green and blue are written; each pixel's alpha byte is dropped.
        for (int x = 0; x < e.width; ++x) {
            *out++ = static_cast<png_byte>(core::ChannelOf(row[x], 16));
            *out++ = static_cast<png_byte>(core::ChannelOf(row[x], 8));
            *out++ = static_cast<png_byte>(core::ChannelOf(row[x], 0));
        }
    }
    // A failed row marks the encoder as failed, so later rows and Finish do not call libpng again
    // after its error.
    e.failed = !RowWritten(e.png, e.row.data());
}

bool OpaquePngRows::Finish() {
    Encoder& e = *encoder_;
    // Ended is reached only when every earlier step succeeded; it writes the chunks that close the
    // file.
    return !e.failed && Ended(e.png, e.info);
}

} // namespace tilvane::picture
