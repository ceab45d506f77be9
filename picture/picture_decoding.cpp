#include "picture/picture_decoding.h"

#include "core/tile_selection.h"
#include "picture/png_decoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <optional>

namespace tilvane::picture {

namespace {

using core::kGridPixelHeight;
using core::kGridPixelWidth;

// Where the fields of a BMP's file and information headers lie.
constexpr qsizetype kBmpPixelOffsetAt = 10;
constexpr qsizetype kBmpInfoSizeAt = 14;
constexpr qsizetype kBmpWidthAt = 18;
constexpr qsizetype kBmpHeightAt = 22;
constexpr qsizetype kBmpBitCountAt = 28;
constexpr qsizetype kBmpCompressionAt = 30;
constexpr qsizetype kBmpImageSizeAt = 34;
constexpr qsizetype kBmpHeadersEnd = 54;
constexpr quint32 kBmpUncompressed = 0;
constexpr quint32 kBmpBitFields = 3;

template <typename T> T LittleEndianAt(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// An uncompressed BMP keeps its rows in full at a fixed stride, the top row last unless the
// height is negative. For a picture taller than the area, the BMP cut down to the rows the area
// shows: the headers with the height made 128 and the pixel offset moved to the first of those
// rows, then those rows alone. Anything else (compressed, or too short for its own headers) is
// returned unchanged, for the reader to judge.
QByteArray TopRowsOfBmp(const QByteArray& bmp) {
    if (!bmp.startsWith("BM") || bmp.size() < kBmpHeadersEnd ||
        LittleEndianAt<quint32>(bmp, kBmpInfoSizeAt) < 40) {
        return bmp;
    }
    const auto compression = LittleEndianAt<quint32>(bmp, kBmpCompressionAt);
    const auto width = LittleEndianAt<qint32>(bmp, kBmpWidthAt);
    const auto height = LittleEndianAt<qint32>(bmp, kBmpHeightAt);
    const auto bitCount = LittleEndianAt<quint16>(bmp, kBmpBitCountAt);
    const auto pixelOffset = LittleEndianAt<quint32>(bmp, kBmpPixelOffsetAt);
    const bool bottomUp = height > 0;
    const qint64 rows = bottomUp ? qint64{height} : -qint64{height};
    if ((compression != kBmpUncompressed && compression != kBmpBitFields) || width <= 0 ||
        rows <= kGridPixelHeight || pixelOffset < kBmpHeadersEnd || pixelOffset > bmp.size()) {
        return bmp;
    }
    const qint64 stride = (qint64{width} * bitCount + 31) / 32 * 4;
    // Rows that cannot all be in the data make no picture to cut; the reader says so.
    if (stride <= 0 || rows > bmp.size() / stride) {
        return bmp;
    }
    const qint64 firstKeptRow = bottomUp ? rows - kGridPixelHeight : 0;
    const qint64 keptFrom = pixelOffset + firstKeptRow * stride;
    const qint64 keptBytes = stride * kGridPixelHeight;
    if (keptFrom + keptBytes > bmp.size()) {
        return bmp;
    }
    QByteArray cut = bmp.left(pixelOffset) + bmp.mid(keptFrom, keptBytes);
    const qint32 keptHeight = bottomUp ? kGridPixelHeight : -kGridPixelHeight;
    qToLittleEndian<quint32>(static_cast<quint32>(cut.size()), cut.data() + 2);
    qToLittleEndian<qint32>(keptHeight, cut.data() + kBmpHeightAt);
    qToLittleEndian<quint32>(static_cast<quint32>(keptBytes), cut.data() + kBmpImageSizeAt);
    return cut;
}

// A progressive JPEG is decoded whole, whatever part of it is shown: the decoder keeps every
// coefficient of the picture, two bytes a sample, until the last scan. Past this budget the
// picture is refused before decoding.
constexpr qint64 kMostProgressiveJpegBytes = qint64{200} << 20;

struct JpegFrame {
    bool progressive = false;
    qint64 width = 0;
    qint64 height = 0;
    qint64 components = 0;
};

// The frame header of a JPEG, found by walking its segments up to the first frame or scan;
// none when the data holds none.
std::optional<JpegFrame> FindJpegFrame(const QByteArray& bytes) {
    qsizetype at = 2; // past the start-of-image marker
    while (at + 4 <= bytes.size()) {
        if (static_cast<uchar>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<uchar>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a segment
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // end of image, or a scan before any frame
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && at + 10 <= bytes.size()) {
            return JpegFrame{marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE,
                             qFromBigEndian<quint16>(bytes.constData() + at + 7),
                             qFromBigEndian<quint16>(bytes.constData() + at + 5),
                             static_cast<uchar>(bytes[at + 9])};
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    return std::nullopt;
}

// Why a picture would cost more to decode than it may, or nothing.
QString TooCostlyToDecode(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8")) {
        return {};
    }
    const std::optional<JpegFrame> frame = FindJpegFrame(bytes);
    if (frame && frame->progressive &&
        frame->width * frame->height * frame->components * 2 > kMostProgressiveJpegBytes) {
        return QStringLiteral("a progressive JPEG of %1 x %2 pixels takes more than %3 MiB to "
                              "decode")
            .arg(frame->width)
            .arg(frame->height)
            .arg(kMostProgressiveJpegBytes >> 20);
    }
    return {};
}

// Any format Qt has a reader for, asking the reader for the area's corner alone where it can
// decode just that.
DecodedPicture ReadWithQt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.supportsOption(QImageIOHandler::ClipRect)) {
        if (const QSize size = reader.size(); size.isValid()) {
            reader.setClipRect(QRect(0, 0, std::min(size.width(), kGridPixelWidth),
                                     std::min(size.height(), kGridPixelHeight)));
        }
    }
    const QImage picture = reader.read();
    if (picture.isNull()) {
        return {{}, reader.errorString()};
    }
    return {AreaPicture(picture), {}};
}

} // namespace

DecodedPicture DecodePicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return {{}, QStringLiteral("no picture data")};
    }
    if (IsPng(bytes)) {
        if (!PngChunksFit(bytes)) {
            return {{}, QStringLiteral("a PNG chunk runs past the end of the data")};
        }
        QString error;
        const QImage picture = ReadPngTopLeft(bytes, kGridPixelWidth, kGridPixelHeight, &error);
        return {AreaPicture(picture), error};
    }
    if (const QString cost = TooCostlyToDecode(bytes); !cost.isEmpty()) {
        return {{}, cost};
    }
    return ReadWithQt(TopRowsOfBmp(bytes));
}

} // namespace tilvane::picture
