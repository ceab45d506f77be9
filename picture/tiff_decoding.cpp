#include "picture/tiff_decoding.h"

#include "picture/colour_conversion.h"
#include "picture/palette_indices.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <tiffio.h>
#include <vector>

namespace tilvane::picture {

namespace {

// libtiff reads from memory through these; the handle is the reading position in the bytes.
struct MemoryFile {
    std::string_view bytes;
    toff_t position = 0;
};

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const auto total = static_cast<toff_t>(file->bytes.size());
    const toff_t available = file->position < total ? total - file->position : 0;
    const auto count = std::min<toff_t>(static_cast<toff_t>(size), available);
    std::memcpy(buffer, file->bytes.data() + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    const auto total = static_cast<toff_t>(file->bytes.size());
    file->position = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? file->position + offset
                                          : total + offset;
    return file->position;
}

int Close(thandle_t) {
    return 0;
}

toff_t Size(thandle_t handle) {
    return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->bytes.size());
}

// Damaged files are reported through the return values; libtiff's own messages are not wanted.
void Quiet(const char*, const char*, va_list) {}

// The fields of a TIFF's first picture that say how its pixels are stored.
struct TiffLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samples = 0;
    uint16_t bits = 0;
    uint16_t photometric = 0;
    bool photometricGiven = false;
    uint16_t planar = 0;
    uint16_t compression = 0;
    uint16_t sampleFormat = 0;
    uint16_t orientation = 0;
    // The kind of the first extra sample, where one is given: its alpha is stored premultiplied,
    // straight, or unspecified.
    std::optional<uint16_t> extraKind;
    bool straightAlpha = false;
};

TiffLayout LayoutOf(TIFF* tiff) {
    TiffLayout layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    layout.photometricGiven = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric) == 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    if (TIFFGetField(tiff, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat) != 1) {
        layout.sampleFormat = SAMPLEFORMAT_VOID;
    }
    // Rows lie in the order the file stores them, whatever orientation it gives.
    if (TIFFGetField(tiff, TIFFTAG_ORIENTATION, &layout.orientation) != 1 ||
        layout.orientation < ORIENTATION_TOPLEFT || layout.orientation > ORIENTATION_LEFTBOT) {
        layout.orientation = ORIENTATION_TOPLEFT;
    }
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 && extraCount > 0) {
        layout.extraKind = extraKinds[0];
    }
    layout.straightAlpha = extraCount == 1 && layout.extraKind == EXTRASAMPLE_UNASSALPHA;
    return layout;
}

// Whether the picture is one the straight-alpha reader takes: 8-bit RGBA in strips, pixels
// interleaved, its one extra sample straight alpha.
bool HasStraightAlpha(TIFF* tiff, const TiffLayout& layout) {
    return layout.samples == 4 && layout.bits == 8 && layout.photometricGiven &&
           layout.photometric == PHOTOMETRIC_RGB && layout.planar == PLANARCONFIG_CONTIG &&
           !TIFFIsTiled(tiff) && layout.straightAlpha;
}

// The widest and tallest TIFF read: 2^31 - 1 pixels, past which a size is no int.
constexpr uint32_t kLargestEdge = 0x7FFFFFFF;

// The most one strip or tile may take decoded: libtiff holds one whole while it decodes it.
constexpr std::int64_t kMostStripBytes = std::int64_t{128} << 20;

// Refused when a TIFF cannot be read within the bounds, or the same way every time.
core::Outcome<> JudgeLayout(TIFF* tiff, const TiffLayout& layout) {
    if (layout.sampleFormat == SAMPLEFORMAT_IEEEFP) {
        return core::Refusal{"a TIFF of floating-point samples is not read"};
    }
    if (layout.photometricGiven && layout.photometric == PHOTOMETRIC_RGB && layout.samples < 3) {
        return core::Refusal{"the TIFF says its pixels are RGB but gives them " +
                             std::to_string(layout.samples) + " sample"};
    }
    // Samples in separate planes are converted a strip or tile of every plane at once.
    const std::int64_t planesAtOnce =
        layout.planar == PLANARCONFIG_SEPARATE ? std::max<std::int64_t>(layout.samples, 1) : 1;
    const std::int64_t piece =
        (TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff)) * planesAtOnce;
    if (piece > kMostStripBytes) {
        return core::Refusal{"a strip of the TIFF takes more than " +
                             std::to_string(kMostStripBytes >> 20) + " MiB to decode"};
    }
    if ((layout.compression == COMPRESSION_JPEG || layout.compression == COMPRESSION_OJPEG) &&
        std::int64_t{layout.width} * layout.height * layout.samples * 2 >
            kMostJpegCoefficientBytes) {
        return core::Refusal{"a JPEG-compressed TIFF of " + std::to_string(layout.width) + " x " +
                             std::to_string(layout.height) + " pixels takes more than " +
                             std::to_string(kMostJpegCoefficientBytes >> 20) + " MiB to decode"};
    }
    return {};
}

// A picture stored in straight alpha, its stored values kept as they are.
std::optional<ArgbImage> ReadStraightAlpha(TIFF* tiff, const TiffLayout& layout, int maxWidth,
                                           int maxHeight) {
    const int keptWidth = static_cast<int>(std::min<uint32_t>(layout.width, maxWidth));
    const int keptHeight = static_cast<int>(std::min<uint32_t>(layout.height, maxHeight));
    std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
    ArgbImage image(keptWidth, keptHeight);
    bool complete = row.size() >= std::size_t{layout.width} * 4;
    for (int y = 0; complete && y < keptHeight; ++y) {
        complete = TIFFReadScanline(tiff, row.data(), static_cast<uint32_t>(y)) == 1;
        core::Argb* out = image.Row(y);
        for (int x = 0; complete && x < keptWidth; ++x) {
            const uint8_t* in = row.data() + 4 * x;
            out[x] = Rgba(in[0], in[1], in[2], in[3]);
        }
    }
    return complete ? std::optional(image) : std::nullopt;
}

// A picture whose samples lie in separate planes, which Qt's reader leaves partly unwritten:
// read whole by libtiff's own conversion to 8-bit RGBA (alpha premultiplied), then cut.
std::optional<ArgbImage> ReadSeparatePlanes(TIFF* tiff, const TiffLayout& layout, int maxWidth,
                                            int maxHeight) {
    std::vector<uint32_t> raster(std::size_t{layout.width} * layout.height);
    if (TIFFReadRGBAImageOriented(tiff, layout.width, layout.height, raster.data(),
                                  ORIENTATION_TOPLEFT, 0) != 1) {
        return std::nullopt;
    }
    const int keptWidth = static_cast<int>(std::min<uint32_t>(layout.width, maxWidth));
    const int keptHeight = static_cast<int>(std::min<uint32_t>(layout.height, maxHeight));
    ArgbImage image(keptWidth, keptHeight);
    for (int y = 0; y < keptHeight; ++y) {
        core::Argb* out = image.Row(y);
        const uint32_t* in = raster.data() + std::size_t{layout.width} * y;
        for (int x = 0; x < keptWidth; ++x) {
            out[x] = Unpremultiplied(
                Rgba(static_cast<int>(TIFFGetR(in[x])), static_cast<int>(TIFFGetG(in[x])),
                     static_cast<int>(TIFFGetB(in[x])), static_cast<int>(TIFFGetA(in[x]))));
        }
    }
    return image;
}

// How a TIFF's pixels are read, by their kind: the kinds of one sample of 1, 8 or 16 bits and
// RGB of 16 bits are read from the stored rows; anything else through libtiff's own conversion
// to 8-bit RGBA. Where a palette picture's indices are wanted, its stored rows are read at any
// depth.
enum class TiffKind { Bilevel, Grey, Indexed, Grey16, Rgb16, Rgba16, ThroughLibtiff };

// The depths a palette picture's indices are read at.
bool IsIndexDepth(uint16_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

TiffKind KindOf(const TiffLayout& layout, bool indicesWanted) {
    const bool grey = layout.photometric == PHOTOMETRIC_MINISBLACK ||
                      layout.photometric == PHOTOMETRIC_MINISWHITE;
    const bool blackIsZero = layout.photometric == PHOTOMETRIC_MINISBLACK;
    const bool rgb = layout.photometric == PHOTOMETRIC_RGB;
    if (indicesWanted && layout.photometric == PHOTOMETRIC_PALETTE && layout.samples == 1 &&
        IsIndexDepth(layout.bits)) {
        return TiffKind::Indexed;
    }
    if (grey && layout.bits == 1 && layout.samples == 1) {
        return TiffKind::Bilevel;
    }
    if (blackIsZero && layout.bits == 8 && layout.samples == 1) {
        return TiffKind::Grey;
    }
    if (blackIsZero && layout.bits == 16 && layout.samples == 1) {
        return TiffKind::Grey16;
    }
    if ((grey || layout.photometric == PHOTOMETRIC_PALETTE) && layout.bits == 8 &&
        layout.samples == 1) {
        return TiffKind::Indexed;
    }
    if (rgb && layout.bits == 16) {
        return layout.samples < 4 ? TiffKind::Rgb16 : TiffKind::Rgba16;
    }
    return TiffKind::ThroughLibtiff;
}

// The bytes one pixel takes in a stored row of a kind of whole bytes: 16-bit RGB keeps every
// sample it stores, extra ones past alpha too, though only the first four are read.
std::size_t PixelBytesOf(TiffKind kind, uint16_t samples) {
    switch (kind) {
    case TiffKind::Grey16:
        return 2;
    case TiffKind::Rgb16:
    case TiffKind::Rgba16:
        return std::size_t{2} * samples;
    default:
        return 1;
    }
}

// The bytes a stored row of the kind takes in the picture Qt's reader reads it into, or its
// samples where they take more; a TIFF whose rows are longer is refused, as that reader refuses
// it.
std::size_t RowBytesOf(TiffKind kind, const TiffLayout& layout) {
    const std::size_t pixels = layout.width;
    switch (kind) {
    case TiffKind::Bilevel:
        return (pixels + 31) / 32 * 4;
    case TiffKind::Grey:
    case TiffKind::Indexed:
        return (pixels + 3) / 4 * 4;
    case TiffKind::Grey16:
        return (pixels * 2 + 3) / 4 * 4;
    default:
        return pixels * std::max<std::size_t>(8, PixelBytesOf(kind, layout.samples));
    }
}

// The colours of an indexed picture: greys from white down for a picture whose 0 is white, or
// the colour map's top 8 bits of each 16-bit value, as libtiff brings them to 8 bits. The colour
// map holds an entry for each index the depth can store.
std::optional<std::vector<core::Argb>> ColourTableOf(TIFF* tiff, const TiffLayout& layout) {
    std::vector<core::Argb> table(std::size_t{1} << layout.bits);
    if (layout.photometric == PHOTOMETRIC_MINISWHITE) {
        for (int i = 0; i < 256; ++i) {
            table[static_cast<std::size_t>(i)] = Rgb(255 - i, 255 - i, 255 - i);
        }
        return table;
    }
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue) != 1 || red == nullptr ||
        green == nullptr || blue == nullptr) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = Rgb(red[i] >> 8, green[i] >> 8, blue[i] >> 8);
    }
    return table;
}

uint16_t SampleAt(const uint8_t* pixel, std::size_t index) {
    uint16_t sample = 0;
    std::memcpy(&sample, pixel + 2 * index, sizeof sample);
    return sample;
}

// A pixel of 16-bit samples, red, green, blue and maybe alpha, brought to 8 bits a channel; a
// premultiplied one divided by its alpha after.
core::Argb SixteenBitPixel(const uint8_t* pixel, bool alpha, bool premultiplied) {
    const core::Argb eightBits =
        Rgba(EightBitsOf16(SampleAt(pixel, 0)), EightBitsOf16(SampleAt(pixel, 1)),
             EightBitsOf16(SampleAt(pixel, 2)), alpha ? EightBitsOf16(SampleAt(pixel, 3)) : 255);
    return premultiplied ? Unpremultiplied(eightBits) : eightBits;
}

// How the stored rows of a kind become pixels.
struct StoredPixels {
    TiffKind kind = TiffKind::Grey;
    std::size_t pixelBytes = 1;
    // Below 8 bits, a pixel's bits packed with its neighbours'.
    uint16_t bits = 8;
    bool blackIsZero = false;
    // Alpha stored unspecified, or said to be straight, is taken as it is.
    bool premultiplied = false;
    std::vector<core::Argb> table; // an indexed picture's colours

    // The bytes a row of `pixels` takes as stored.
    [[nodiscard]] std::size_t RowBytes(std::size_t pixels) const {
        return bits < 8 ? pixels * bits / 8 : pixels * pixelBytes;
    }

    // The palette indices of the first `count` pixels of a stored row, or of a tile's row.
    void Indices(const uint8_t* row, int count, uint8_t* out) const {
        for (int x = 0; x < count; ++x) {
            out[x] = static_cast<uint8_t>(PackedIndexAt(row, x, bits));
        }
    }

    // The first `count` pixels of a stored row, or of a tile's row.
    void Convert(const uint8_t* row, int count, core::Argb* out) const {
        for (int x = 0; x < count; ++x) {
            const uint8_t* pixel = row + pixelBytes * static_cast<std::size_t>(x);
            switch (kind) {
            case TiffKind::Bilevel: {
                const bool set = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
                out[x] = set == blackIsZero ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
                break;
            }
            case TiffKind::Grey:
                out[x] = Rgb(*pixel, *pixel, *pixel);
                break;
            case TiffKind::Indexed:
                out[x] = table[*pixel];
                break;
            case TiffKind::Grey16: {
                const int grey = EightBitsOf16(SampleAt(pixel, 0));
                out[x] = Rgb(grey, grey, grey);
                break;
            }
            default:
                out[x] = SixteenBitPixel(pixel, kind == TiffKind::Rgba16,
                                         kind == TiffKind::Rgba16 && premultiplied);
            }
        }
    }
};

std::optional<StoredPixels> StoredPixelsOf(TIFF* tiff, const TiffLayout& layout, TiffKind kind) {
    StoredPixels pixels{kind,
                        PixelBytesOf(kind, layout.samples),
                        kind == TiffKind::Bilevel ? uint16_t{1} : layout.bits,
                        layout.photometric == PHOTOMETRIC_MINISBLACK,
                        layout.extraKind.has_value() &&
                            layout.extraKind != EXTRASAMPLE_UNSPECIFIED &&
                            layout.extraKind != EXTRASAMPLE_UNASSALPHA,
                        {}};
    if (kind == TiffKind::Indexed) {
        std::optional<std::vector<core::Argb>> table = ColourTableOf(tiff, layout);
        if (!table) {
            return std::nullopt;
        }
        pixels.table = std::move(*table);
    }
    return pixels;
}

constexpr std::string_view kDamaged = "the TIFF's data is damaged";

// The part the area shows, in bytes as stored (a whole byte for a pixel of fewer bits): what
// decoding more than a reader's budget is measured against.
std::int64_t ShownBytes(const StoredPixels& pixels, int keptWidth, int keptHeight) {
    return static_cast<std::int64_t>(pixels.pixelBytes) * keptWidth * keptHeight;
}

core::Refusal TooWideToDecode(const TiffLayout& layout, std::string_view pieces) {
    return {"a TIFF of " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
            " pixels stores its rows in " + std::string(pieces) +
            " that take too long to decode for the part the area shows"};
}

// Whether the rows are handed over as the palette indices they store.
bool WantsPaletteIndices(const PictureRows& rows, const StoredPixels& pixels,
                         const TiffLayout& layout) {
    return rows.WantsIndices() && pixels.kind == TiffKind::Indexed &&
           layout.photometric == PHOTOMETRIC_PALETTE;
}

// Rows in strips, read a scanline at a time; each decoded whole, however wide.
core::Outcome<> HandOverStrips(TIFF* tiff, const TiffLayout& layout, const StoredPixels& pixels,
                               std::size_t rowBytes, int keptWidth, int keptHeight,
                               PictureRows& rows) {
    const std::int64_t scanline = TIFFScanlineSize64(tiff);
    if (scanline <= 0 || static_cast<std::size_t>(scanline) > rowBytes) {
        return core::Refusal{std::string(kDamaged)};
    }
    if (PastDecodingBudget(scanline * keptHeight, ShownBytes(pixels, keptWidth, keptHeight))) {
        return TooWideToDecode(layout, "strips");
    }
    const bool indices = WantsPaletteIndices(rows, pixels, layout);
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < keptHeight; ++y) {
        core::Argb* out = rows.Row(y);
        if (out == nullptr) {
            break;
        }
        if (TIFFReadScanline(tiff, row.data(), static_cast<uint32_t>(y)) < 0) {
            return core::Refusal{std::string(kDamaged)};
        }
        if (indices) {
            pixels.Indices(row.data(), keptWidth, rows.IndexRow(y));
        } else {
            pixels.Convert(row.data(), keptWidth, out);
        }
    }
    rows.End();
    return {};
}

// Rows in tiles, read a row of tiles at a time: only the tiles the area's columns reach, each
// converted into a band of the area's width, which is then handed over a row at a time.
core::Outcome<> HandOverTiles(TIFF* tiff, const TiffLayout& layout, const StoredPixels& pixels,
                              int keptWidth, int keptHeight, PictureRows& rows) {
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    const std::int64_t tileBytes = TIFFTileSize64(tiff);
    if (tileWidth == 0 || tileLength == 0 || tileWidth % 16 != 0 || tileLength % 16 != 0 ||
        tileBytes <= 0) {
        return core::Refusal{std::string(kDamaged)};
    }
    const std::size_t tileRowBytes = pixels.RowBytes(tileWidth);
    if (static_cast<std::size_t>(tileBytes) / tileLength < tileRowBytes) {
        return core::Refusal{std::string(kDamaged)};
    }
    const std::int64_t tilesAcross = (keptWidth + std::int64_t{tileWidth} - 1) / tileWidth;
    const std::int64_t tilesDown = (keptHeight + std::int64_t{tileLength} - 1) / tileLength;
    if (PastDecodingBudget(tileBytes * tilesAcross * tilesDown,
                           ShownBytes(pixels, keptWidth, keptHeight))) {
        return TooWideToDecode(layout, "tiles");
    }
    const auto bandLines = static_cast<int>(std::min<std::int64_t>(tileLength, keptHeight));
    if (PastWholePictureLimit(keptWidth, bandLines)) {
        return core::Refusal{"a TIFF of " + std::to_string(layout.width) + " x " +
                             std::to_string(layout.height) +
                             " pixels stores its rows in tiles of " + std::to_string(tileLength) +
                             " rows, too tall to read across the area"};
    }
    const bool indices = WantsPaletteIndices(rows, pixels, layout);
    std::vector<uint8_t> tile(static_cast<std::size_t>(tileBytes));
    std::vector<core::Argb> band(indices ? 0 : static_cast<std::size_t>(keptWidth) * bandLines);
    std::vector<uint8_t> indexBand(indices ? static_cast<std::size_t>(keptWidth) * bandLines : 0);
    for (int top = 0; top < keptHeight; top += bandLines) {
        const int lines = std::min(bandLines, keptHeight - top);
        for (int left = 0; left < keptWidth; left += static_cast<int>(tileWidth)) {
            if (TIFFReadTile(tiff, tile.data(), static_cast<uint32_t>(left),
                             static_cast<uint32_t>(top), 0, 0) < 0) {
                return core::Refusal{std::string(kDamaged)};
            }
            const int count = std::min(static_cast<int>(tileWidth), keptWidth - left);
            for (int line = 0; line < lines; ++line) {
                const uint8_t* tileRow =
                    tile.data() + tileRowBytes * static_cast<std::size_t>(line);
                const std::size_t at = static_cast<std::size_t>(keptWidth) * line + left;
                if (indices) {
                    pixels.Indices(tileRow, count, indexBand.data() + at);
                } else {
                    pixels.Convert(tileRow, count, band.data() + at);
                }
            }
        }
        for (int line = 0; line < lines; ++line) {
            core::Argb* out = rows.Row(top + line);
            if (out == nullptr) {
                rows.End();
                return {};
            }
            const std::size_t at = static_cast<std::size_t>(keptWidth) * line;
            if (indices) {
                std::copy_n(indexBand.data() + at, keptWidth, rows.IndexRow(top + line));
            } else {
                std::copy_n(band.data() + at, keptWidth, out);
            }
        }
    }
    rows.End();
    return {};
}

// The stored rows the area shows, handed over a row at a time; refused when the data is
// damaged, its strips or tiles do not fit the picture, or decoding them would cost too much.
core::Outcome<> HandOverStoredRows(TIFF* tiff, const TiffLayout& layout, TiffKind kind,
                                   int keptWidth, int keptHeight, PictureRows& rows) {
    const std::optional<StoredPixels> pixels = StoredPixelsOf(tiff, layout, kind);
    if (!pixels) {
        return core::Refusal{std::string(kDamaged)};
    }
    rows.Begin(static_cast<int>(layout.width), static_cast<int>(layout.height), keptWidth,
               keptHeight);
    return TIFFIsTiled(tiff) != 0
               ? HandOverTiles(tiff, layout, *pixels, keptWidth, keptHeight, rows)
               : HandOverStrips(tiff, layout, *pixels, RowBytesOf(kind, layout), keptWidth,
                                keptHeight, rows);
}

// Any other picture, by libtiff's conversion to 8-bit RGBA of the rows the area shows alone, in
// the order the file stores them; alpha is premultiplied unless the file leaves it unspecified.
std::optional<ArgbImage> ReadThroughLibtiff(TIFF* tiff, const TiffLayout& layout, int maxWidth,
                                            int maxHeight) {
    char message[1024] = {};
    TIFFRGBAImage converter;
    if (TIFFRGBAImageOK(tiff, message) != 1 ||
        TIFFRGBAImageBegin(&converter, tiff, 1, message) != 1) {
        return std::nullopt;
    }
    converter.req_orientation = layout.orientation;
    const auto keptWidth = std::min<uint32_t>(layout.width, maxWidth);
    const auto keptHeight = std::min<uint32_t>(layout.height, maxHeight);
    std::vector<uint32_t> raster(std::size_t{keptWidth} * keptHeight);
    const bool read = TIFFRGBAImageGet(&converter, raster.data(), keptWidth, keptHeight) == 1;
    TIFFRGBAImageEnd(&converter);
    if (!read) {
        return std::nullopt;
    }
    // libtiff gives the alpha of RGB with an extra sample premultiplied, unless the file leaves
    // it unspecified; of 8-bit grey with one, as the file stores it.
    const bool greyAlpha = (layout.photometric == PHOTOMETRIC_MINISBLACK ||
                            layout.photometric == PHOTOMETRIC_MINISWHITE) &&
                           layout.samples == 2 && layout.bits == 8 && layout.extraKind.has_value();
    const bool alpha = layout.samples >= 4 || greyAlpha;
    const bool premultiplied = greyAlpha ? layout.extraKind == EXTRASAMPLE_ASSOCALPHA
                                         : layout.samples >= 4 && layout.extraKind.has_value() &&
                                               layout.extraKind != EXTRASAMPLE_UNSPECIFIED;
    ArgbImage image(static_cast<int>(keptWidth), static_cast<int>(keptHeight));
    for (uint32_t y = 0; y < keptHeight; ++y) {
        for (uint32_t x = 0; x < keptWidth; ++x) {
            const uint32_t in = raster[std::size_t{keptWidth} * y + x];
            const core::Argb pixel =
                Rgba(static_cast<int>(TIFFGetR(in)), static_cast<int>(TIFFGetG(in)),
                     static_cast<int>(TIFFGetB(in)), alpha ? static_cast<int>(TIFFGetA(in)) : 255);
            image.At(static_cast<int>(x), static_cast<int>(y)) =
                premultiplied ? Unpremultiplied(pixel) : pixel;
        }
    }
    return image;
}

} // namespace

bool IsTiff(std::string_view bytes) {
    using namespace std::string_view_literals;
    return bytes.starts_with("II*\0"sv) || bytes.starts_with("MM\0*"sv);
}

namespace {

// `asTheWindowWas`: a picture past the bound of one decoded whole is refused whatever its kind,
// as the readers the window's pictures were first read by refused it.
core::Outcome<> ReadRows(std::string_view bytes, int maxWidth, int maxHeight, PictureRows& rows,
                         bool asTheWindowWas) {
    TIFFSetErrorHandler(Quiet);
    TIFFSetWarningHandler(Quiet);
    MemoryFile file{bytes, 0};
    // "O": where each strip or tile lies is read when it is needed, not for millions of strips
    // at once.
    // Closed however the reading ends, an allocation that fails included.
    const std::unique_ptr<TIFF, decltype(&TIFFClose)> open(
        TIFFClientOpen("picture", "rmO", &file, Read, Write, Seek, Close, Size, nullptr, nullptr),
        TIFFClose);
    TIFF* tiff = open.get();
    if (tiff == nullptr) {
        return core::Refusal{"the TIFF's header is damaged"};
    }
    const TiffLayout layout = LayoutOf(tiff);
    const TiffKind kind = KindOf(layout, rows.WantsIndices());
    // Rows stored as they are shown are handed over as they are read; any other picture is
    // converted whole, within the bound of a picture decoded whole.
    const bool stored = kind != TiffKind::ThroughLibtiff && !HasStraightAlpha(tiff, layout) &&
                        !(layout.planar == PLANARCONFIG_SEPARATE && layout.samples > 1);
    const std::string size = std::to_string(layout.width) + " x " + std::to_string(layout.height);
    if (layout.width == 0 || layout.height == 0 || !layout.photometricGiven) {
        return core::Refusal{"the TIFF gives no width, height or colour kind"};
    }
    // A picture's size is told on as an int, whatever part of it is read.
    if (layout.width > kLargestEdge || layout.height > kLargestEdge) {
        return core::Refusal{"a TIFF of " + size + " pixels is wider or taller than any picture"};
    }
    if ((!stored || asTheWindowWas) && PastWholePictureLimit(layout.width, layout.height)) {
        return core::Refusal{"a TIFF of " + size + " pixels is larger than Tilvane decodes"};
    }
    if (core::Outcome<> fits = JudgeLayout(tiff, layout); !fits) {
        return fits;
    }
    if (stored) {
        const int keptWidth = static_cast<int>(std::min<uint32_t>(layout.width, maxWidth));
        const int keptHeight = static_cast<int>(std::min<uint32_t>(layout.height, maxHeight));
        return HandOverStoredRows(tiff, layout, kind, keptWidth, keptHeight, rows);
    }
    std::optional<ArgbImage> picture;
    if (HasStraightAlpha(tiff, layout)) {
        picture = ReadStraightAlpha(tiff, layout, maxWidth, maxHeight);
    } else if (layout.planar == PLANARCONFIG_SEPARATE && layout.samples > 1) {
        picture = ReadSeparatePlanes(tiff, layout, maxWidth, maxHeight);
    } else {
        picture = ReadThroughLibtiff(tiff, layout, maxWidth, maxHeight);
    }
    if (!picture) {
        return core::Refusal{std::string(kDamaged)};
    }
    picture->SetWholeSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    HandOver(*picture, rows);
    return {};
}

} // namespace

core::Outcome<> ReadTiffRows(std::string_view bytes, int maxWidth, int maxHeight,
                             PictureRows& rows) {
    return ReadRows(bytes, maxWidth, maxHeight, rows, false);
}

core::Outcome<ArgbImage> ReadTiffTopLeft(std::string_view bytes, int maxWidth, int maxHeight) {
    return ImageOfRows(
        [&](PictureRows& rows) { return ReadRows(bytes, maxWidth, maxHeight, rows, true); });
}

} // namespace tilvane::picture
