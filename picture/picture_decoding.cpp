#include "picture/picture_decoding.h"

#include "core/tile_selection.h"
#include "picture/bmp_header.h"
#include "picture/icon_decoding.h"
#include "picture/netpbm_decoding.h"
#include "picture/picture_format.h"
#include "picture/png_decoding.h"
#include "picture/rle_bitmap.h"
#include "picture/xbm_decoding.h"
#ifdef TILVANE_JPEG_THROUGH_LIBJPEG
#include "picture/jpeg_decoding.h"
#endif
#ifdef TILVANE_STRAIGHT_ALPHA_TIFF
#include "picture/tiff_decoding.h"
#endif
#ifdef TILVANE_WEBP_THROUGH_LIBWEBP
#include "picture/webp_decoding.h"
#endif

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <optional>

namespace tilvane::picture {

namespace {

using core::kGridPixelHeight;
using core::kGridPixelWidth;

// Where an uncompressed BMP keeps its rows, as Qt's reader reads them: in full at a fixed stride
// from where the rows start, the top row last unless the height is negative.
struct BmpLayout {
    qint64 rows = 0;
    bool bottomUp = true;
    qint64 stride = 0;
    qint64 rowsStart = 0;
    bool oldLayout = false;
};

// The layout of an uncompressed BMP with sane headers; none for anything else (compressed, or too
// short for its own headers), which the reader judges.
std::optional<BmpLayout> UncompressedBmpLayout(const QByteArray& bmp) {
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bmp);
    if (!headers) {
        return std::nullopt;
    }
    const qint64 stride = (qint64{headers->width} * headers->bitCount + 31) / 32 * 4;
    if ((headers->compression != kBmpUncompressed && headers->compression != kBmpBitFields) ||
        headers->width <= 0 || headers->height == 0 || stride <= 0) {
        return std::nullopt;
    }
    const bool bottomUp = headers->height > 0;
    return BmpLayout{bottomUp ? qint64{headers->height} : -qint64{headers->height}, bottomUp,
                     stride, BmpRowsStart(*headers), headers->oldLayout};
}

// Whether an uncompressed BMP ends before its last row. Qt's reader would hand back the missing
// rows as whatever memory held, a different picture each time; such a file is refused.
bool BmpEndsEarly(const QByteArray& bmp) {
    const std::optional<BmpLayout> layout = UncompressedBmpLayout(bmp);
    // Dividing first keeps a declared size of any magnitude from overflowing.
    return layout && (layout->rowsStart > bmp.size() ||
                      layout->rows > (bmp.size() - layout->rowsStart) / layout->stride);
}

// For a complete uncompressed BMP taller than the area, the BMP cut down to the rows the area
// shows: the headers with the height made 128 and the pixel offset moved to where the rows start,
// then the rows the area shows alone. Anything else is returned unchanged, a BMP in the old
// layout too: its 16-bit size keeps it small enough for the reader to take whole.
QByteArray TopRowsOfBmp(const QByteArray& bmp) {
    const std::optional<BmpLayout> layout = UncompressedBmpLayout(bmp);
    if (!layout || layout->oldLayout || layout->rows <= kGridPixelHeight || BmpEndsEarly(bmp)) {
        return bmp;
    }
    const qint64 firstKeptRow = layout->bottomUp ? layout->rows - kGridPixelHeight : 0;
    const qint64 keptFrom = layout->rowsStart + firstKeptRow * layout->stride;
    const qint64 keptBytes = layout->stride * kGridPixelHeight;
    QByteArray cut = bmp.left(layout->rowsStart) + bmp.mid(keptFrom, keptBytes);
    const qint32 keptHeight = layout->bottomUp ? kGridPixelHeight : -kGridPixelHeight;
    SetBmpField<quint32>(cut, kBmpFileSizeAt, static_cast<quint32>(cut.size()));
    SetBmpField<quint32>(cut, kBmpPixelOffsetAt, static_cast<quint32>(layout->rowsStart));
    SetBmpField<qint32>(cut, kBmpHeightAt, keptHeight);
    SetBmpField<quint32>(cut, kBmpImageSizeAt, static_cast<quint32>(keptBytes));
    return cut;
}

// A progressive JPEG, or one whose components come in separate scans, is decoded whole,
// whatever part of it is shown: the decoder keeps every coefficient of the picture, two bytes a
// sample, until the last scan. Past this budget the picture is refused before decoding.
constexpr qint64 kMostWholeJpegBytes = qint64{200} << 20;

struct JpegFrame {
    bool progressive = false;
    bool severalScans = false;
    qint64 width = 0;
    qint64 height = 0;
    qint64 components = 0;
};

// Where the next marker's code lies from `at` on, or -1 past the end. As the decoder does, it
// passes over bytes that are no marker (stray bytes, fill bytes 0xFF and stuffed 0xFF 0x00
// pairs), so a frame header behind them is found as the decoder finds it.
qsizetype NextJpegMarker(const QByteArray& bytes, qsizetype at) {
    const auto byteAt = [&bytes](qsizetype i) { return static_cast<uchar>(bytes[i]); };
    while (true) {
        while (at < bytes.size() && byteAt(at) != 0xFF) {
            ++at;
        }
        while (at < bytes.size() && byteAt(at) == 0xFF) {
            ++at;
        }
        if (at >= bytes.size()) {
            return -1;
        }
        if (byteAt(at) != 0x00) {
            return at;
        }
        ++at;
    }
}

bool IsFrameMarker(uchar marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressiveFrameMarker(uchar marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// The frame header of a JPEG and whether its first scan covers fewer components than the frame,
// found by walking its segments up to the first scan; none when the data holds no frame.
std::optional<JpegFrame> FindJpegFrame(const QByteArray& bytes) {
    std::optional<JpegFrame> frame;
    qsizetype at = 2; // past the start-of-image marker
    while ((at = NextJpegMarker(bytes, at)) >= 0) {
        const auto marker = static_cast<uchar>(bytes[at]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at; // markers without a segment
            continue;
        }
        // After the code: the segment's length, then for a frame the precision, height, width
        // and number of components, for a scan its number of components.
        if (marker == 0xD9 || at + 3 > bytes.size()) {
            return frame;
        }
        if (marker == 0xDA) {
            if (frame && at + 4 <= bytes.size()) {
                frame->severalScans = static_cast<uchar>(bytes[at + 3]) < frame->components;
            }
            return frame;
        }
        if (IsFrameMarker(marker) && !frame && at + 9 <= bytes.size()) {
            frame = JpegFrame{IsProgressiveFrameMarker(marker), false,
                              qFromBigEndian<quint16>(bytes.constData() + at + 6),
                              qFromBigEndian<quint16>(bytes.constData() + at + 4),
                              static_cast<uchar>(bytes[at + 8])};
        }
        at += 1 + qFromBigEndian<quint16>(bytes.constData() + at + 1);
    }
    return frame;
}

// Why a picture would cost more to decode than it may, or nothing.
QString TooCostlyToDecode(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8")) {
        return {};
    }
    const std::optional<JpegFrame> frame = FindJpegFrame(bytes);
    if (!frame || (!frame->progressive && !frame->severalScans) ||
        frame->width * frame->height * frame->components * 2 <= kMostWholeJpegBytes) {
        return {};
    }
    return QStringLiteral("a %1JPEG of %2 x %3 pixels%4 takes more than %5 MiB to decode")
        .arg(frame->progressive ? QStringLiteral("progressive ") : QString())
        .arg(frame->width)
        .arg(frame->height)
        .arg(frame->progressive ? QString() : QStringLiteral(" in separate scans"))
        .arg(kMostWholeJpegBytes >> 20);
}

// A picture read by one of Tilvane's own readers, which decode the area's corner alone.
DecodedPicture DecodedBy(QImage (*readTopLeft)(const QByteArray&, int, int, QString*),
                         const QByteArray& bytes) {
    QString error;
    const QImage picture = readTopLeft(bytes, kGridPixelWidth, kGridPixelHeight, &error);
    return {AreaPicture(picture), error};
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
    // The window reads what the command reads and nothing else: formats that only Qt's plugins
    // read (TGA, WBMP, ICNS, MNG and the like) would each be one more reader to bound and fuzz.
    if (!StartsLikeAPicture(bytes.first(std::min(bytes.size(), kFormatSignatureBytes)))) {
        return {{}, QStringLiteral("it is no picture in a format Tilvane reads")};
    }
    if (const QString refusal = HeaderRefusal(bytes); !refusal.isEmpty()) {
        return {{}, refusal};
    }
    if (IsPng(bytes)) {
        if (!PngChunksFit(bytes)) {
            return {{}, QStringLiteral("a PNG chunk runs past the end of the data")};
        }
        return DecodedBy(ReadPngTopLeft, bytes);
    }
    if (IsXbm(bytes)) {
        QString error;
        const QImage picture = ReadXbm(bytes, &error);
        return {AreaPicture(picture), error};
    }
    // Qt's reader would read a PBM, PGM or PPM to its last row, however far the text runs.
    if (IsNetpbm(bytes)) {
        return DecodedBy(ReadNetpbmTopLeft, bytes);
    }
    if (const QString cost = TooCostlyToDecode(bytes); !cost.isEmpty()) {
        return {{}, cost};
    }
#ifdef TILVANE_WEBP_THROUGH_LIBWEBP
    if (IsWebp(bytes)) {
        return DecodedBy(ReadWebpTopLeft, bytes);
    }
#endif
#ifdef TILVANE_JPEG_THROUGH_LIBJPEG
    if (IsJpeg(bytes)) {
        return DecodedBy(ReadJpegTopLeft, bytes);
    }
#endif
    if (BmpEndsEarly(bytes)) {
        return {{}, QStringLiteral("the BMP ends before its last row")};
    }
    // An icon's first entry is a PNG of its own, or a bitmap read here: Qt's reader left most of
    // one unwritten when its colour count passed 2^31.
    if (IsIcon(bytes)) {
        if (const std::optional<QByteArray> png = IconPng(bytes)) {
            return DecodePicture(*png);
        }
        QString error;
        const QImage icon = ReadIconBitmap(bytes, &error);
        return {AreaPicture(icon), error};
    }
#ifdef TILVANE_STRAIGHT_ALPHA_TIFF
    if (const TiffReading tiff = ReadTiffWhereQtCannot(bytes, kGridPixelWidth, kGridPixelHeight);
        !tiff.refusal.isEmpty()) {
        return {{}, tiff.refusal};
    } else if (tiff.taken) {
        return tiff.picture ? DecodedPicture{AreaPicture(*tiff.picture), {}}
                            : DecodedPicture{{}, QStringLiteral("the TIFF's data is damaged")};
    }
#endif
    // Qt's own reader leaves pixels unwritten wherever the runs fall short, so a run-length BMP
    // is always expanded here first, and one whose headers do not fit its data is refused.
    if (IsRunLengthBmp(bytes)) {
        const std::optional<QByteArray> expanded = UncompressedFromRle(bytes, kGridPixelHeight);
        if (!expanded) {
            return {{}, QStringLiteral("the run-length BMP's headers do not fit its data")};
        }
        return ReadWithQt(*expanded);
    }
    return ReadWithQt(TopRowsOfBmp(bytes));
}

} // namespace tilvane::picture
