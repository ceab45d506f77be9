// Each format's reader against Qt's reader of the same format: the pixels the window showed
// before the picture road read every format itself. Where Qt's reader is plainly wrong, the
// expected picture is worked out by hand instead.
#include "picture_test_support.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <array>
#include <gif_lib.h>
#include <tiffio.h>
#include <vector>

using namespace tilvane::testing;

namespace {

// ---- BMP ----

// A BMP file of the bitmap, as a Windows program would save it.
QByteArray BmpFile(const DibHeader& header, const QByteArray& tables, const QByteArray& pixels) {
    // Dereferences BmpFromDib's optional directly, so each DIB built here must be one it accepts.
    return *BmpFromDib(Dib(header, tables, pixels));
}

// Entries are BGR0 and differ from entry to entry: entry 1 is blue 37, green 244, red 8. Products
// past 255 wrap in the char cast, so entry 7's blue is 259 - 256 = 3.
QByteArray Palette(int colours) {
    QByteArray palette;
    for (int i = 0; i < colours; ++i) {
        palette += static_cast<char>(i * 37);
        palette += static_cast<char>(255 - i * 11);
        palette += static_cast<char>(i * 5 + 3);
        palette += '\0';
    }
    return palette;
}

// Rows of bytes from a small generator, `stride` bytes each.
QByteArray RowBytes(int stride, int rows, quint32 seed) {
    QByteArray bytes;
    for (int i = 0; i < stride * rows; ++i) {
        // Each byte is bits 16 to 23 of a linear congruential state that wraps at 2^32, as quint32
        // arithmetic does. The same stride, rows and seed always give the same bytes, so a failing
        // case repeats exactly.
        seed = seed * 1103515245u + 12345u;
        bytes += static_cast<char>(seed >> 16);
    }
    return bytes;
}

// ---- GIF ----

struct GifFrame {
    // The frame's position and size on the screen, in pixels.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<QRgb> localColours; // none: the screen's
    // Colour indices, row by row from the top, width x height of them. Gif() reorders the rows
    // into stored order when the frame is interlaced.
    std::vector<GifByteType> indices;
};

// Copies the colours into a giflib map object as red, green and blue. Gif() frees each map with
// GifFreeMapObject after the file is closed.
ColorMapObject* ColourMap(const std::vector<QRgb>& colours) {
    std::vector<GifColorType> entries;
    for (const QRgb colour : colours) {
        entries.push_back({static_cast<GifByteType>(qRed(colour)),
                           static_cast<GifByteType>(qGreen(colour)),
                           static_cast<GifByteType>(qBlue(colour))});
    }
    return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

// giflib's output callback. UserData is the QByteArray given to EGifOpen, and returning length
// reports every byte as written.
int AppendToByteArray(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// The rows of an interlaced frame in the order they are stored: every 8th from the top, every
// 8th from the 4th, every 4th from the 2nd, every 2nd from the 1st.
std::vector<int> StoredRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            order.push_back(y);
        }
        return order;
    }
    // For a frame of 4 rows this gives 0, 2, 1, 3. The second pass, starting at row 4, has no
    // rows, the third takes row 2, and the fourth takes rows 1 and 3.
    for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = first; y < height; y += step) {
            order.push_back(y);
        }
    }
    return order;
}

// A GIF of one frame, written by giflib. `screenColours` empty: no screen colour table.
QByteArray Gif(int screenWidth, int screenHeight, const std::vector<QRgb>& screenColours,
               int background, int transparent, const GifFrame& frame) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToByteArray, &error);
    // Writes GIF89a, the version that the graphics control extension for a transparent colour
    // belongs to.
    EGifSetGifVersion(gif, true);
    ColorMapObject* screenMap = screenColours.empty() ? nullptr : ColourMap(screenColours);
    // Colour resolution 8 and the given background index. A null map writes the screen with no
    // colour table.
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, screenMap);
    // A transparent index of -1 writes no graphics control extension. Any other value is written
    // as the frame's transparent colour, with no delay and no disposal set.
    if (transparent >= 0) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    ColorMapObject* frameMap = frame.localColours.empty() ? nullptr : ColourMap(frame.localColours);
    EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                     frameMap);
    std::vector<GifByteType> row(static_cast<std::size_t>(frame.width));
    // Rows are handed to EGifPutLine in stored order, each copied out of the top-down indices.
    for (const int y : StoredRowOrder(frame.height, frame.interlaced)) {
        std::copy_n(frame.indices.begin() + y * frame.width, frame.width, row.begin());
        EGifPutLine(gif, row.data(), frame.width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(screenMap);
    GifFreeMapObject(frameMap);
    return bytes;
}

// % binds before -, so green is 255 - (i x 13 mod 256) and stays within 0 to 255. Colour 1 is (29,
// 242, 71).
std::vector<QRgb> Colours(int count) {
    std::vector<QRgb> colours;
    for (int i = 0; i < count; ++i) {
        colours.push_back(qRgb(i * 29 % 256, 255 - i * 13 % 256, i * 71 % 256));
    }
    return colours;
}

// Indices come from a fixed seed and each is below `colours`, so a frame of a given size always
// holds the same indices. Asking for more colours than the table holds, such as 9 over a table of
// 4, yields indices past the table.
GifFrame Frame(int left, int top, int width, int height, int colours, bool interlaced = false) {
    GifFrame frame{left, top, width, height, interlaced, {}, {}};
    quint32 state = 77;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        frame.indices.push_back(static_cast<GifByteType>((state >> 16) % colours));
    }
    return frame;
}

// ---- TIFF ----

// A TIFF written by libtiff through `write`, which sets the fields and writes the pixels.
template <typename Write> QByteArray TiffWrittenBy(Write write) {
    // libtiff writes to a file in a temporary folder, which is read back once TIFFClose has
    // finished it. The folder and the file go when `folder` goes out of scope.
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("t.tif")).toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    write(tiff);
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A tiled 8-bit grey TIFF of noise, tiles of 16 x 16.
QByteArray TiledGreyTiff(int width, int height, uint16_t photometric) {
    // One 16 x 16 tile of noise is written at every tile position. At 40 x 40 that is 3 x 3 tiles,
    // and the last row and column of tiles reach past the picture's edge, since 32 + 16 = 48.
    return TiffWrittenBy([&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        const QByteArray tile = RowBytes(16, 16, 5);
        for (int y = 0; y < height; y += 16) {
            for (int x = 0; x < width; x += 16) {
                TIFFWriteTile(tiff, const_cast<char*>(tile.constData()), static_cast<uint32_t>(x),
                              static_cast<uint32_t>(y), 0, 0);
            }
        }
    });
}

// A TIFF in strips of `bits`-bit samples of noise, with the fields `extra` sets.
template <typename Extra>
QByteArray StripTiff(int width, int height, int bits, int samples, uint16_t photometric,
                     Extra extra) {
    // `extra` runs after the common fields and before TIFFScanlineSize, so the row size reflects
    // every field set. Every strip TIFF uses seed 9, so two with the same row size hold the same
    // bytes.
    return TiffWrittenBy([&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Four rows a strip, so a 9-row picture takes three strips, the last holding one row.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
        extra(tiff);
        const auto stride = static_cast<int>(TIFFScanlineSize(tiff));
        QByteArray rows = RowBytes(stride, height, 9);
        for (int y = 0; y < height; ++y) {
            TIFFWriteScanline(tiff, rows.data() + y * stride, static_cast<uint32_t>(y), 0);
        }
    });
}

// Passed to StripTiff when no field beyond the common ones is needed.
void NoExtraFields(TIFF*) {}

} // namespace

class FormatReadersTest : public QObject {
    Q_OBJECT

  private slots:
    void everyKindOfBmpDecodesLikeQt_data();
    void everyKindOfBmpDecodesLikeQt();
    void wideColourMasksKeepTheirTopBits_data();
    void wideColourMasksKeepTheirTopBits();
    void everyKindOfGifDecodesLikeQt_data();
    void everyKindOfGifDecodesLikeQt();
    void aGifThatEndsEarlyShowsItsWholeBlocks();
    void aShortInterlacedGifTakesEachRowWhereItBelongs();
    void everyKindOfXpmDecodesLikeQt_data();
    void everyKindOfXpmDecodesLikeQt();
    void everyKindOfTiffDecodesLikeQt_data();
    void everyKindOfTiffDecodesLikeQt();
    void floatingPointTiffsAreRefused();
    void greyTiffsKeepTheirAlpha_data();
    void greyTiffsKeepTheirAlpha();
    void sixteenBitRgbWithExtraSamplesReadsItsFirstFour_data();
    void sixteenBitRgbWithExtraSamplesReadsItsFirstFour();
};

// DibHeader fields in order are header size, width, height, bits a pixel, compression, colours
// used and the four masks. header() builds a 40-byte header with empty masks, so masks for
// compression 3 go in the tables argument.
void FormatReadersTest::everyKindOfBmpDecodesLikeQt_data() {
    QTest::addColumn<QByteArray>("bmp");
    const auto header = [](int width, int height, quint16 bits, quint32 compression = 0,
                           quint32 colours = 0) {
        return DibHeader{40, width, height, bits, compression, colours, {}};
    };
    // Rows pad to whole 32-bit words. 21 pixels at 1 bit need (21 + 31) / 32 x 4 = 4 bytes, and 13
    // pixels at 4 bits need (52 + 31) / 32 x 4 = 8.
    const auto stride = [](int width, int bits) { return (width * bits + 31) / 32 * 4; };
    QTest::newRow("written by Qt, 24 bits") << Encoded(Noise(37, 21, QImage::Format_RGB32), "BMP");
    QTest::newRow("written by Qt, 8 bits") << Encoded(Noise(20, 9, QImage::Format_Indexed8), "BMP");
    QTest::newRow("written by Qt, 1 bit") << Encoded(Noise(19, 9, QImage::Format_Mono), "BMP");
    QTest::newRow("1 bit, two colours")
        << BmpFile(header(21, 5, 1), Palette(2), RowBytes(stride(21, 1), 5, 1));
    QTest::newRow("1 bit, one colour")
        << BmpFile(header(21, 5, 1, 0, 1), Palette(1), RowBytes(stride(21, 1), 5, 2));
    QTest::newRow("4 bits, odd width")
        << BmpFile(header(13, 6, 4), Palette(16), RowBytes(stride(13, 4), 6, 3));
    // Five colours used, while 4-bit noise holds indices up to 15, so the indices past the palette
    // are compared with what Qt makes of them. The 8-bit case does the same with 100 of 256.
    QTest::newRow("4 bits, indices past the palette")
        << BmpFile(header(13, 6, 4, 0, 5), Palette(5), RowBytes(stride(13, 4), 6, 4));
    QTest::newRow("8 bits, indices past the palette")
        << BmpFile(header(30, 7, 8, 0, 100), Palette(100), RowBytes(stride(30, 8), 7, 5));
    // A negative height stores the top row first.
    QTest::newRow("8 bits, top row first")
        << BmpFile(header(30, -7, 8), Palette(256), RowBytes(stride(30, 8), 7, 6));
    QTest::newRow("16 bits, five a channel")
        << BmpFile(header(11, 4, 16), {}, RowBytes(stride(11, 16), 4, 7));
    QTest::newRow("16 bits, 5-6-5 masks")
        << BmpFile(header(11, 4, 16, 3), LittleEndianWords({0xF800, 0x07E0, 0x001F}),
                   RowBytes(stride(11, 16), 4, 8));
    QTest::newRow("24 bits, top row first")
        << BmpFile(header(9, -4, 24), {}, RowBytes(stride(9, 24), 4, 9));
    QTest::newRow("32 bits, no alpha")
        << BmpFile(header(9, 4, 32), {}, RowBytes(stride(9, 32), 4, 10));
    // Both of these carry an alpha mask in a version 5 header, one with compression 3 and one with
    // compression 0. Each must match Qt's picture.
    QTest::newRow("32 bits, masks with alpha in a version 5 header")
        << BmpFile({124, 9, 4, 32, 3, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, {},
                   RowBytes(stride(9, 32), 4, 11));
    QTest::newRow("32 bits, alpha mask of an uncompressed version 5 header")
        << BmpFile({124, 9, 4, 32, 0, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}, {},
                   RowBytes(stride(9, 32), 4, 12));
    // 300 x 200 at 24 bits gives rows of (7200 + 31) / 32 x 4 = 900 bytes.
    QTest::newRow("taller and wider than the area")
        << BmpFile(header(300, 200, 24), {}, RowBytes(stride(300, 24), 200, 14));
}

// QImage equality takes in size and every pixel, so one differing pixel fails the row.
void FormatReadersTest::everyKindOfBmpDecodesLikeQt() {
    QFETCH(QByteArray, bmp);
    const QtDecoded decoded = DecodePicture(bmp);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQt(bmp));
}

void FormatReadersTest::wideColourMasksKeepTheirTopBits_data() {
    QTest::addColumn<QByteArray>("bmp");
    QTest::addColumn<QList<QRgb>>("expected");
    // Worked by hand from the masks: a channel of 10 bits keeps its top 8, and an alpha of any
    // width is opaque at its largest value and spread evenly below it.
    const DibHeader a2r10g10b10{124, 3, 1, 32, 3, 0, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}};
    // Pixel 2 traced: alpha 1 of a 2-bit maximum of 3 gives 255 / 3 = 85. Red 4 keeps its top 8 of
    // 10 bits as 4 >> 2 = 1, green 3 gives 0, and blue 1020 >> 2 = 255. Pixel 3's alpha of 2 gives
    // 170.
    QTest::newRow("A2R10G10B10")
        << BmpFile(a2r10g10b10, {},
                   LittleEndianWords({3u << 30 | 1023u << 20 | 512u << 10 | 0u,
                                      1u << 30 | 4u << 20 | 3u << 10 | 1020u,
                                      2u << 30 | 1020u << 20 | 1023u << 10 | 515u}))
        << QList<QRgb>{qRgba(255, 128, 0, 255), qRgba(1, 0, 255, 85), qRgba(255, 255, 128, 170)};
    const DibHeader r10g10b10{124, 2, 1, 32, 3, 0, {0x3FF00000, 0xFFC00, 0x3FF, 0}};
    QTest::newRow("R10G10B10, no alpha")
        << BmpFile(r10g10b10, {}, LittleEndianWords({1023u << 20 | 1023u << 10 | 1023u, 0u}))
        << QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    const DibHeader a4r4g4b4{124, 2, 1, 16, 3, 0, {0x0F00, 0x00F0, 0x000F, 0xF000}};
    // 0x5F3A reads as alpha 5, red F, green 3 and blue A. Colours times 16 give 0xF0, 0x30 and
    // 0xA0, and alpha 5 x 17 = 85 = 0x55, so 15 reaches 255. LittleEndianWords writes four bytes a
    // value, and left(4) keeps them as two 16-bit pixels, 0x5F3A then 0x0000.
    QTest::newRow("A4R4G4B4: colours by 16 as before, alpha 15 opaque")
        << BmpFile(a4r4g4b4, {}, LittleEndianWords({0x5F3A, 0x0000}).left(4))
        << QList<QRgb>{qRgba(0xF0, 0x30, 0xA0, 0x55), qRgba(0, 0, 0, 0)};
}

void FormatReadersTest::wideColourMasksKeepTheirTopBits() {
    QFETCH(QByteArray, bmp);
    QFETCH(QList<QRgb>, expected);
    const QtDecoded decoded = DecodePicture(bmp);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage& picture = decoded.picture.Image();
    // One row, with as many pixels as expected colours.
    QCOMPARE(picture.size(), QSize(static_cast<int>(expected.size()), 1));
    for (int x = 0; x < picture.width(); ++x) {
        // Compared as hexadecimal text so that a failure shows the ARGB digits.
        QCOMPARE(QString::number(picture.pixel(x, 0), 16), QString::number(expected[x], 16));
    }
}

// Every GIF row is one frame written by giflib and must decode to Qt's picture of the same bytes.
void FormatReadersTest::everyKindOfGifDecodesLikeQt_data() {
    QTest::addColumn<QByteArray>("gif");
    QTest::newRow("the frame covers the screen")
        << Gif(20, 10, Colours(16), 0, -1, Frame(0, 0, 20, 10, 16));
    QTest::newRow("a transparent colour")
        << Gif(20, 10, Colours(16), 0, 3, Frame(0, 0, 20, 10, 16));
    // With 30 rows interlaced, each of the four passes holds rows, the second pass taking 4, 12,
    // 20 and 28.
    QTest::newRow("interlaced") << Gif(20, 30, Colours(16), 0, -1, Frame(0, 0, 20, 30, 16, true));
    QTest::newRow("interlaced, with a transparent colour")
        << Gif(20, 30, Colours(16), 0, 2, Frame(0, 0, 20, 30, 16, true));
    // A 20 x 10 frame at (7, 4) on a 40 x 30 screen with background index 5. The screen outside
    // the frame is compared with Qt's picture too.
    QTest::newRow("a frame inside the screen, on its background")
        << Gif(40, 30, Colours(8), 5, -1, Frame(7, 4, 20, 10, 8));
    QTest::newRow("a frame inside the screen, on transparency")
        << Gif(40, 30, Colours(8), 5, 1, Frame(7, 4, 20, 10, 8));
    // Nine-colour indices over a four-colour table, so indices 4 to 8 point past it.
    QTest::newRow("indices past the table")
        << Gif(20, 10, Colours(4), 0, -1, Frame(0, 0, 20, 10, 9));
    // 32 local colours, reversed, over a screen table of 2. Indices up to 31 can only be drawn
    // from the frame's own table.
    GifFrame local = Frame(0, 0, 20, 10, 32);
    local.localColours = Colours(32);
    std::ranges::reverse(local.localColours);
    QTest::newRow("the frame's own colour table") << Gif(20, 10, Colours(2), 0, -1, local);
    // giflib writes no frame without a colour table: the screen's is taken out after.
    QByteArray tableless = Gif(20, 10, Colours(4), 0, -1, Frame(0, 0, 20, 10, 4));
    // Byte 10 is the packed field of the logical screen descriptor, after the six-byte signature
    // and four bytes of size. Clearing bit 7 drops its global colour table flag, and the 4 x 3 =
    // 12 table bytes right after the 13-byte header are removed too.
    tableless[10] = static_cast<char>(tableless[10] & 0x7F);
    tableless.remove(13, 4 * 3);
    QTest::newRow("no colour table at all") << tableless;
    QTest::newRow("larger than the area")
        << Gif(300, 200, Colours(64), 0, -1, Frame(0, 0, 300, 200, 64));
    QTest::newRow("larger than the area, interlaced")
        << Gif(300, 200, Colours(64), 0, -1, Frame(0, 0, 300, 200, 64, true));
}

void FormatReadersTest::everyKindOfGifDecodesLikeQt() {
    QFETCH(QByteArray, gif);
    const QtDecoded decoded = DecodePicture(gif);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQt(gif));
}

// giflib takes the data a block of up to 255 bytes at a time, so a GIF cut short shows the
// pixels of its whole blocks, where Qt's reader showed those of the cut block too; the rest of
// the screen stays black, as there.
void FormatReadersTest::aGifThatEndsEarlyShowsItsWholeBlocks() {
    const QByteArray whole = Gif(40, 40, Colours(16), 0, -1, Frame(0, 0, 40, 40, 16));
    const QImage complete = DecodePicture(whole).picture.Image();
    // Half the bytes of a 40 x 40 frame, cut in the middle of its data.
    const QtDecoded decoded = DecodePicture(whole.first(whole.size() / 2));
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage cut = decoded.picture.Image();
    QCOMPARE(cut.size(), complete.size());
    int kept = 0;
    for (int y = 0; y < cut.height(); ++y) {
        for (int x = 0; x < cut.width(); ++x) {
            const bool same = cut.pixel(x, y) == complete.pixel(x, y);
            // Each pixel of the cut picture either matches the whole picture or is black.
            QVERIFY(same || cut.pixel(x, y) == qRgb(0, 0, 0));
            // kept grows only while every earlier pixel has matched, so it counts the leading run
            // of matching pixels in row order and stops at the first mismatch.
            kept += same && kept == y * cut.width() + x ? 1 : 0;
        }
    }
    // The first half of the data holds the first third of the pixels, less one block at most.
    QVERIFY2(kept > 40 * 40 / 3 - 300, qPrintable(QString::number(kept)));
    // 1600 / 3 = 533, so the run must exceed 233 and stay below 800, half the pixels.
    QVERIFY(kept < 40 * 40 / 2);
}

// Qt's reader puts the second pass's row of a four-row interlaced frame on row 2 and its third
// on row 2 again; each row belongs where the interlacing order says.
void FormatReadersTest::aShortInterlacedGifTakesEachRowWhereItBelongs() {
    const std::vector<QRgb> colours = Colours(4);
    // Row y holds index y in both columns. The stored order for 4 rows is 0, 2, 1, 3, so a row
    // placed wrongly shows another row's colour.
    GifFrame frame{0, 0, 2, 4, true, {}, {0, 0, 1, 1, 2, 2, 3, 3}};
    const QtDecoded decoded = DecodePicture(Gif(2, 4, colours, 0, -1, frame));
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    for (int y = 0; y < 4; ++y) {
        QCOMPARE(decoded.picture.Image().pixel(1, y), colours[static_cast<std::size_t>(y)]);
    }
}

void FormatReadersTest::everyKindOfXpmDecodesLikeQt_data() {
    QTest::addColumn<QByteArray>("xpm");
    // Indexed noise is converted to RGB32 before Qt writes it, which gives the few colours the row
    // names.
    QTest::newRow("written by Qt, few colours") << Encoded(
        Noise(20, 9, QImage::Format_Indexed8).convertToFormat(QImage::Format_RGB32), "XPM");
    QTest::newRow("written by Qt, translucent, many colours")
        << Encoded(Noise(40, 30, QImage::Format_ARGB32), "XPM");
    QTest::newRow("written by Qt, larger than the area")
        << Encoded(Noise(300, 150, QImage::Format_RGB32), "XPM");
    // The header "6 2 6 1" means 6 x 2 pixels, 6 colours and one character a pixel. The table
    // mixes a colour name with spaces, hex of 3, 9 and 12 digits, a g key, an s name after the
    // colour, and an m key.
    const QByteArray colours = "/* XPM */\nstatic char *x[] = {\n\"6 2 6 1\",\n"
                               "\". c None\",\n\"a c dark slate gray\",\n\"b c #abc\",\n"
                               "\"c g #aaabbbccc\",\n\"d c #aaaabbbbcccc s name\",\n"
                               "\"e m #12345678\",\n";
    QTest::newRow("names, hex of every width, None") << colours + "\".abcde\",\n\"edcba.\"};\n";
    // The same table, but z is not in it and the second row holds one pixel of six.
    QTest::newRow("codes the table lacks, a row cut short") << colours + "\".zzbc\",\n\"e\"};\n";
    // No declaration line, an unknown colour name, a non-hex digit and a one-digit hex colour. The
    // row only has to match what Qt reads.
    QTest::newRow("unknown names and broken hex")
        << QByteArray("/* XPM */\n\"3 1 3 1\",\n\"a c nosuchcolour\",\n\"b c #12x\",\n"
                      "\"c c #1\",\n\"abc\"};\n");
    // Two characters a pixel, with aa given as red and then as green. The expected picture is
    // whatever Qt makes of it.
    QTest::newRow("two characters a pixel, a colour given twice")
        << QByteArray("/* XPM */\n\"2 2 3 2\",\n\"aa c red\",\n\"bb c blue\",\n\"aa c green\",\n"
                      "\"aabb\",\n\"bbaa\"};\n");
}

void FormatReadersTest::everyKindOfXpmDecodesLikeQt() {
    QFETCH(QByteArray, xpm);
    const QtDecoded decoded = DecodePicture(xpm);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQt(xpm));
}

void FormatReadersTest::everyKindOfTiffDecodesLikeQt_data() {
    QTest::addColumn<QByteArray>("tiff");
    // Qt's TIFF reader comes with its image format plugins, which the Windows build has not.
    if (!QImageReader::supportedImageFormats().contains("tiff")) {
        // A QSKIP in a _data function skips the whole test function, every row with it.
        QSKIP("Qt reads no TIFF here");
    }
    // Each Qt-written row is 300 x 150 noise in the given format, encoded as TIFF by Qt.
    const auto written = [](const char* name, QImage::Format format) {
        QTest::newRow(name) << Encoded(Noise(300, 150, format), "TIFF");
    };
    written("written by Qt, 1 bit", QImage::Format_Mono);
    written("written by Qt, 8-bit palette", QImage::Format_Indexed8);
    written("written by Qt, 8-bit grey", QImage::Format_Grayscale8);
    written("written by Qt, 16-bit grey", QImage::Format_Grayscale16);
    written("written by Qt, 8-bit RGB", QImage::Format_RGB32);
    written("written by Qt, 8-bit RGBA, premultiplied", QImage::Format_ARGB32_Premultiplied);
    written("written by Qt, 16-bit RGB", QImage::Format_RGBX64);
    written("written by Qt, 16-bit RGBA", QImage::Format_RGBA64);
    written("written by Qt, 16-bit RGBA, premultiplied", QImage::Format_RGBA64_Premultiplied);
    // MINISWHITE stores 0 as white, the reverse of MINISBLACK, over the same tile bytes.
    QTest::newRow("tiled grey, 0 black") << TiledGreyTiff(40, 40, PHOTOMETRIC_MINISBLACK);
    QTest::newRow("tiled grey, 0 white") << TiledGreyTiff(40, 40, PHOTOMETRIC_MINISWHITE);
    QTest::newRow("1 bit, 0 black")
        << StripTiff(21, 9, 1, 1, PHOTOMETRIC_MINISBLACK, NoExtraFields);
    QTest::newRow("4-bit grey") << StripTiff(21, 9, 4, 1, PHOTOMETRIC_MINISBLACK, NoExtraFields);
    // Four 8-bit samples, the fourth declared as an extra sample of unspecified kind.
    QTest::newRow("RGBA, alpha unspecified")
        << StripTiff(21, 9, 8, 4, PHOTOMETRIC_RGB, [](TIFF* t) {
               const uint16_t kind = EXTRASAMPLE_UNSPECIFIED;
               TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
           });
    // SEPARATED with four samples stores CMYK.
    QTest::newRow("CMYK") << StripTiff(21, 9, 8, 4, PHOTOMETRIC_SEPARATED, NoExtraFields);
    // ORIENTATION_BOTLEFT stores the bottom row first.
    QTest::newRow("stored bottom row first")
        << StripTiff(21, 9, 8, 3, PHOTOMETRIC_RGB,
                     [](TIFF* t) { TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT); });
}

// What Qt's reader makes of the bytes, a premultiplied picture divided by its alpha exactly.
// Qt's own conversion divides by an approximate reciprocal whose last bit depends on the
// processor, so the exact division of Qt's premultiplied pixels is the reference.
QImage DecodedByQtDividedExactly(const QByteArray& bytes) {
    QImage native = QImage::fromData(bytes);
    // A picture in any other format is compared with DecodedByQt's result unchanged.
    if (native.format() != QImage::Format_ARGB32_Premultiplied &&
        native.format() != QImage::Format_RGBA64_Premultiplied) {
        return DecodedByQt(bytes);
    }
    // 16-bit premultiplied pixels are brought to 8 bits first, so both premultiplied formats are
    // divided on 8-bit values.
    native.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage straight(native.size(), QImage::Format_ARGB32);
    for (int y = 0; y < native.height(); ++y) {
        for (int x = 0; x < native.width(); ++x) {
            // Each pixel is divided on its own, and the straight result goes through AreaPart to
            // become the reference.
            straight.setPixel(x, y, qUnpremultiply(native.pixel(x, y)));
        }
    }
    return AreaPart(straight);
}

void FormatReadersTest::everyKindOfTiffDecodesLikeQt() {
    QFETCH(QByteArray, tiff);
    const QtDecoded decoded = DecodePicture(tiff);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.picture.Image(), DecodedByQtDividedExactly(tiff));
}

void FormatReadersTest::floatingPointTiffsAreRefused() {
    // Three 32-bit samples marked as IEEE floating point.
    const QByteArray tiff = StripTiff(4, 4, 32, 3, PHOTOMETRIC_RGB, [](TIFF* t) {
        TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    });
    const QtDecoded decoded = DecodePicture(tiff);
    // A refused TIFF yields a null picture together with this message.
    QVERIFY(decoded.picture.IsNull());
    QCOMPARE(decoded.error, QStringLiteral("a TIFF of floating-point samples is not read"));
}

void FormatReadersTest::greyTiffsKeepTheirAlpha_data() {
    QTest::addColumn<quint16>("alphaKind");
    QTest::addColumn<QList<QRgb>>("expected");
    // Worked by hand: grey and alpha pairs (200, 255), (200, 0), (17, 85). Straight alpha is
    // taken as stored; premultiplied grey is divided by its alpha (17 * 255 / 85 = 51), and
    // a pixel of no alpha is transparent black.
    QTest::newRow("straight alpha")
        << quint16{EXTRASAMPLE_UNASSALPHA}
        << QList<QRgb>{qRgba(200, 200, 200, 255), qRgba(200, 200, 200, 0), qRgba(17, 17, 17, 85)};
    QTest::newRow("premultiplied alpha")
        << quint16{EXTRASAMPLE_ASSOCALPHA}
        << QList<QRgb>{qRgba(200, 200, 200, 255), qRgba(0, 0, 0, 0), qRgba(51, 51, 51, 85)};
}

// A grey picture with an alpha sample: its transparent half must convert as transparent,
// as the same picture stored as PNG does.
void FormatReadersTest::greyTiffsKeepTheirAlpha() {
    QFETCH(quint16, alphaKind);
    QFETCH(QList<QRgb>, expected);
    // The lambda takes alphaKind by value, and TIFFTAG_EXTRASAMPLES reads it through a pointer to
    // that copy while the lambda runs.
    const QByteArray tiff = TiffWrittenBy([alphaKind](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 3);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 2);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &alphaKind);
        unsigned char row[] = {200, 255, 200, 0, 17, 85};
        TIFFWriteScanline(t, row, 0, 0);
    });
    const QtDecoded decoded = DecodePicture(tiff);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage& picture = decoded.picture.Image();
    // Three by one, one pixel for each grey and alpha pair.
    QCOMPARE(picture.size(), QSize(3, 1));
    for (int x = 0; x < 3; ++x) {
        QCOMPARE(QString::number(picture.pixel(x, 0), 16), QString::number(expected[x], 16));
    }
}

void FormatReadersTest::sixteenBitRgbWithExtraSamplesReadsItsFirstFour_data() {
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("tiled");
    // Four rows, 5 or 6 samples each in strips and in tiles. addRow names them, for example "5
    // samples, tiles".
    for (const int samples : {5, 6}) {
        for (const bool tiled : {false, true}) {
            QTest::addRow("%d samples, %s", samples, tiled ? "tiles" : "strips")
                << samples << tiled;
        }
    }
}

// 16-bit RGB, straight alpha and one or two samples more, each pixel (x, y) one of three whose
// samples are multiples of 257, so each is exactly an 8-bit value: the extra samples past alpha
// are stepped over, never read as the next pixel's.
void FormatReadersTest::sixteenBitRgbWithExtraSamplesReadsItsFirstFour() {
    QFETCH(int, samples);
    QFETCH(bool, tiled);
    constexpr int kWidth = 20;
    constexpr int kHeight = 3;
    constexpr int kTileEdge = 16;
    // Three RGBA pixels in 8-bit terms, repeated along diagonals by (x + y) mod 3, so (1, 0) and
    // (0, 1) both take the second.
    const std::array<std::array<uint16_t, 4>, 3> kPixels = {
        {{200, 100, 17, 255}, {0, 255, 50, 85}, {1, 2, 3, 255}}};
    const auto pixelAt = [&](int x, int y) { return kPixels[static_cast<std::size_t>(x + y) % 3]; };
    const auto fill = [&](std::vector<uint16_t>& out, int width, int left, int top, int rows) {
        for (int y = 0; y < rows; ++y) {
            // Positions past the picture's width or height keep the vector's zeros, which only
            // tile padding holds.
            for (int x = 0; x < width && left + x < kWidth && top + y < kHeight; ++x) {
                const auto pixel = pixelAt(left + x, top + y);
                // Samples are interleaved, `samples` to a pixel, as PLANARCONFIG_CONTIG stores
                // them.
                uint16_t* at = out.data() + (static_cast<std::size_t>(y) * width + x) * samples;
                for (int sample = 0; sample < samples; ++sample) {
                    // Multiplying by 257 fills both bytes, so 200 becomes 51400 = 0xC8C8 and maps
                    // back to 200 exactly. Samples past the fourth get 0x1234 times their index,
                    // 0x48D0 and 0x5B04, neither of which is a multiple of 257.
                    at[sample] = sample < 4 ? static_cast<uint16_t>(pixel[sample] * 257)
                                            : static_cast<uint16_t>(0x1234 * sample);
                }
            }
        }
    };
    const QByteArray tiff = TiffWrittenBy([&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        const std::array<uint16_t, 3> extras = {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_UNSPECIFIED,
                                                EXTRASAMPLE_UNSPECIFIED};
        // samples - 3 extra samples: the first is straight alpha and the rest are unspecified. 5
        // samples uses two entries of the array, and 6 samples uses all three.
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, samples - 3, extras.data());
        if (tiled) {
            TIFFSetField(t, TIFFTAG_TILEWIDTH, kTileEdge);
            TIFFSetField(t, TIFFTAG_TILELENGTH, kTileEdge);
            // 20 columns in tiles of 16 need tiles at 0 and 16, the second holding 4 real columns.
            // All 3 rows fit in one row of tiles.
            for (int left = 0; left < kWidth; left += kTileEdge) {
                std::vector<uint16_t> tile(std::size_t{kTileEdge} * kTileEdge * samples);
                fill(tile, kTileEdge, left, 0, kTileEdge);
                TIFFWriteTile(t, tile.data(), static_cast<uint32_t>(left), 0, 0, 0);
            }
        } else {
            // One strip holds all three rows.
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kHeight);
            for (int y = 0; y < kHeight; ++y) {
                std::vector<uint16_t> row(std::size_t{kWidth} * samples);
                fill(row, kWidth, 0, y, 1);
                TIFFWriteScanline(t, row.data(), static_cast<uint32_t>(y), 0);
            }
        }
    });
    const QtDecoded decoded = DecodePicture(tiff);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage& picture = decoded.picture.Image();
    QCOMPARE(picture.size(), QSize(kWidth, kHeight));
    // Every pixel is checked against its first four samples, with the extras dropped.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto pixel = pixelAt(x, y);
            QCOMPARE(QString::number(picture.pixel(x, y), 16),
                     QString::number(qRgba(pixel[0], pixel[1], pixel[2], pixel[3]), 16));
        }
    }
}

// QTEST_MAIN supplies main, which runs each private slot with its _data rows.
QTEST_MAIN(FormatReadersTest)
#include "format_readers_test.moc"
