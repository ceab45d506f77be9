#include "picture/picture_decoding.h"
#include "picture/picture_format.h"
#include "picture/png_decoding.h"
#include "picture_test_support.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <csetjmp>
#include <png.h>
#ifdef TILVANE_JPEG_THROUGH_LIBJPEG
#include <cstdio>
#include <jpeglib.h>
#endif
#include <zlib.h>

using namespace tilvane;

using namespace tilvane::testing;

namespace {

constexpr qint64 kMiB = 1 << 20;

QByteArray Chunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), chunk.data());
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                   static_cast<uInt>(typeAndData.size()))),
        crc.data());
    return chunk + typeAndData + crc;
}

QByteArray Header(quint32 width, quint32 height, char bitDepth, char colourType,
                  char interlace = 0) {
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = bitDepth;
    ihdr[9] = colourType;
    ihdr[12] = interlace;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr);
}

// A 1 x 1 grey PNG whose last chunk declares 2 GiB of data that is not there: 66 bytes.
// A 1 x 1 grey PNG with a text chunk that declares 2 GiB and holds three bytes, after its data
// or before it.
QByteArray PngDeclaringTwoGiB(bool afterTheData = true) {
    const QByteArray pixels = Chunk("IDAT", qCompress(QByteArray("\0\x80", 2)).mid(4));
    QByteArray lie(8, '\0');
    qToBigEndian<quint32>(0x80000000u, lie.data());
    lie.replace(4, 4, "tEXt");
    lie += QByteArray(3, 'x');
    return Header(1, 1, 8, 0) + (afterTheData ? pixels + lie : lie + pixels);
}

// A grey PNG of one bit a pixel, all black, compressed row by row as it is made, so even
// 16384 x 16384 pixels cost the test almost nothing.
QByteArray LargeBlackPng(quint32 width, quint32 height) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    const QByteArray row(static_cast<qsizetype>(1 + (width + 7) / 8), '\0');
    QByteArray compressed;
    QByteArray out(1 << 16, '\0');
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return Header(width, height, 1, 0) + Chunk("IDAT", compressed) + Chunk("IEND", {});
}

// An Adam7-interlaced 8-bit RGBA PNG of the picture, which Qt's writer does not make.
QByteArray InterlacedPng(const QImage& picture) {
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba.width()),
                 static_cast<png_uint_32>(rgba.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < rgba.height(); ++y) {
            png_write_row(png, rgba.constScanLine(y));
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// An uncompressed 32-bit BMP, bottom-up, whose pixel (x, y) is ColourAt(x, y).
QRgb ColourAt(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
}

QByteArray TallBmp(int width, int height) {
    constexpr int kHeaders = 54;
    const qsizetype stride = qsizetype{width} * 4;
    QByteArray bmp(kHeaders + stride * height, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size()), bmp.data() + 2);
    qToLittleEndian<quint32>(kHeaders, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(32, bmp.data() + 28);
    for (int y = 0; y < 128; ++y) {
        char* row = bmp.data() + kHeaders + stride * (height - 1 - y);
        for (int x = 0; x < std::min(width, 256); ++x) {
            qToLittleEndian<quint32>(ColourAt(x, y) & 0xFFFFFF, row + 4 * x);
        }
    }
    return bmp;
}

// A colour table as BMPs and icons store it: blue, green, red and a zero byte each.
QByteArray ColourTable(const QList<QRgb>& colours) {
    QByteArray table;
    for (const QRgb colour : colours) {
        table += static_cast<char>(qBlue(colour));
        table += static_cast<char>(qGreen(colour));
        table += static_cast<char>(qRed(colour));
        table += '\0';
    }
    return table;
}

// A palette BMP of `width` x `height` pixels with its rows run-length encoded as given, bottom
// row first. RLE8 at 8 bits a pixel, RLE4 at 4.
QByteArray RleBmp(int width, int height, bool fourBits, const QList<QRgb>& palette,
                  const QByteArray& runs) {
    QByteArray info(40, '\0');
    qToLittleEndian<quint32>(40, info.data());
    qToLittleEndian<qint32>(width, info.data() + 4);
    qToLittleEndian<qint32>(height, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(fourBits ? 4 : 8, info.data() + 14);
    qToLittleEndian<quint32>(fourBits ? 2 : 1, info.data() + 16);
    qToLittleEndian<quint32>(static_cast<quint32>(runs.size()), info.data() + 20);
    qToLittleEndian<quint32>(static_cast<quint32>(palette.size()), info.data() + 32);
    const QByteArray colours = ColourTable(palette);
    QByteArray header(14, '\0');
    header[0] = 'B';
    header[1] = 'M';
    const auto offset = static_cast<quint32>(14 + info.size() + colours.size());
    qToLittleEndian<quint32>(offset + static_cast<quint32>(runs.size()), header.data() + 2);
    qToLittleEndian<quint32>(offset, header.data() + 10);
    return header + info + colours + runs;
}

const QList<QRgb> kFourColours = {qRgb(10, 20, 30), qRgb(40, 40, 40), qRgb(80, 80, 80),
                                  qRgb(200, 200, 200)};

// Every pixel of every row coded: runs, a run of literal pixels, runs again, then the end of the
// line; the end of the picture after the last row.
QByteArray FullyCodedRuns(int height, bool fourBits) {
    QByteArray runs;
    for (int y = 0; y < height; ++y) {
        const char run = static_cast<char>(fourBits ? (y % 4) << 4 | ((y + 1) % 4) : y % 4);
        runs += QByteArray("\x07") + run;
        runs += fourBits ? QByteArray("\x00\x05\x01\x23\x30\x00", 6)
                         : QByteArray("\x00\x05\x00\x01\x02\x03\x01\x00", 8);
        runs += QByteArray("\x08") + static_cast<char>(fourBits ? 0x33 : 3);
        runs += QByteArray("\x00\x00", 2);
    }
    return runs + QByteArray("\x00\x01", 2);
}

// A progressive JPEG of a few pixels, made by Qt's writer.
QByteArray ProgressiveJpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(picture)) {
        qFatal("could not write a progressive JPEG");
    }
    return bytes;
}

// The same JPEG declaring another size in its frame header (baseline or progressive), as a 3 KB
// bomb does.
QByteArray DeclaringSize(QByteArray jpeg, quint16 width, quint16 height) {
    qsizetype frame = jpeg.indexOf("\xFF\xC2");
    if (frame < 0) {
        frame = jpeg.indexOf("\xFF\xC0");
    }
    if (frame < 0) {
        qFatal("no frame header");
    }
    qToBigEndian(height, jpeg.data() + frame + 5);
    qToBigEndian(width, jpeg.data() + frame + 7);
    return jpeg;
}

// A colour baseline JPEG whose first scan names its first component alone, so the decoder
// takes the components to come in separate scans (the scan's data no longer fits, which the
// decoder reads on regardless).
QByteArray FirstScanOfOneComponent(QByteArray jpeg) {
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    if (scan < 0 || jpeg[scan + 4] != 3) {
        qFatal("no scan of three components");
    }
    jpeg[scan + 3] = 8; // the header's length: 6 bytes and a component of 2
    jpeg[scan + 4] = 1;
    return jpeg.remove(scan + 7, 4);
}

// A BMP with the old 12-byte information header (16-bit width and height) of 24 bits a pixel,
// its rows as given, or a header of another size that Qt's reader takes for the old one.
QByteArray OldHeaderBmp(qint16 width, qint16 height, const QByteArray& rows,
                        quint32 infoSize = 12) {
    QByteArray bmp(14 + static_cast<qsizetype>(infoSize), '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size() + rows.size()), bmp.data() + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(bmp.size()), bmp.data() + 10);
    qToLittleEndian<quint32>(infoSize, bmp.data() + 14);
    qToLittleEndian<qint16>(width, bmp.data() + 18);
    qToLittleEndian<qint16>(height, bmp.data() + 20);
    qToLittleEndian<quint16>(1, bmp.data() + 22);
    qToLittleEndian<quint16>(24, bmp.data() + 24);
    return bmp + rows;
}

// An 8-bit BMP of 4 x 3 pixels with the whole palette of 256 colours, whose pixel offset points
// at the palette rather than past it, and whose rows stop after `rows` of the 3.
QByteArray PixelOffsetIntoThePalette(int rows) {
    QByteArray bmp = RleBmp(4, 3, false, QList<QRgb>(256, qRgb(1, 2, 3)), QByteArray(4 * rows, 1));
    qToLittleEndian<quint32>(0, bmp.data() + 30);  // uncompressed
    qToLittleEndian<quint32>(0, bmp.data() + 46);  // the colour count left to the depth
    qToLittleEndian<quint32>(54, bmp.data() + 10); // the pixel offset, into the palette
    return bmp;
}

} // namespace

class PictureDecodingTest : public QObject {
    Q_OBJECT

  private slots:
    void everyKindDecodesLikeQt_data();
    void everyKindDecodesLikeQt();
    void damagedNetpbmIsRefusedAsByQt_data();
    void damagedNetpbmIsRefusedAsByQt();
    void formatsOnlyQtsPluginsReadAreNotRead();
    void headersThatCannotBeDecodedAreRefused_data();
    void headersThatCannotBeDecodedAreRefused();
    void chunksRunningPastTheDataAreRefused_data();
    void chunksRunningPastTheDataAreRefused();
    void aPngDeclaringTwoGiBCostsNoMemory();
    void a16384PixelSquarePngDecodesItsCornerOnly();
    void aBmpPastQtsLimitDecodesItsTopRows();
    void aBmpDeclaringMoreThanItHoldsIsRefused();
    void bombsAreRefusedFastAndSmall_data();
    void bombsAreRefusedFastAndSmall();
    void aSmallProgressiveJpegStillDecodes();
    void fullyCodedRleBmpsDecodeLikeQt_data();
    void fullyCodedRleBmpsDecodeLikeQt();
    void pixelsAnRleBmpSkipsTakeColourZero();
    void rleBmpsWhoseHeadersDoNotFitAreRefused_data();
    void rleBmpsWhoseHeadersDoNotFitAreRefused();
    void aTruncatedBmpIsRefused();
    void truncatedBmpsAreRefusedWhereverTheirRowsStart_data();
    void truncatedBmpsAreRefusedWhereverTheirRowsStart();
    void aBmpWithTheOldHeaderDecodes();
    void aBmpOfTwoBitsDecodes();
    void aTranslucentTiffKeepsItsStoredValues();
    void aTiffInSeparatePlanesDecodesAsQtDecodesItInterleaved();
    void tiffsQtWouldMisreadOrThatCostTooMuchAreRefused_data();
    void tiffsQtWouldMisreadOrThatCostTooMuchAreRefused();
    void aStraightAlphaTiffOfHugeWidthCostsNothing_data();
    void aStraightAlphaTiffOfHugeWidthCostsNothing();
    void iconsReadEveryBitAndMask();
    void xbmBytesAreReadWhateverTheLines_data();
    void xbmBytesAreReadWhateverTheLines();
    void netpbmSamplesPastTheLargestValueAreRefused_data();
    void netpbmSamplesPastTheLargestValueAreRefused();
    void xpmCodesAreToldApartByEveryByte_data();
    void xpmCodesAreToldApartByEveryByte();
};

namespace {

// The rows of every kind of png, named "png: ...".
void AddPngRows() {
    const auto row = [](const char* name, const QImage& picture) {
        QTest::addRow("png: %s", name) << Encoded(picture, "PNG") << true;
    };
    row("rgb", Noise(20, 10, QImage::Format_RGB32));
    row("translucent rgba", Noise(20, 10, QImage::Format_ARGB32));
    row("16-bit rgba", Noise(20, 10, QImage::Format_RGBA64));
    row("grey", Noise(20, 10, QImage::Format_Grayscale8));
    row("16-bit grey", Noise(20, 10, QImage::Format_Grayscale16));
    row("one bit", Noise(20, 10, QImage::Format_Mono));
    row("rgb888", Noise(33, 7, QImage::Format_RGB888));
    QImage palette = Noise(40, 30, QImage::Format_Indexed8);
    palette.setColor(0, qRgba(10, 20, 30, 40));
    row("palette with alpha", palette);
    row("larger than the area", Noise(300, 200, QImage::Format_ARGB32));
    QTest::newRow("png: interlaced")
        << InterlacedPng(Noise(300, 150, QImage::Format_ARGB32)) << true;
    QTest::newRow("png: interlaced, small")
        << InterlacedPng(Noise(3, 5, QImage::Format_ARGB32)) << true;
}

} // namespace

QByteArray JpegOfQuality(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(quality);
    if (!writer.write(picture)) {
        qFatal("could not write a JPEG");
    }
    return bytes;
}

#ifdef TILVANE_JPEG_THROUGH_LIBJPEG
// A CMYK JPEG as Adobe's programs write it, with their marker, samples stored inverted; in CMYK
// or YCCK.
QByteArray AdobeCmykJpeg(int width, int height, J_COLOR_SPACE stored) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 4);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width * 4; ++x) {
            row[static_cast<std::size_t>(x)] =
                static_cast<JSAMPLE>((x * 37 + static_cast<int>(info.next_scanline) * 11) % 256);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::free(data);
    return bytes;
}
#endif

namespace {

// The rows of every kind of jpeg, named "jpeg: ...".
void AddJpegRows() {
    QTest::newRow("jpeg: colour") << JpegOfQuality(Noise(21, 9, QImage::Format_RGB32), 75) << true;
    QTest::newRow("jpeg: colour, finest")
        << JpegOfQuality(Noise(21, 9, QImage::Format_RGB32), 100) << true;
    QTest::newRow("jpeg: colour, coarsest")
        << JpegOfQuality(Noise(21, 9, QImage::Format_RGB32), 1) << true;
    QTest::newRow("jpeg: grey") << JpegOfQuality(Noise(21, 9, QImage::Format_Grayscale8), 75)
                                << true;
    QTest::newRow("jpeg: past the area")
        << JpegOfQuality(Noise(400, 300, QImage::Format_RGB32), 75) << true;
    // Decoded only as wide as the area and a block column more: the columns shown are smoothed
    // as in the whole picture.
    QTest::newRow("jpeg: far past the area")
        << JpegOfQuality(Noise(2001, 40, QImage::Format_RGB32), 75) << true;
    QTest::newRow("jpeg: far past the area, grey")
        << JpegOfQuality(Noise(2001, 40, QImage::Format_Grayscale8), 75) << true;
    QTest::newRow("jpeg: far past the area, progressive")
        << ProgressiveJpeg(Noise(1999, 30, QImage::Format_RGB32)) << true;
    QTest::newRow("jpeg: progressive")
        << ProgressiveJpeg(Noise(300, 200, QImage::Format_RGB32)) << true;
    QTest::newRow("jpeg: progressive, small")
        << ProgressiveJpeg(Noise(13, 7, QImage::Format_RGB32)) << true;
    const QByteArray whole = JpegOfQuality(Noise(300, 200, QImage::Format_RGB32), 75);
    QTest::newRow("jpeg: ends early, inside the area") << whole.first(whole.size() / 4) << true;
    QTest::newRow("jpeg: ends early, past the area") << whole.first(whole.size() * 3 / 4) << true;
#ifdef TILVANE_JPEG_THROUGH_LIBJPEG
    QTest::newRow("jpeg: Adobe CMYK") << AdobeCmykJpeg(40, 20, JCS_CMYK) << true;
    QTest::newRow("jpeg: Adobe YCCK") << AdobeCmykJpeg(40, 20, JCS_YCCK) << true;
#endif
}

} // namespace

QByteArray WebpOfQuality(const QImage& picture, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "WEBP");
    writer.setQuality(quality);
    if (!writer.write(picture)) {
        qFatal("could not write a WebP picture");
    }
    return bytes;
}

namespace {

// The rows of every kind of webp, named "webp: ...".
void AddWebpRows() {
    if (!QImageReader::supportedImageFormats().contains("webp")) {
        return;
    }
    // Quality 100 is lossless in Qt's writer.
    for (const int quality : {75, 100}) {
        QTest::addRow("webp: opaque, quality %d", quality)
            << WebpOfQuality(Noise(21, 9, QImage::Format_RGB32), quality) << true;
        QTest::addRow("webp: translucent, quality %d", quality)
            << WebpOfQuality(Noise(21, 9, QImage::Format_ARGB32), quality) << true;
        QTest::addRow("webp: past the area, quality %d", quality)
            << WebpOfQuality(Noise(400, 300, QImage::Format_ARGB32), quality) << true;
        QTest::addRow("webp: odd size past the area, quality %d", quality)
            << WebpOfQuality(Noise(301, 131, QImage::Format_RGB32), quality) << true;
    }
    // A lossy picture's edge pixels depend on what lies past them: just past the area, and far.
    QTest::newRow("webp: a pixel past the area")
        << WebpOfQuality(Noise(257, 129, QImage::Format_ARGB32), 50) << true;
    QTest::newRow("webp: far past the area")
        << WebpOfQuality(Noise(1000, 700, QImage::Format_RGB32), 90) << true;
}

} // namespace

// An icon (type 1) or cursor (type 2) of one bitmap entry: its directory, the bitmap's header,
// then `data`: its colour table, its pixels and its AND mask. `entryEdge` is what the directory
// says of width and height (0: 256, or the bitmap's own).
QByteArray IconWith(int bits, int width, int height, quint32 colours, const QByteArray& data,
                    int type = 1, int entryEdge = -1) {
    QByteArray bitmap(40, '\0');
    qToLittleEndian<quint32>(40, bitmap.data());
    qToLittleEndian<qint32>(width, bitmap.data() + 4);
    qToLittleEndian<qint32>(2 * height, bitmap.data() + 8);
    qToLittleEndian<quint16>(1, bitmap.data() + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), bitmap.data() + 14);
    qToLittleEndian<quint32>(colours, bitmap.data() + 32);
    bitmap += data;
    const int edge = entryEdge >= 0 ? entryEdge : width;
    QByteArray icon(22, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(type), icon.data() + 2);
    qToLittleEndian<quint16>(1, icon.data() + 4);
    icon[6] = static_cast<char>(edge);
    icon[7] = static_cast<char>(entryEdge >= 0 ? entryEdge : height);
    qToLittleEndian<quint16>(type == 2 ? 3 : 1, icon.data() + 10);
    qToLittleEndian<quint16>(static_cast<quint16>(type == 2 ? 5 : bits), icon.data() + 12);
    qToLittleEndian<quint32>(static_cast<quint32>(bitmap.size()), icon.data() + 14);
    qToLittleEndian<quint32>(22, icon.data() + 18);
    return icon + bitmap;
}

// The same with its colour table, pixels and mask from a small generator.
QByteArray BitmapIcon(int bits, int width, int height, quint32 colours, int type = 1,
                      int entryEdge = -1) {
    const auto rowBytes = [](int w, int b) { return (w * b + 31) / 32 * 4; };
    const quint32 tableEntries = bits >= 24 ? 0 : colours != 0 ? colours : 1u << bits;
    quint32 state = 4321;
    QByteArray data;
    for (quint32 i = 0;
         i < tableEntries * 4 + (rowBytes(width, bits) + rowBytes(width, 1)) * height; ++i) {
        state = state * 1103515245u + 12345u;
        data += static_cast<char>(state >> 16);
    }
    return IconWith(bits, width, height, colours, data, type, entryEdge);
}

namespace {

// The rows of every kind of icon, named "icon: ...".
void AddIconRows() {
    QTest::newRow("icon: written by Qt, opaque")
        << Encoded(Noise(32, 32, QImage::Format_RGB32), "ICO") << true;
    QTest::newRow("icon: written by Qt, translucent")
        << Encoded(Noise(48, 40, QImage::Format_ARGB32), "ICO") << true;
    QTest::newRow("icon: 1 bit, two colours") << BitmapIcon(1, 21, 9, 2) << true;
    QTest::newRow("icon: 4 bits, odd width") << BitmapIcon(4, 13, 7, 0) << true;
    QTest::newRow("icon: 4 bits, few colours") << BitmapIcon(4, 16, 16, 3) << true;
    QTest::newRow("icon: 8 bits") << BitmapIcon(8, 30, 20, 0) << true;
    QTest::newRow("icon: 32 bits") << BitmapIcon(32, 17, 5, 0) << true;
    QTest::newRow("icon: a cursor") << BitmapIcon(8, 32, 32, 0, 2) << true;
    QTest::newRow("icon: 256 pixels wide, as the bitmap says")
        << BitmapIcon(4, 256, 256, 0, 1, 0) << true;
    QByteArray png = Encoded(Noise(40, 30, QImage::Format_ARGB32), "PNG");
    QByteArray pngIcon(22, '\0');
    qToLittleEndian<quint16>(1, pngIcon.data() + 2);
    qToLittleEndian<quint16>(1, pngIcon.data() + 4);
    pngIcon[6] = 40;
    pngIcon[7] = 30;
    qToLittleEndian<quint16>(32, pngIcon.data() + 12);
    qToLittleEndian<quint32>(static_cast<quint32>(png.size()), pngIcon.data() + 14);
    qToLittleEndian<quint32>(22, pngIcon.data() + 18);
    QTest::newRow("icon: a PNG entry") << pngIcon + png << true;
    const QByteArray whole = BitmapIcon(8, 30, 20, 0);
    QTest::newRow("icon: ends in its mask") << whole.first(whole.size() - 10) << false;
    QTest::newRow("icon: ends in its pixels") << whole.first(whole.size() - 200) << false;
}

} // namespace

// The pixels of an icon whose first entry is a 32-bit bitmap, straight from its bytes: rows
// bottom up, blue, green, red and alpha as stored.
QImage StoredPixelsOf32BitIcon(const QByteArray& icon) {
    const auto at = qFromLittleEndian<quint32>(icon.constData() + 18) + 40;
    const int width = static_cast<uchar>(icon[6]);
    const int height = static_cast<uchar>(icon[7]);
    QImage pixels(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto* in = reinterpret_cast<const uchar*>(icon.constData() + at +
                                                            ((height - 1 - y) * width + x) * 4);
            pixels.setPixel(x, y, qRgba(in[2], in[1], in[0], in[3]));
        }
    }
    return pixels;
}

// An XBM file: its two #define lines, then its bytes, `perLine` to a line, from a small
// generator, with `lineBreak` between lines.
QByteArray Xbm(int width, int height, int perLine, const QByteArray& lineBreak = "\n") {
    QByteArray text = "#define t_width " + QByteArray::number(width) + lineBreak +
                      "#define t_height " + QByteArray::number(height) + lineBreak +
                      "static unsigned char t_bits[] = {" + lineBreak;
    quint32 state = 2468;
    const int count = (width + 7) / 8 * height;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        text += "0x" + QByteArray::number(state >> 24, 16).rightJustified(2, '0') +
                (i + 1 < count ? "," : "") + ((i + 1) % perLine == 0 ? lineBreak : " ");
    }
    return text + "};" + lineBreak;
}

namespace {

// The rows of every kind of xbm, named "xbm: ...".
void AddXbmRows() {
    QTest::newRow("xbm: as Qt writes it")
        << Encoded(Noise(21, 9, QImage::Format_Mono), "XBM") << true;
    QTest::newRow("xbm: twelve a line") << Xbm(30, 20, 12) << true;
    QTest::newRow("xbm: CR LF line breaks") << Xbm(30, 20, 12, "\r\n") << true;
    QTest::newRow("xbm: past the area") << Xbm(300, 140, 16) << true;
    QByteArray cut = Xbm(30, 20, 12);
    cut.chop(200);
    QTest::newRow("xbm: bytes run out") << cut << true;
    QByteArray badByte = Xbm(30, 20, 12);
    badByte.replace(badByte.indexOf("0x", 80), 4, "0xZZ");
    QTest::newRow("xbm: a byte that is no hex number") << badByte << false;
    QTest::newRow("xbm: no height") << QByteArray("#define a_width 8\nint x;\n0x01\n") << false;
    QTest::newRow("xbm: the last line without a break")
        << QByteArray("#define a_width 8\n#define a_height 2\n{ 0x01, 0xFF }") << true;
}

} // namespace

// A plain (text) PBM, PGM or PPM: its header, then numbers from a small generator, up to the
// largest value the header gives, seven to a line, `spacing` between the others.
QByteArray PlainNetpbm(char kind, int width, int height, int maxValue, const QByteArray& spacing) {
    const int samples = kind == '3' ? 3 : 1;
    QByteArray text = "P" + QByteArray(1, kind) + "\n# made by the test\n" +
                      QByteArray::number(width) + " " + QByteArray::number(height) + "\n";
    if (kind != '1') {
        text += QByteArray::number(maxValue) + "\n";
    }
    quint32 state = 12345;
    for (qint64 i = 0; i < qint64{width} * height * samples; ++i) {
        state = state * 1103515245u + 12345u;
        const quint32 value = (state >> 8) % (static_cast<quint32>(maxValue) + 1);
        text += QByteArray::number(value) + (i % 7 == 6 ? QByteArray("\n") : spacing);
    }
    return text;
}

// A raw PBM, PGM or PPM: its header, then its rows: random bits, or random samples up to the
// largest value the header gives, in one byte or two, high byte first.
QByteArray RawNetpbm(char kind, int width, int height, int maxValue) {
    const qint64 sampleBytes = maxValue > 255 ? 2 : 1;
    const qint64 rowBytes = kind == '4'   ? (width + 7) / 8
                            : kind == '5' ? width * sampleBytes
                                          : width * 3 * sampleBytes;
    QByteArray bytes = "P" + QByteArray(1, kind) + "\n" + QByteArray::number(width) + " " +
                       QByteArray::number(height) + "\n";
    if (kind != '4') {
        bytes += QByteArray::number(maxValue) + "\n";
    }
    quint32 state = 777;
    for (qint64 i = 0; i < rowBytes * height / (kind == '4' ? 1 : sampleBytes); ++i) {
        state = state * 1103515245u + 12345u;
        const quint32 value =
            kind == '4' ? state >> 16 : (state >> 8) % (static_cast<quint32>(maxValue) + 1);
        if (sampleBytes == 2 && kind != '4') {
            bytes += static_cast<char>(value >> 8);
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

namespace {

// The rows of every kind of netpbm, named "netpbm: ...".
void AddNetpbmRows() {
    for (const int maxValue : {1, 100, 255, 1000, 65535}) {
        for (const char kind : {'2', '3'}) {
            QTest::addRow("netpbm: plain P%c, largest value %d", kind, maxValue)
                << PlainNetpbm(kind, 21, 9, maxValue, " ") << true;
            QTest::addRow("netpbm: raw P%c, largest value %d", kind + 3, maxValue)
                << RawNetpbm(static_cast<char>(kind + 3), 21, 9, maxValue) << true;
        }
    }
    QTest::newRow("netpbm: plain P1") << PlainNetpbm('1', 21, 9, 1, " ") << true;
    QTest::newRow("netpbm: raw P4") << RawNetpbm('4', 21, 9, 1) << true;
    QTest::newRow("netpbm: plain P3 past the area")
        << PlainNetpbm('3', 300, 140, 255, "\t") << true;
    QTest::newRow("netpbm: raw P6 past the area") << RawNetpbm('6', 300, 140, 255) << true;
    QTest::newRow("netpbm: raw P4 past the area") << RawNetpbm('4', 301, 130, 1) << true;
    QTest::newRow("netpbm: numbers ended by other bytes, comments between")
        << QByteArray("P2 3 2 255\n1,2#x\n3 4#\n 5 255\n") << true;
}

} // namespace

void PictureDecodingTest::damagedNetpbmIsRefusedAsByQt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray shortRaw = RawNetpbm('6', 20, 10, 255);
    shortRaw.chop(1);
    QTest::newRow("raw, a byte short") << shortRaw;
    QTest::newRow("plain, a number short") << QByteArray("P2 2 2 255 1 2 3");
    QTest::newRow("no white space after the kind") << QByteArray("P3x 1 1 255 1 2 3");
    QTest::newRow("no width") << QByteArray("P3 0 1 255 1 2 3");
    QTest::newRow("wider than Qt reads") << QByteArray("P3 32768 1 255 1 2 3");
    QTest::newRow("largest value past 16 bits") << QByteArray("P2 1 1 65536 1");
    QTest::newRow("past Qt's allocation limit") << QByteArray("P5 8192 4097 255\n");
}

void PictureDecodingTest::damagedNetpbmIsRefusedAsByQt() {
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodedByQt(bytes).isNull());
    const QtDecoded decoded = DecodePicture(bytes);
    QVERIFY(decoded.picture.IsNull());
    QVERIFY(!decoded.error.isEmpty());
}

// Pictures in formats only Qt's plugins read: the window does not read them, as the command
// does not.
void PictureDecodingTest::formatsOnlyQtsPluginsReadAreNotRead() {
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    int tried = 0;
    for (const char* format : {"wbmp", "icns"}) {
        if (!writable.contains(format)) {
            continue;
        }
        const QByteArray bytes = Encoded(Noise(16, 16, QImage::Format_RGB32), format);
        QVERIFY2(!DecodedByQt(bytes).isNull(), format);
        const QtDecoded decoded = DecodePicture(bytes);
        QVERIFY2(decoded.picture.IsNull(), format);
        QCOMPARE(decoded.error, QStringLiteral("it is no picture in a format Tilvane reads"));
        ++tried;
    }
    if (tried == 0) {
        QSKIP("Qt writes none of these formats here");
    }
}

// Refused from the first bytes alone, whatever follows: what Qt and libpng refuse too.
void PictureDecodingTest::headersThatCannotBeDecodedAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray endless(1 << 20, '\0');
    QTest::newRow("GIF, then zeros") << "GIF89a" + endless;
    QTest::newRow("GIF with a colour table, then zeros") << "GIF87a\x01\0\x01\0\x81\0\0" + endless;
    QByteArray png = Encoded(Noise(4, 4, QImage::Format_RGB32), "PNG");
    QByteArray noWidth = png;
    qToBigEndian<quint32>(0, noWidth.data() + 16);
    QTest::newRow("PNG of no width") << noWidth;
    QByteArray noHeader = png;
    noHeader.replace(12, 4, "IDAT");
    QTest::newRow("PNG without its header chunk first") << noHeader;
    QByteArray bmp = Encoded(Noise(4, 4, QImage::Format_RGB32), "BMP");
    qToLittleEndian<qint32>(0, bmp.data() + 22);
    QTest::newRow("BMP of no height") << bmp;
}

void PictureDecodingTest::headersThatCannotBeDecodedAreRefused() {
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodedByQt(bytes).isNull());
    QVERIFY(!HeaderRefusal(bytes).isEmpty());
    QVERIFY(!HeaderRefusal(
                 bytes.first(std::min(bytes.size(), static_cast<qsizetype>(picture::kHeaderBytes))))
                 .isEmpty());
    QVERIFY(DecodePicture(bytes).picture.IsNull());
}

namespace {

// The rows of every kind of other format, named "other: ...".
void AddOtherRows() {
    QTest::newRow("other: bmp") << Encoded(Noise(20, 10, QImage::Format_RGB32), "BMP") << true;
    QTest::newRow("other: tall bmp, cut to its top rows")
        << Encoded(Noise(300, 1000, QImage::Format_RGB32), "BMP") << true;
    QTest::newRow("other: tall 24-bit bmp")
        << Encoded(Noise(37, 500, QImage::Format_RGB888), "BMP") << true;
    QTest::newRow("other: jpeg") << Encoded(Noise(400, 300, QImage::Format_RGB32), "JPG") << true;
    QTest::newRow("other: ppm") << Encoded(Noise(20, 10, QImage::Format_RGB32), "PPM") << true;
    QTest::newRow("other: icon") << Encoded(Noise(32, 32, QImage::Format_RGB32), "ICO") << true;
    // TIFF and WebP come with Qt's image format plugins, which the Windows build has not.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (formats.contains("tiff") && formats.contains("webp")) {
        QTest::newRow("other: tiff")
            << Encoded(Noise(300, 200, QImage::Format_RGB32), "TIFF") << true;
        QTest::newRow("other: webp")
            << Encoded(Noise(300, 200, QImage::Format_ARGB32), "WEBP") << true;
    }
}

// Whether the bytes are an icon whose entry is a bitmap of 32 bits a pixel.
bool IsTrueColourIconWithAlpha(const QByteArray& bytes) {
    return (bytes.startsWith(QByteArray("\0\0\1\0", 4)) ||
            bytes.startsWith(QByteArray("\0\0\2\0", 4))) &&
           !bytes.contains("\x89PNG") && bytes.size() >= 22 + 16 &&
           qFromLittleEndian<quint16>(bytes.constData() + 22 + 14) == 32;
}

} // namespace

void PictureDecodingTest::everyKindDecodesLikeQt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read"); // whether Qt's reader, and so Tilvane's, reads it at all
    AddPngRows();
    AddJpegRows();
    AddWebpRows();
    AddIconRows();
    AddXbmRows();
    AddNetpbmRows();
    AddOtherRows();
}

void PictureDecodingTest::everyKindDecodesLikeQt() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    const QtDecoded decoded = DecodePicture(bytes);
    const QImage qt = DecodedByQt(bytes);
    QCOMPARE(!qt.isNull(), read);
    QCOMPARE(!decoded.picture.IsNull(), read);
    if (!read) {
        return;
    }
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image().format(), QImage::Format_ARGB32);
    // Qt's reader premultiplies a 32-bit icon entry and divides again with an approximate
    // reciprocal, so its last bit differs from one processor to another; Tilvane keeps the
    // stored values.
    QCOMPARE(decoded.picture.Image(),
             IsTrueColourIconWithAlpha(bytes) ? StoredPixelsOf32BitIcon(bytes) : qt);
}

void PictureDecodingTest::chunksRunningPastTheDataAreRefused_data() {
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<bool>("fits");
    const QByteArray good = Encoded(Noise(4, 4, QImage::Format_RGB32), "PNG");
    QTest::newRow("whole") << good << true;
    QTest::newRow("cut in its header chunk") << good.left(20) << false;
    QTest::newRow("declaring 2 GiB before its data") << PngDeclaringTwoGiB(false) << false;
    QByteArray longest = good;
    qToBigEndian<quint32>(0x7FFFFFFFu, longest.data() + 8);
    QTest::newRow("header declaring the longest chunk") << longest << false;
    QTest::newRow("signature alone") << good.left(8) << true;
}

void PictureDecodingTest::chunksRunningPastTheDataAreRefused() {
    QFETCH(QByteArray, png);
    QFETCH(bool, fits);
    QCOMPARE(PngChunksFit(png), fits);
    if (!fits) {
        QVERIFY(DecodePicture(png).picture.IsNull());
    }
}

// Past the rows the area needs, nothing is read: a chunk after the data that declares 2 GiB is
// never looked at, and the picture, whole before it, decodes.
void PictureDecodingTest::aPngDeclaringTwoGiBCostsNoMemory() {
    const QByteArray png = PngDeclaringTwoGiB();
    QCOMPARE(png.size(), 66);
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    const QtDecoded decoded = DecodePicture(png);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image().pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    QVERIFY2(PeakResidentBytes() - before < 50 * kMiB,
             qPrintable(QString::number((PeakResidentBytes() - before) / kMiB)));
}

void PictureDecodingTest::a16384PixelSquarePngDecodesItsCornerOnly() {
    const QByteArray png = LargeBlackPng(16384, 16384);
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    const CpuTimer timer;
    const QtDecoded decoded = DecodePicture(png);
    qInfo("16384 x 16384 PNG of %lld KB: %lld ms, peak %lld MB above the start", png.size() / 1024,
          timer.Elapsed(), (PeakResidentBytes() - before) / kMiB);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image().size(), QSize(256, 128));
    QCOMPARE(decoded.picture.Image().pixel(255, 127), qRgb(0, 0, 0));
    QVERIFY(PeakResidentBytes() - before < 300 * kMiB);
}

void PictureDecodingTest::aBmpPastQtsLimitDecodesItsTopRows() {
    const QByteArray bmp = TallBmp(5800, 5800);
    QVERIFY(bmp.size() > 128 * kMiB);
    const CpuTimer timer;
    const QtDecoded decoded = DecodePicture(bmp);
    qInfo("%lld MB BMP: %lld ms", bmp.size() / kMiB, timer.Elapsed());
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image().size(), QSize(256, 128));
    for (const QPoint p : {QPoint(0, 0), QPoint(255, 0), QPoint(17, 99), QPoint(255, 127)}) {
        QCOMPARE(decoded.picture.Image().pixel(p), ColourAt(p.x(), p.y()));
    }
}

// Found by the fuzzer: rows times stride once overflowed 64 bits.
void PictureDecodingTest::aBmpDeclaringMoreThanItHoldsIsRefused() {
    QByteArray bmp = TallBmp(300, 200);
    qToLittleEndian<qint32>(0x7FFFFFFF, bmp.data() + 18);
    qToLittleEndian<qint32>(0x7FFFFFFF, bmp.data() + 22);
    qToLittleEndian<quint16>(0xFFFF, bmp.data() + 28);
    QVERIFY(DecodePicture(bmp).picture.IsNull());
}

// Pictures whose full decode would take gigabytes or minutes are refused before decoding, so
// either program answers within 2 s and 300 MB.
void PictureDecodingTest::bombsAreRefusedFastAndSmall_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("progressive JPEG of 65500 x 65500")
        << DeclaringSize(ProgressiveJpeg(Noise(64, 64, QImage::Format_RGB32)), 65500, 65500)
        << QStringLiteral("progressive JPEG of 65500 x 65500 pixels");
    QTest::newRow("progressive JPEG of 16000 x 16000")
        << DeclaringSize(ProgressiveJpeg(Noise(64, 64, QImage::Format_RGB32)), 16000, 16000)
        << QStringLiteral("progressive JPEG of 16000 x 16000 pixels");
    // The decoder passes over bytes that are no marker; so must the guard.
    const QByteArray bomb =
        DeclaringSize(ProgressiveJpeg(Noise(64, 64, QImage::Format_RGB32)), 16000, 16000);
    const qsizetype frame = bomb.indexOf("\xFF\xC2");
    QTest::newRow("progressive JPEG with stray bytes before its frame")
        << QByteArray(bomb).insert(frame, "\x32\x32\x32")
        << QStringLiteral("progressive JPEG of 16000 x 16000 pixels");
    QTest::newRow("progressive JPEG with fill bytes and a stuffed zero before its frame")
        << QByteArray(bomb).insert(frame, QByteArray("\x12\xFF\x00\x34\xFF", 5))
        << QStringLiteral("progressive JPEG of 16000 x 16000 pixels");
    QTest::newRow("JPEG of 16000 x 16000 in separate scans")
        << DeclaringSize(
               FirstScanOfOneComponent(Encoded(Noise(64, 64, QImage::Format_RGB32), "JPG")), 16000,
               16000)
        << QStringLiteral("JPEG of 16000 x 16000 pixels in separate scans");
    QTest::newRow("interlaced 1-bit PNG of 65536 x 65536")
        << Header(65536, 65536, 1, 0, 1) + Chunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) +
               Chunk("IEND", {})
        << QStringLiteral("interlaced PNG of more than 32 million pixels");
}

void PictureDecodingTest::bombsAreRefusedFastAndSmall() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QVERIFY(bytes.size() < 4096);
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    const CpuTimer timer;
    const QtDecoded decoded = DecodePicture(bytes);
    QVERIFY2(timer.Within(2000), qPrintable(QString::number(timer.Elapsed())));
    QVERIFY(PeakResidentBytes() - before < 300 * kMiB);
    QVERIFY(decoded.picture.IsNull());
    QVERIFY2(decoded.error.contains(reason), qPrintable(decoded.error));
}

void PictureDecodingTest::aSmallProgressiveJpegStillDecodes() {
    const QByteArray jpeg = ProgressiveJpeg(Noise(300, 200, QImage::Format_RGB32));
    const QtDecoded decoded = DecodePicture(jpeg);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQt(jpeg));
}

void PictureDecodingTest::fullyCodedRleBmpsDecodeLikeQt_data() {
    QTest::addColumn<QByteArray>("bmp");
    QTest::newRow("RLE8") << RleBmp(20, 6, false, kFourColours, FullyCodedRuns(6, false));
    QTest::newRow("RLE4") << RleBmp(20, 6, true, kFourColours, FullyCodedRuns(6, true));
    QTest::newRow("RLE8 taller than the area")
        << RleBmp(20, 300, false, kFourColours, FullyCodedRuns(300, false));
}

// Where the runs code every pixel, Qt's own reader is exact and the reference.
void PictureDecodingTest::fullyCodedRleBmpsDecodeLikeQt() {
    QFETCH(QByteArray, bmp);
    const QtDecoded decoded = DecodePicture(bmp);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQt(bmp));
}

// Worked by hand, 8 x 3 pixels stored bottom row first: the bottom row codes three pixels of
// colour 2 and ends early; a jump of 4 right and 1 up passes over the middle row; the top row
// gets two pixels of colour 3 at x 4 and 5; the picture ends. Everything else is colour 0.
void PictureDecodingTest::pixelsAnRleBmpSkipsTakeColourZero() {
    const QByteArray runs("\x03\x02\x00\x00\x00\x02\x04\x01\x02\x03\x00\x01", 12);
    const QtDecoded decoded = DecodePicture(RleBmp(8, 3, false, kFourColours, runs));
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QRgb c0 = kFourColours[0];
    const QRgb c2 = kFourColours[2];
    const QRgb c3 = kFourColours[3];
    const QRgb expected[3][8] = {{c0, c0, c0, c0, c3, c3, c0, c0},
                                 {c0, c0, c0, c0, c0, c0, c0, c0},
                                 {c2, c2, c2, c0, c0, c0, c0, c0}};
    QCOMPARE(decoded.picture.Image().size(), QSize(8, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(decoded.picture.Image().pixel(x, y), expected[y][x]);
        }
    }
}

void PictureDecodingTest::rleBmpsWhoseHeadersDoNotFitAreRefused_data() {
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QString>("reason");
    const QByteArray runs("\x08\x01\x00\x00\x08\x02\x00\x01", 8);
    const QByteArray sound = RleBmp(8, 2, false, kFourColours, runs);
    const auto broken = [&sound](const char* name, qsizetype at, auto value,
                                 const QString& reason = QStringLiteral(
                                     "the run-length BMP's headers do not fit its data")) {
        QByteArray bmp = sound;
        qToLittleEndian(value, bmp.data() + at);
        QTest::newRow(name) << bmp << reason;
    };
    broken("pixels start past the end", 10, quint32(sound.size() + 10));
    broken("pixels start far past the end", 10, quint32{0x46000000});
    broken("pixels start inside the headers", 10, quint32{20});
    // Refused by its header before the runs are looked at.
    broken("no width", 18, qint32{0},
           QStringLiteral("the BMP's header gives it no width or no height"));
    broken("top row first", 22, qint32{-2});
    // Judged before the runs are expanded, its size must not overflow on the way.
    QByteArray farWideTopFirst = sound;
    qToLittleEndian<qint32>(0x605FFFFF, farWideTopFirst.data() + 18);
    qToLittleEndian<qint32>(static_cast<qint32>(0x99EA8600u), farWideTopFirst.data() + 22);
    QTest::newRow("top row first, far wider than any picture")
        << farWideTopFirst << QStringLiteral("the run-length BMP's headers do not fit its data");
    broken("RLE8 at 4 bits a pixel", 28, quint16{4});
    broken("wider than any picture", 18, qint32{1} << 20);
}

// The runs of a BMP whose headers do not fit cannot be placed; Qt's reader would hand back the
// pixels as whatever memory held, a different picture each time.
void PictureDecodingTest::rleBmpsWhoseHeadersDoNotFitAreRefused() {
    QFETCH(QByteArray, bmp);
    QFETCH(QString, reason);
    const QtDecoded decoded = DecodePicture(bmp);
    QVERIFY(decoded.picture.IsNull());
    QCOMPARE(decoded.error, reason);
}

// Rows that are not in the file would come back as whatever memory held.
void PictureDecodingTest::aTruncatedBmpIsRefused() {
    const QByteArray bmp = Encoded(Noise(40, 30, QImage::Format_RGB32), "BMP");
    const QtDecoded decoded = DecodePicture(bmp.left(bmp.size() - 100));
    QVERIFY(decoded.picture.IsNull());
    QCOMPARE(decoded.error, QStringLiteral("the BMP ends before its last row"));
}

void PictureDecodingTest::truncatedBmpsAreRefusedWhereverTheirRowsStart_data() {
    QTest::addColumn<QByteArray>("bmp");
    // Qt's reader reads the palette first and the rows after it, whatever the offset says.
    QTest::newRow("pixel offset into the palette") << PixelOffsetIntoThePalette(2);
    const QByteArray twoRowsOfThree(16, '\x55');
    QTest::newRow("old 12-byte header") << OldHeaderBmp(2, 3, twoRowsOfThree);
    QTest::newRow("header of 56 bytes, read as the old one")
        << OldHeaderBmp(2, 3, twoRowsOfThree, 56);
    QByteArray headerPastTheEnd = OldHeaderBmp(2, 3, twoRowsOfThree);
    qToLittleEndian<quint32>(0x27FF4D42, headerPastTheEnd.data() + 14);
    QTest::newRow("header longer than the file") << headerPastTheEnd;
}

// Rows that are not in the file would come back as whatever memory held.
void PictureDecodingTest::truncatedBmpsAreRefusedWhereverTheirRowsStart() {
    QFETCH(QByteArray, bmp);
    const QtDecoded decoded = DecodePicture(bmp);
    QVERIFY(decoded.picture.IsNull());
    QCOMPARE(decoded.error, QStringLiteral("the BMP ends before its last row"));
}

// Worked by hand: 2 x 2 pixels, the bottom row stored first, each row padded to 8 bytes.
void PictureDecodingTest::aBmpWithTheOldHeaderDecodes() {
    const QByteArray rows("\x01\x02\x03\x10\x20\x30\0\0\xFF\0\0\0\xFF\0\0\0", 16);
    const QtDecoded decoded = DecodePicture(OldHeaderBmp(2, 2, rows));
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage& picture = decoded.picture.Image();
    QCOMPARE(picture.size(), QSize(2, 2));
    QCOMPARE(picture.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(picture.pixel(1, 0), qRgb(0, 255, 0));
    QCOMPARE(picture.pixel(0, 1), qRgb(3, 2, 1));
    QCOMPARE(picture.pixel(1, 1), qRgb(0x30, 0x20, 0x10));
    QCOMPARE(DecodePicture(PixelOffsetIntoThePalette(3)).picture.Image().pixel(0, 0),
             qRgb(1, 2, 3));
}

// Two bits a pixel, as Windows CE stores four-shade art (Qt reads none): one row of five pixels,
// indices 3 2 1 0 3 packed leftmost in the top bits, 0xE4 0xC0, padded to four bytes.
void PictureDecodingTest::aBmpOfTwoBitsDecodes() {
    const QByteArray palette = LittleEndianWords({0x000000, 0x555555, 0xAAAAAA, 0x0F380F});
    const std::optional<QByteArray> bmp = BmpFromDib(
        Dib({.width = 5, .height = 1, .bitCount = 2}, palette, QByteArray("\xE4\xC0\0\0", 4)));
    QVERIFY(bmp);
    const QtDecoded decoded = DecodePicture(*bmp);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage& picture = decoded.picture.Image();
    QCOMPARE(picture.size(), QSize(5, 1));
    const QRgb expected[] = {qRgb(0x0F, 0x38, 0x0F), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
                             qRgb(0, 0, 0), qRgb(0x0F, 0x38, 0x0F)};
    for (int x = 0; x < 5; ++x) {
        QCOMPARE(picture.pixel(x, 0), expected[x]);
    }
}

// Qt writes straight alpha to a TIFF but reads it back premultiplied, which changes most
// translucent colours; the values stored in the file are the picture.
void PictureDecodingTest::aTranslucentTiffKeepsItsStoredValues() {
    if (!QImageReader::supportedImageFormats().contains("tiff")) {
        QSKIP("no TIFF reader on this system");
    }
    const QImage picture = Noise(300, 90, QImage::Format_ARGB32);
    const QtDecoded decoded = DecodePicture(Encoded(picture, "TIFF"));
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), picture.copy(0, 0, 256, 90));
}

// A little-endian TIFF of one picture in one strip a plane (or strips of `rowsPerStrip` rows),
// its pixels as given, or none.
struct TiffPicture {
    quint32 width = 0;
    quint32 height = 0;
    quint16 bits = 8;
    quint16 samples = 3; // 0: the tag left out
    quint16 planar = 1;  // 1: samples interleaved, 2: in separate planes
    quint16 compression = 1;
    quint16 photometric = 2;
    quint16 extra = 0;        // 2: one extra sample, straight alpha
    quint32 rowsPerStrip = 0; // 0: the whole height
    QByteArray pixels;
};

QByteArray TiffBytes(const TiffPicture& picture) {
    struct Entry {
        quint16 tag;
        quint16 type; // 3: 16 bits, 4: 32 bits
        quint32 count;
        quint32 value;
    };
    const quint32 samples = std::max<quint32>(picture.samples, 1);
    const quint32 planes = picture.planar == 2 ? samples : 1;
    const quint32 rows = picture.rowsPerStrip == 0 ? picture.height : picture.rowsPerStrip;
    const quint32 stripBytes = picture.width * rows * picture.bits / 8 * (samples / planes);
    std::vector<Entry> entries = {
        {256, 4, 1, picture.width},       {257, 4, 1, picture.height},      {258, 3, samples, 0},
        {259, 3, 1, picture.compression}, {262, 3, 1, picture.photometric}, {273, 4, planes, 0}};
    if (picture.samples != 0) {
        entries.push_back({277, 3, 1, picture.samples});
    }
    entries.push_back({278, 4, 1, rows});
    entries.push_back({279, 4, planes, stripBytes});
    entries.push_back({284, 3, 1, picture.planar});
    if (picture.extra != 0) {
        entries.push_back({338, 3, 1, picture.extra});
    }
    // After the directory: the bits of each sample, the strip offsets and counts, the pixels.
    const quint32 bitsAt = 8 + 2 + static_cast<quint32>(entries.size()) * 12 + 4;
    const quint32 offsetsAt = bitsAt + 2 * samples;
    const quint32 countsAt = offsetsAt + 4 * planes;
    const quint32 pixelsAt = countsAt + 4 * planes;
    for (Entry& entry : entries) {
        if (entry.tag == 258 && samples > 2) {
            entry.value = bitsAt;
        } else if (entry.tag == 258) {
            entry.value = picture.bits;
        } else if (entry.tag == 273) {
            entry.value = planes > 1 ? offsetsAt : pixelsAt;
        } else if (entry.tag == 279 && planes > 1) {
            entry.value = countsAt;
        }
    }
    QByteArray tiff("II*\0", 4);
    const auto put16 = [&tiff](quint32 value) {
        tiff += QByteArray(2, '\0');
        qToLittleEndian(static_cast<quint16>(value), tiff.data() + tiff.size() - 2);
    };
    const auto put32 = [&tiff](quint32 value) {
        tiff += QByteArray(4, '\0');
        qToLittleEndian(value, tiff.data() + tiff.size() - 4);
    };
    put32(8);
    put16(static_cast<quint32>(entries.size()));
    for (const Entry& entry : entries) {
        put16(entry.tag);
        put16(entry.type);
        put32(entry.count);
        if (entry.type == 3 && entry.count <= 2) {
            put16(entry.value);
            put16(entry.count == 2 ? entry.value : 0);
        } else {
            put32(entry.value);
        }
    }
    put32(0);
    for (quint32 sample = 0; sample < samples; ++sample) {
        put16(picture.bits);
    }
    for (quint32 plane = 0; plane < planes; ++plane) {
        put32(pixelsAt + plane * stripBytes);
    }
    for (quint32 plane = 0; plane < planes; ++plane) {
        put32(stripBytes);
    }
    return tiff + picture.pixels;
}

// 16-bit RGB noise, interleaved or in three planes, the same samples either way.
QByteArray Rgb16Samples(int width, int height, bool separatePlanes) {
    QByteArray pixels(width * height * 6, '\0');
    quint32 state = 99;
    std::vector<quint16> samples(static_cast<std::size_t>(width * height * 3));
    for (quint16& sample : samples) {
        state = state * 1103515245u + 12345u;
        sample = static_cast<quint16>(state >> 12);
    }
    for (int pixel = 0; pixel < width * height; ++pixel) {
        for (int channel = 0; channel < 3; ++channel) {
            const int at = separatePlanes ? channel * width * height + pixel : pixel * 3 + channel;
            qToLittleEndian(samples[static_cast<std::size_t>(pixel * 3 + channel)],
                            pixels.data() + 2 * at);
        }
    }
    return pixels;
}

void PictureDecodingTest::aTiffInSeparatePlanesDecodesAsQtDecodesItInterleaved() {
    if (!QImageReader::supportedImageFormats().contains("tiff")) {
        QSKIP("no TIFF reader on this system");
    }
    constexpr int kWidth = 300;
    constexpr int kHeight = 20;
    const QByteArray interleaved = TiffBytes({.width = kWidth,
                                              .height = kHeight,
                                              .bits = 16,
                                              .pixels = Rgb16Samples(kWidth, kHeight, false)});
    const QByteArray planes = TiffBytes({.width = kWidth,
                                         .height = kHeight,
                                         .bits = 16,
                                         .planar = 2,
                                         .pixels = Rgb16Samples(kWidth, kHeight, true)});
    const QtDecoded decoded = DecodePicture(planes);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQt(interleaved));
}

void PictureDecodingTest::tiffsQtWouldMisreadOrThatCostTooMuchAreRefused_data() {
    QTest::addColumn<QByteArray>("tiff");
    QTest::addColumn<QString>("reason");
    QTest::newRow("RGB without its samples-per-pixel tag")
        << TiffBytes({.width = 40,
                      .height = 8,
                      .bits = 16,
                      .samples = 0,
                      .pixels = QByteArray(40 * 8 * 2, '\x55')})
        << QStringLiteral("RGB but gives them 1 sample");
    QTest::newRow("40 samples a pixel, 8000 x 4000 in one Deflate strip")
        << TiffBytes({.width = 8000,
                      .height = 4000,
                      .samples = 40,
                      .compression = 8,
                      .photometric = 1,
                      .pixels = QByteArray(1024, '\0')})
        << QStringLiteral("a strip of the TIFF takes more than 128 MiB");
    QTest::newRow("a CMYK JPEG inside, 5700 x 5700")
        << TiffBytes({.width = 5700,
                      .height = 5700,
                      .samples = 4,
                      .compression = 7,
                      .photometric = 5,
                      .rowsPerStrip = 16,
                      .pixels = QByteArray(1024, '\0')})
        << QStringLiteral("a JPEG-compressed TIFF of 5700 x 5700 pixels");
}

void PictureDecodingTest::tiffsQtWouldMisreadOrThatCostTooMuchAreRefused() {
    if (!QImageReader::supportedImageFormats().contains("tiff")) {
        QSKIP("no TIFF reader on this system");
    }
    QFETCH(QByteArray, tiff);
    QFETCH(QString, reason);
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    const QtDecoded decoded = DecodePicture(tiff);
    QVERIFY(decoded.picture.IsNull());
    QVERIFY2(decoded.error.contains(reason), qPrintable(decoded.error));
    QVERIFY2(PeakResidentBytes() - before < 50 * kMiB,
             qPrintable(QString::number((PeakResidentBytes() - before) / kMiB)));
}

// The headers of an uncompressed 8-bit RGBA TIFF with straight alpha, one row of `width` pixels,
// and none of its pixels.
QByteArray StraightAlphaTiffHeaders(quint32 width) {
    return TiffBytes({.width = width, .height = 1, .samples = 4, .extra = 2, .pixels = {}});
}

void PictureDecodingTest::aStraightAlphaTiffOfHugeWidthCostsNothing_data() {
    QTest::addColumn<quint32>("width");
    QTest::newRow("10^8 pixels") << quint32{100'000'000};
    QTest::newRow("10^9 pixels") << quint32{1'000'000'000};
    QTest::newRow("0xFFFFFFF0 pixels") << quint32{0xFFFFFFF0};
}

// Its one row would take gigabytes: refused, as Qt refuses any picture past its allocation
// limit, before the row is made.
void PictureDecodingTest::aStraightAlphaTiffOfHugeWidthCostsNothing() {
    QFETCH(quint32, width);
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    const CpuTimer timer;
    const QtDecoded decoded = DecodePicture(StraightAlphaTiffHeaders(width));
    QVERIFY(decoded.picture.IsNull());
    QVERIFY2(timer.Within(1000), qPrintable(QString::number(timer.Elapsed())));
    QVERIFY2(PeakResidentBytes() - before < 50 * kMiB,
             qPrintable(QString::number((PeakResidentBytes() - before) / kMiB)));
}

// Every pixel of the picture, row by row, as text: QCOMPARE then names the first that differs.
QStringList PixelsOf(const QImage& picture) {
    QStringList pixels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            pixels += QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(picture.pixel(x, y), 8, 16);
        }
    }
    return pixels;
}

QImage PictureOfRows(const QList<QList<QRgb>>& rows) {
    QImage picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                   QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, rows[y][x]);
        }
    }
    return picture;
}

// Worked by hand. A 1-bit icon of five colours, 8 x 2: its table's second colour where a bit
// is set; the top row's last pixel masked. A 24-bit icon of 2 x 2, blue first, rows bottom up,
// one pixel of each row masked.
void PictureDecodingTest::iconsReadEveryBitAndMask() {
    const QList<QRgb> colour = {qRgb(3, 2, 1), qRgb(6, 5, 4), qRgb(9, 8, 7), qRgb(1, 1, 1),
                                qRgb(2, 2, 2)};
    const QByteArray table = ColourTable(colour);
    const QByteArray bits("\xFF\0\0\0\xA0\0\0\0", 8);
    const QByteArray bitsMask("\0\0\0\0\x01\0\0\0", 8);
    const QtDecoded oneBit = DecodePicture(IconWith(1, 8, 2, 5, table + bits + bitsMask));
    QVERIFY2(oneBit.error.isEmpty(), qPrintable(oneBit.error));
    const QRgb c0 = colour[0];
    const QRgb c1 = colour[1];
    QCOMPARE(PixelsOf(oneBit.picture.Image()),
             PixelsOf(PictureOfRows(
                 {{c1, c0, c1, c0, c0, c0, c0, 0}, {c1, c1, c1, c1, c1, c1, c1, c1}})));

    const QByteArray pixels("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0A\x0B\x0C\0\0", 16);
    const QByteArray pixelsMask("\x40\0\0\0\x80\0\0\0", 8);
    const QtDecoded trueColour = DecodePicture(IconWith(24, 2, 2, 0, pixels + pixelsMask));
    QVERIFY2(trueColour.error.isEmpty(), qPrintable(trueColour.error));
    QCOMPARE(PixelsOf(trueColour.picture.Image()),
             PixelsOf(PictureOfRows({{0, qRgb(12, 11, 10)}, {qRgb(3, 2, 1), 0}})));
}

void PictureDecodingTest::xbmBytesAreReadWhateverTheLines_data() {
    QTest::addColumn<QByteArray>("xbm");
    QTest::addColumn<QImage>("expected");
    // 64 x 40 pixels of bytes from a small generator, on lines of every length, one of them
    // all on a single line; each byte's low bit is its leftmost pixel, a set bit black.
    const int width = 64;
    const int height = 40;
    QByteArray bytes;
    quint32 state = 97;
    for (int i = 0; i < width / 8 * height; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool set = (static_cast<uchar>(bytes[y * width / 8 + x / 8]) >> (x % 8) & 1) != 0;
            picture.setPixel(x, y, set ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    const QByteArray header = "#define t_width 64\n#define t_height 40\nstatic char t_bits[] = {";
    for (const int perLine : {1, 12, 37, 320}) {
        QByteArray text = header;
        for (int i = 0; i < bytes.size(); ++i) {
            text += QByteArray("0x") + QByteArray::number(static_cast<uchar>(bytes[i]), 16) +
                    (i % perLine == perLine - 1 ? ",\n" : ", ");
        }
        QTest::addRow("%d a line", perLine) << text + "};\n" << picture;
    }
    QTest::newRow("bytes of one digit")
        << QByteArray("#define a_width 8\n#define a_height 2\n{0x1,0xF0}")
        << PictureOfRows(
               {{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
                 qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
                 qRgb(255, 255, 255)},
                {qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(255, 255, 255),
                 qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)}});
}

// Qt's reader took a line in pieces of 299 bytes and lost every byte split between two.
void PictureDecodingTest::xbmBytesAreReadWhateverTheLines() {
    QFETCH(QByteArray, xbm);
    QFETCH(QImage, expected);
    const QtDecoded decoded = DecodePicture(xbm);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(PixelsOf(decoded.picture.Image()), PixelsOf(expected));
}

void PictureDecodingTest::netpbmSamplesPastTheLargestValueAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString past = QStringLiteral("the PGM or PPM picture has a sample larger than its "
                                        "largest value %1 at row %2, column %3");
    QTest::newRow("plain P2") << QByteArray("P2 2 1 100\n50 101\n") << past.arg(100).arg(1).arg(2);
    QTest::newRow("plain P3, a number too large for an int")
        << QByteArray("P3 1 2 255\n1 2 3\n4 99999999999 6\n") << past.arg(255).arg(2).arg(1);
    QTest::newRow("raw P5 of 8 bits")
        << QByteArray("P5 3 1 100\n\x10\x64\x65", 14) << past.arg(100).arg(1).arg(3);
    // 1300 is 0x0514: Qt's reader read it as 75.
    QTest::newRow("raw P5 of 16 bits")
        << QByteArray("P5 1 2 1000\n\x03\xE8\x05\x14", 16) << past.arg(1000).arg(2).arg(1);
    QTest::newRow("raw P6, the blue sample")
        << QByteArray("P6 2 1 200\n\x01\x02\x03\x04\x05\xC9", 17) << past.arg(200).arg(1).arg(2);
    QTest::newRow("plain, a megabyte of spaces")
        << "P2\n" + QByteArray((1 << 20) + 1, ' ') + "1 1 255\n0\n"
        << QStringLiteral("the PBM, PGM or PPM file has more than 1 MiB of spaces or comments "
                          "between two numbers");
}

// A sample past the largest value belongs to a damaged file: Qt's reader wrapped it around.
void PictureDecodingTest::netpbmSamplesPastTheLargestValueAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QtDecoded decoded = DecodePicture(bytes);
    QVERIFY(decoded.picture.IsNull());
    QCOMPARE(decoded.error, reason);
}

// An XPM of 2 x 1 pixels whose codes of five bytes end alike, colours red and blue, and
// `padding` more colours the picture does not use.
QByteArray XpmOfLongCodes(int padding) {
    QByteArray text = "/* XPM */\nstatic char* t[] = {\n\"2 1 " + QByteArray::number(2 + padding) +
                      " 5\",\n\"abcde c #FF0000\",\n\"zbcde c #0000FF\",\n";
    for (int i = 0; i < padding; ++i) {
        text += "\"" + QByteArray::number(10000 + i) + " c #00FF00\",\n";
    }
    return text + "\"abcdezbcde\"\n};\n";
}

void PictureDecodingTest::xpmCodesAreToldApartByEveryByte_data() {
    QTest::addColumn<QByteArray>("xpm");
    QTest::newRow("two colours") << XpmOfLongCodes(0);
    QTest::newRow("more colours than an index holds") << XpmOfLongCodes(300);
}

// Qt's reader kept a code's last four bytes, so both pixels came out blue.
void PictureDecodingTest::xpmCodesAreToldApartByEveryByte() {
    QFETCH(QByteArray, xpm);
    const QtDecoded decoded = DecodePicture(xpm);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(PixelsOf(decoded.picture.Image()),
             PixelsOf(PictureOfRows({{qRgb(255, 0, 0), qRgb(0, 0, 255)}})));
}

QTEST_MAIN(PictureDecodingTest)
#include "picture_decoding_test.moc"
