#include "picture/tiff_decoding.h"

#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <tiffio.h>
#include <vector>

namespace tilvane::picture {

namespace {

// libtiff reads from memory through these; the handle is the reading position in the bytes.
struct MemoryFile {
    const QByteArray* bytes = nullptr;
    toff_t position = 0;
};

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    const auto total = static_cast<toff_t>(file->bytes->size());
    const toff_t available = file->position < total ? total - file->position : 0;
    const auto count = std::min<toff_t>(static_cast<toff_t>(size), available);
    std::memcpy(buffer, file->bytes->constData() + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    const auto total = static_cast<toff_t>(file->bytes->size());
    file->position = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? file->position + offset
                                          : total + offset;
    return file->position;
}

int Close(thandle_t) {
    return 0;
}

toff_t Size(thandle_t handle) {
    return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->bytes->size());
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
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    layout.straightAlpha =
        TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 &&
        extraCount == 1 && extraKinds[0] == EXTRASAMPLE_UNASSALPHA;
    return layout;
}

// Whether the picture is one the straight-alpha reader takes: 8-bit RGBA in strips, pixels
// interleaved, its one extra sample straight alpha.
bool HasStraightAlpha(TIFF* tiff, const TiffLayout& layout) {
    return layout.samples == 4 && layout.bits == 8 && layout.photometricGiven &&
           layout.photometric == PHOTOMETRIC_RGB && layout.planar == PLANARCONFIG_CONTIG &&
           !TIFFIsTiled(tiff) && layout.straightAlpha;
}

// Whether Qt's reader, which decodes the whole picture at four bytes a pixel, would refuse it
// as past its allocation limit: so is it here, before a row of it is made, however wide.
bool PastAllocationLimit(uint32_t width, uint32_t height) {
    const qint64 limit = qint64{QImageReader::allocationLimit()} << 20;
    return limit > 0 && qint64{width} * height * 4 > limit;
}

// The most one strip or tile may take decoded: libtiff holds one whole while it decodes it.
constexpr qint64 kMostStripBytes = qint64{128} << 20;
// A JPEG inside a TIFF may be progressive, and then keeps every coefficient, two bytes a sample,
// as a progressive JPEG file does; the same budget holds.
constexpr qint64 kMostJpegCoefficientBytes = qint64{200} << 20;

// Why a TIFF cannot be read within the bounds, or the same way every time; empty when it can.
QString Refusal(TIFF* tiff, const TiffLayout& layout) {
    if (layout.photometricGiven && layout.photometric == PHOTOMETRIC_RGB && layout.samples < 3) {
        return QStringLiteral("the TIFF says its pixels are RGB but gives them %1 sample")
            .arg(layout.samples);
    }
    const qint64 piece = TIFFIsTiled(tiff) ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    if (piece > kMostStripBytes) {
        return QStringLiteral("a strip of the TIFF takes more than %1 MiB to decode")
            .arg(kMostStripBytes >> 20);
    }
    if ((layout.compression == COMPRESSION_JPEG || layout.compression == COMPRESSION_OJPEG) &&
        qint64{layout.width} * layout.height * layout.samples * 2 > kMostJpegCoefficientBytes) {
        return QStringLiteral("a JPEG-compressed TIFF of %1 x %2 pixels takes more than %3 MiB "
                              "to decode")
            .arg(layout.width)
            .arg(layout.height)
            .arg(kMostJpegCoefficientBytes >> 20);
    }
    return {};
}

// A picture stored in straight alpha, its stored values kept as they are.
std::optional<QImage> ReadStraightAlpha(TIFF* tiff, const TiffLayout& layout, int maxWidth,
                                        int maxHeight) {
    const int keptWidth = static_cast<int>(std::min<uint32_t>(layout.width, maxWidth));
    const int keptHeight = static_cast<int>(std::min<uint32_t>(layout.height, maxHeight));
    std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
    QImage image(keptWidth, keptHeight, QImage::Format_ARGB32);
    bool complete = row.size() >= std::size_t{layout.width} * 4 && !image.isNull();
    for (int y = 0; complete && y < keptHeight; ++y) {
        complete = TIFFReadScanline(tiff, row.data(), static_cast<uint32_t>(y)) == 1;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; complete && x < keptWidth; ++x) {
            const uint8_t* in = row.data() + 4 * x;
            out[x] = qRgba(in[0], in[1], in[2], in[3]);
        }
    }
    return complete ? std::optional(image) : std::nullopt;
}

// A picture whose samples lie in separate planes, which Qt's reader leaves partly unwritten:
// read whole by libtiff's own conversion to 8-bit RGBA (alpha premultiplied), then cut.
std::optional<QImage> ReadSeparatePlanes(TIFF* tiff, const TiffLayout& layout, int maxWidth,
                                         int maxHeight) {
    std::vector<uint32_t> raster(std::size_t{layout.width} * layout.height);
    if (TIFFReadRGBAImageOriented(tiff, layout.width, layout.height, raster.data(),
                                  ORIENTATION_TOPLEFT, 0) != 1) {
        return std::nullopt;
    }
    const int keptWidth = static_cast<int>(std::min<uint32_t>(layout.width, maxWidth));
    const int keptHeight = static_cast<int>(std::min<uint32_t>(layout.height, maxHeight));
    QImage image(keptWidth, keptHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < keptHeight; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint32_t* in = raster.data() + std::size_t{layout.width} * y;
        for (int x = 0; x < keptWidth; ++x) {
            out[x] = qRgba(static_cast<int>(TIFFGetR(in[x])), static_cast<int>(TIFFGetG(in[x])),
                           static_cast<int>(TIFFGetB(in[x])), static_cast<int>(TIFFGetA(in[x])));
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

bool IsTiff(const QByteArray& bytes) {
    return bytes.startsWith(QByteArrayView("II*\0", 4)) ||
           bytes.startsWith(QByteArrayView("MM\0*", 4));
}

TiffReading ReadTiffWhereQtCannot(const QByteArray& bytes, int maxWidth, int maxHeight) {
    if (!IsTiff(bytes)) {
        return {};
    }
    TIFFSetErrorHandler(Quiet);
    TIFFSetWarningHandler(Quiet);
    MemoryFile file{&bytes, 0};
    TIFF* tiff =
        TIFFClientOpen("picture", "rm", &file, Read, Write, Seek, Close, Size, nullptr, nullptr);
    if (tiff == nullptr) {
        return {};
    }
    TiffReading reading;
    const TiffLayout layout = LayoutOf(tiff);
    // Qt's reader refuses a picture of no size, or past its allocation limit, from its header.
    if (layout.width > 0 && layout.height > 0 &&
        !PastAllocationLimit(layout.width, layout.height)) {
        reading.refusal = Refusal(tiff, layout);
        const bool straightAlpha = HasStraightAlpha(tiff, layout);
        const bool separatePlanes = layout.planar == PLANARCONFIG_SEPARATE && layout.samples > 1;
        reading.taken = reading.refusal.isEmpty() && (straightAlpha || separatePlanes);
        if (reading.taken) {
            reading.picture = straightAlpha ? ReadStraightAlpha(tiff, layout, maxWidth, maxHeight)
                                            : ReadSeparatePlanes(tiff, layout, maxWidth, maxHeight);
        }
    }
    TIFFClose(tiff);
    return reading;
}

} // namespace tilvane::picture
