/*
 * Adapts the picture library's byte-view API to Qt types so tests can compare the library's
 * decoding against Qt's own. Raw QByteArrays are passed as borrowed views, and decoded ARGB pixels
 * are copied into QImages. The remaining helpers build reference images and synthetic DIB byte
 * streams, and measure process CPU time and peak resident memory.
 */
#include "picture_test_support.h"

#include "core/tile_selection.h"
#include "picture/device_independent_bitmap.h"
#include "picture/picture_decoding.h"
#include "picture/picture_format.h"
#include "picture/png_decoding.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tilvane::testing {

namespace {

// The view borrows the array's storage, so the QByteArray must outlive every use of the view.
std::string_view ViewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Copies row by row through Row(y), so the source rows need not be contiguous; a null input gives
// a null QImage.
QImage QImageOf(const picture::ArgbImage& pixels) {
    if (pixels.IsNull()) {
        return {};
    }
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < pixels.Height(); ++y) {
        std::copy_n(pixels.Row(y), pixels.Width(), reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return image;
}

} // namespace

// On failure the image is null and the reason holds the library's message; on success the reason
// is an empty QString.
QtDecoded DecodePicture(const QByteArray& bytes) {
    const core::Outcome<picture::AreaPicture> decoded = picture::DecodePicture(ViewOf(bytes));
    if (!decoded) {
        return {QtAreaPicture(QImage()), QString::fromStdString(decoded.Reason())};
    }
    return {QtAreaPicture(QImageOf(decoded->Image())), QString()};
}

bool PngChunksFit(const QByteArray& bytes) {
    return picture::PngChunksFit(ViewOf(bytes));
}

QString HeaderRefusal(const QByteArray& bytes) {
    return QString::fromStdString(picture::JudgeFormat(ViewOf(bytes)).Reason());
}

std::optional<QByteArray> BmpFromDib(const QByteArray& dib) {
    const std::optional<std::string> bmp = picture::BmpFromDib(ViewOf(dib));
    return bmp ? std::optional(QByteArray::fromStdString(*bmp)) : std::nullopt;
}

// Crops from the top-left to at most the grid size, so smaller pictures keep their size, then
// converts to ARGB32 so it compares pixel for pixel with QImageOf output.
QImage AreaPart(const QImage& picture) {
    return picture
        .copy(0, 0, std::min(picture.width(), core::kGridPixelWidth),
              std::min(picture.height(), core::kGridPixelHeight))
        .convertToFormat(QImage::Format_ARGB32);
}

QImage DecodedByQt(const QByteArray& bytes) {
    return AreaPart(QImage::fromData(bytes));
}

// The seed depends only on the size, so the noise repeats across runs; for example, 10x4 seeds
// with 314. Alpha is random too before the final conversion.
QImage Noise(int width, int height, QImage::Format format) {
    QImage picture(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(static_cast<quint32>(width * 31 + height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, random.generate());
        }
    }
    return picture.convertToFormat(format);
}

QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // qFatal aborts the test run instead of handing back empty bytes.
    if (!picture.save(&buffer, format)) {
        qFatal("could not encode the test picture as %s", format);
    }
    return bytes;
}

// level must be 0 to 3; nothing checks the index.
QRgb GreyOfLevel(int level) {
    static constexpr QRgb kGreys[] = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(180, 180, 180),
                                      qRgb(255, 255, 255)};
    return kGreys[level];
}

// The left tile's levels run diagonally, so (3,2) gets level 1; the right tile's levels vary only
// by row, so both tiles use all four greys in different layouts.
QImage TwoTiles() {
    QImage picture(16, 8, QImage::Format_ARGB32);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            picture.setPixel(c, r, GreyOfLevel((c + r) % 4));
            picture.setPixel(8 + c, r, GreyOfLevel(r % 4));
        }
    }
    return picture;
}

// infoSize must be at least 36, since colours-used is written at offset 32; bytes 24 to 31 stay
// zero, and the four masks go at 40 to 55 only when the header is at least 56 bytes.
QByteArray Dib(const DibHeader& header, const QByteArray& tables, const QByteArray& pixels) {
    QByteArray info(static_cast<qsizetype>(header.infoSize), '\0');
    qToLittleEndian<quint32>(header.infoSize, info.data());
    qToLittleEndian<qint32>(header.width, info.data() + 4);
    qToLittleEndian<qint32>(header.height, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(header.bitCount, info.data() + 14);
    qToLittleEndian<quint32>(header.compression, info.data() + 16);
    qToLittleEndian<quint32>(static_cast<quint32>(pixels.size()), info.data() + 20);
    qToLittleEndian<quint32>(header.coloursUsed, info.data() + 32);
    if (header.infoSize >= 56) {
        for (int i = 0; i < 4; ++i) {
            qToLittleEndian<quint32>(header.masks[i], info.data() + 40 + 4 * i);
        }
    }
    return info + tables + pixels;
}

// Each word becomes four little-endian bytes, so {1} yields 01 00 00 00.
QByteArray LittleEndianWords(std::initializer_list<quint32> words) {
    QByteArray bytes;
    for (const quint32 word : words) {
        bytes += QByteArray(4, '\0');
        qToLittleEndian<quint32>(word, bytes.data() + bytes.size() - 4);
    }
    return bytes;
}

namespace {

// Takes the first number after the field name and scales the kB figure to bytes; it returns 0
// where the file or line is missing.
qint64 StatusFigure(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name)) {
            return line.mid(qstrlen(name)).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return 0;
}

} // namespace

// FILETIME counts 100 ns units, so dividing the kernel plus user total by 10000 gives
// milliseconds.
qint64 CpuTimer::ProcessCpuMilliseconds() {
#ifdef _WIN32
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto hundredsOfNanoseconds = [](const FILETIME& time) {
        return (static_cast<qint64>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    return (hundredsOfNanoseconds(kernel) + hundredsOfNanoseconds(user)) / 10000;
#else
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
}

qint64 PeakResidentBytes() {
    return StatusFigure("VmHWM:");
}

// Writing 5 to clear_refs resets the peak that PeakResidentBytes reads, so the next reading covers
// only later work; it silently does nothing if the file cannot be opened.
void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

} // namespace tilvane::testing
