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

// Whether the picture is one this reader takes: 8-bit RGBA in strips, pixels interleaved, its
// one extra sample straight alpha.
bool HasStraightAlpha(TIFF* tiff) {
    uint16_t samples = 0;
    uint16_t bits = 0;
    uint16_t photometric = 0;
    uint16_t planar = 0;
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    return TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples) == 1 && samples == 4 &&
           TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) == 1 && bits == 8 &&
           TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) == 1 &&
           photometric == PHOTOMETRIC_RGB &&
           TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar) == 1 &&
           planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff) &&
           TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 &&
           extraCount == 1 && extraKinds[0] == EXTRASAMPLE_UNASSALPHA;
}

// Whether Qt's reader, which decodes the whole picture at four bytes a pixel, would refuse it
// as past its allocation limit: so is it here, before a row of it is made, however wide.
bool PastAllocationLimit(uint32_t width, uint32_t height) {
    const qint64 limit = qint64{QImageReader::allocationLimit()} << 20;
    return limit > 0 && qint64{width} * height * 4 > limit;
}

} // namespace

bool IsTiff(const QByteArray& bytes) {
    return bytes.startsWith(QByteArrayView("II*\0", 4)) ||
           bytes.startsWith(QByteArrayView("MM\0*", 4));
}

std::optional<QImage> ReadStraightAlphaTiff(const QByteArray& bytes, int maxWidth, int maxHeight) {
    if (!IsTiff(bytes)) {
        return std::nullopt;
    }
    TIFFSetErrorHandler(Quiet);
    TIFFSetWarningHandler(Quiet);
    MemoryFile file{&bytes, 0};
    TIFF* tiff =
        TIFFClientOpen("picture", "rm", &file, Read, Write, Seek, Close, Size, nullptr, nullptr);
    if (tiff == nullptr) {
        return std::nullopt;
    }
    std::optional<QImage> picture;
    uint32_t width = 0;
    uint32_t height = 0;
    if (HasStraightAlpha(tiff) && TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1 && width > 0 && height > 0 &&
        !PastAllocationLimit(width, height)) {
        const int keptWidth = static_cast<int>(std::min<uint32_t>(width, maxWidth));
        const int keptHeight = static_cast<int>(std::min<uint32_t>(height, maxHeight));
        std::vector<uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff)));
        QImage image(keptWidth, keptHeight, QImage::Format_ARGB32);
        bool complete = row.size() >= std::size_t{width} * 4 && !image.isNull();
        for (int y = 0; complete && y < keptHeight; ++y) {
            complete = TIFFReadScanline(tiff, row.data(), static_cast<uint32_t>(y)) == 1;
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; complete && x < keptWidth; ++x) {
                const uint8_t* in = row.data() + 4 * x;
                out[x] = qRgba(in[0], in[1], in[2], in[3]);
            }
        }
        if (complete) {
            picture = image;
        }
    }
    TIFFClose(tiff);
    return picture;
}

} // namespace tilvane::picture
