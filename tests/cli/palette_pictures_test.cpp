#include "cli_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>
#include <vector>

using namespace tilvane::testing;

namespace {

// Art drawn as four-shade consoles show it: a palette picture whose index is the shade. 16 x 8,
// two tiles. Tile 0: pixel (x, y) has index (x + y) mod n; tile 1: row y has index y mod n,
// where n is 4, or 2 for a picture of 1 bit a pixel.
struct Art {
    int width = 16;
    int height = 8;
    std::vector<QRgb> palette;
    std::vector<quint8> indices;

    [[nodiscard]] quint8 At(int x, int y) const {
        return indices[static_cast<std::size_t>(y * width + x)];
    }
};

// The common green palette, darkest first: the shade rule reads all four as shade 0.
const std::vector<QRgb> kGreens = {qRgb(0x0F, 0x38, 0x0F), qRgb(0x30, 0x62, 0x30),
                                   qRgb(0x8B, 0xAC, 0x0F), qRgb(0x9B, 0xBC, 0x0F)};

Art TwoTileArt(int shades) {
    Art art;
    art.palette = shades == 4 ? kGreens : std::vector<QRgb>{kGreens.front(), kGreens.back()};
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            art.indices.push_back(static_cast<quint8>((x < 8 ? x + y : y) % shades));
        }
    }
    return art;
}

// The chars of TwoTileArt, worked out by hand: a row's pixel x sits in bits 2x and 2x + 1.
// Four shades: tile 0's rows hold 0 1 2 3 0 1 2 3, 1 2 3 0 ..., giving 0xE4E4, 0x3939, 0x4E4E,
// 0x9393; tile 1's rows are all 0, all 1 ..., giving 0x0000, 0x5555, 0xAAAA, 0xFFFF.
const QByteArray kFourShadeChars =
    "static HWORD chCharMap[] = {\n"
    "    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393, // Char 0\n"
    "    0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0xFFFF  // Char 1\n"
    "};";
// Two shades: tile 0's rows hold 0 1 0 1 ..., 1 0 1 0 ..., giving 0x4444, 0x1111; tile 1's rows
// are all 0, all 1, giving 0x0000, 0x5555.
const QByteArray kTwoShadeChars =
    "static HWORD chCharMap[] = {\n"
    "    0x4444, 0x1111, 0x4444, 0x1111, 0x4444, 0x1111, 0x4444, 0x1111, // Char 0\n"
    "    0x0000, 0x5555, 0x0000, 0x5555, 0x0000, 0x5555, 0x0000, 0x5555  // Char 1\n"
    "};";

// The palette padded to `count` entries with a colour of its own, as a format whose palette
// holds an entry for every index stores it.
std::vector<QRgb> Padded(std::vector<QRgb> palette, std::size_t count) {
    palette.resize(std::max(count, palette.size()), qRgb(0xFF, 0x00, 0xFF));
    return palette;
}

// A row's indices packed `bits` to a byte's pixels, the leftmost in the top bits, in `bytes`.
QByteArray PackedRow(const Art& art, int y, int bits, int bytes) {
    QByteArray row(bytes, '\0');
    for (int x = 0; x < art.width; ++x) {
        const int bit = x * bits;
        row[bit / 8] = static_cast<char>(row[bit / 8] | art.At(x, y) << (8 - bits - bit % 8));
    }
    return row;
}

void LittleEndian(QByteArray& bytes, quint64 value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(value >> (8 * i));
    }
}

// ---- PNG, by libpng ----

void AppendToPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

QByteArray Png(const Art& art, int bits) {
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, AppendToPng, nullptr);
    // A damaged palette is written as it is asked for.
    png_set_check_for_invalid_index(png, 0);
    png_set_IHDR(png, info, static_cast<png_uint_32>(art.width),
                 static_cast<png_uint_32>(art.height), bits, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const QRgb colour : art.palette) {
        palette.push_back({static_cast<png_byte>(qRed(colour)),
                           static_cast<png_byte>(qGreen(colour)),
                           static_cast<png_byte>(qBlue(colour))});
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    png_set_packing(png);
    for (int y = 0; y < art.height; ++y) {
        std::vector<png_byte> row(art.indices.begin() + y * art.width,
                                  art.indices.begin() + (y + 1) * art.width);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// ---- GIF, by giflib ----

int AppendToGif(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// `transparent`: the index the graphic control extension makes see-through, or -1.
QByteArray Gif(const Art& art, int transparent = -1) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToGif, &error);
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colours;
    for (const QRgb colour : Padded(art.palette, 4)) {
        colours.push_back({static_cast<GifByteType>(qRed(colour)),
                           static_cast<GifByteType>(qGreen(colour)),
                           static_cast<GifByteType>(qBlue(colour))});
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    EGifPutScreenDesc(gif, art.width, art.height, 8, 0, map);
    if (transparent >= 0) {
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, 0, 0, art.width, art.height, false, nullptr);
    for (int y = 0; y < art.height; ++y) {
        std::vector<GifPixelType> row(art.indices.begin() + y * art.width,
                                      art.indices.begin() + (y + 1) * art.width);
        EGifPutLine(gif, row.data(), art.width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

// ---- TIFF, by libtiff ----

QByteArray Tiff(const Art& art, int bits, bool tiled) {
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("art.tif")).toLocal8Bit();
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, art.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, art.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    std::vector<uint16_t> red;
    std::vector<uint16_t> green;
    std::vector<uint16_t> blue;
    for (const QRgb colour : Padded(art.palette, std::size_t{1} << bits)) {
        red.push_back(static_cast<uint16_t>(qRed(colour) * 257));
        green.push_back(static_cast<uint16_t>(qGreen(colour) * 257));
        blue.push_back(static_cast<uint16_t>(qBlue(colour) * 257));
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    if (tiled) {
        // One tile of 16 x 16, its rows past the picture's left empty.
        constexpr int kTileEdge = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, kTileEdge);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, kTileEdge);
        const int rowBytes = kTileEdge * bits / 8;
        QByteArray tile(rowBytes * kTileEdge, '\0');
        for (int y = 0; y < art.height; ++y) {
            tile.replace(y * rowBytes, rowBytes, PackedRow(art, y, bits, rowBytes));
        }
        TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
        for (int y = 0; y < art.height; ++y) {
            QByteArray row = PackedRow(art, y, bits, (art.width * bits + 7) / 8);
            TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
        }
    }
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// ---- BMP and icons, by hand ----

// A device-independent bitmap's information header, 40 bytes.
QByteArray BitmapInfo(int width, int height, int bits, quint32 compression, quint32 colours) {
    QByteArray info;
    LittleEndian(info, 40, 4);
    LittleEndian(info, static_cast<quint32>(width), 4);
    LittleEndian(info, static_cast<quint32>(height), 4);
    LittleEndian(info, 1, 2); // planes
    LittleEndian(info, static_cast<quint32>(bits), 2);
    LittleEndian(info, compression, 4);
    LittleEndian(info, 0, 4); // image size, left to the reader
    LittleEndian(info, 0, 8); // resolution
    LittleEndian(info, colours, 4);
    LittleEndian(info, 0, 4); // important colours
    return info;
}

QByteArray BlueFirstPalette(const std::vector<QRgb>& palette) {
    QByteArray bytes;
    for (const QRgb colour : palette) {
        bytes += static_cast<char>(qBlue(colour));
        bytes += static_cast<char>(qGreen(colour));
        bytes += static_cast<char>(qRed(colour));
        bytes += '\0';
    }
    return bytes;
}

// The rows bottom up, each padded to 32 bits.
QByteArray StoredRows(const Art& art, int bits) {
    const int stride = (art.width * bits + 31) / 32 * 4;
    QByteArray rows;
    for (int y = art.height - 1; y >= 0; --y) {
        rows += PackedRow(art, y, bits, stride);
    }
    return rows;
}

// The rows bottom up as runs of one pixel each, 8 or 4 bits a pixel.
QByteArray RunLengthRows(const Art& art, int bits) {
    QByteArray rows;
    for (int y = art.height - 1; y >= 0; --y) {
        for (int x = 0; x < art.width; ++x) {
            rows += '\1';
            rows += static_cast<char>(bits == 8 ? art.At(x, y) : art.At(x, y) << 4);
        }
        rows += QByteArray("\0\0", 2); // end of the line
    }
    return rows + QByteArray("\0\1", 2); // end of the bitmap
}

// `compression`: 0 stored rows, 1 runs of 8 bits, 2 runs of 4 bits. `colours`: the palette
// entries the header says there are, 0 for one a depth's every index.
QByteArray Bmp(const Art& art, int bits, quint32 compression = 0, quint32 colours = 0) {
    const QByteArray palette =
        BlueFirstPalette(colours != 0 ? art.palette : Padded(art.palette, std::size_t{1} << bits));
    const QByteArray pixels = compression == 0 ? StoredRows(art, bits) : RunLengthRows(art, bits);
    const quint32 pixelsAt = 14 + 40 + static_cast<quint32>(palette.size());
    QByteArray bmp = "BM";
    LittleEndian(bmp, pixelsAt + static_cast<quint32>(pixels.size()), 4);
    LittleEndian(bmp, 0, 4);
    LittleEndian(bmp, pixelsAt, 4);
    return bmp + BitmapInfo(art.width, art.height, bits, compression, colours) + palette + pixels;
}

// An icon of one entry holding `image` at offset 22.
QByteArray Icon(const Art& art, int bits, const QByteArray& image) {
    QByteArray icon;
    LittleEndian(icon, 0, 2);
    LittleEndian(icon, 1, 2); // an icon
    LittleEndian(icon, 1, 2); // one entry
    icon += static_cast<char>(art.width);
    icon += static_cast<char>(art.height);
    icon += static_cast<char>(bits < 8 ? 1 << bits : 0);
    icon += '\0';
    LittleEndian(icon, 1, 2);
    LittleEndian(icon, static_cast<quint32>(bits), 2);
    LittleEndian(icon, static_cast<quint32>(image.size()), 4);
    LittleEndian(icon, 22, 4);
    return icon + image;
}

// An icon's bitmap: the colours, then the AND mask, which here makes the left half of every row
// see-through: transparency leaves the indices as they are.
QByteArray IconBitmap(const Art& art, int bits) {
    QByteArray mask;
    for (int y = 0; y < art.height; ++y) {
        mask += QByteArray("\xFF\x00\x00\x00", 4);
    }
    return BitmapInfo(art.width, art.height * 2, bits, 0, 0) +
           BlueFirstPalette(Padded(art.palette, std::size_t{1} << bits)) + StoredRows(art, bits) +
           mask;
}

// ---- XPM, by hand ----

// The art in an XPM whose codes are a place's own character, `missing` replacing a code where
// given: a colour's place in the table is its index, whatever its code or colour, "None"
// included.
QByteArray Xpm(const Art& art, char missing = '\0') {
    const char codes[] = " .+@";
    QByteArray xpm = "/* XPM */\nstatic char *art[] = {\n\"16 8 4 1\",\n"
                     "\"  c #0F380F\",\n\". c None\",\n\"+ c #8BAC0F\",\n\"@ c #9BBC0F\",\n";
    for (int y = 0; y < art.height; ++y) {
        xpm += '"';
        for (int x = 0; x < art.width; ++x) {
            xpm += x == 5 && y == 1 && missing != '\0' ? missing : codes[art.At(x, y)];
        }
        xpm += y + 1 < art.height ? "\",\n" : "\"\n";
    }
    return xpm + "};\n";
}

// A GIF of one pixel and no colour table at all, by hand: its LZW data (codes of 3 bits: clear
// 4, index 0, end 5, packed from the low bits up) is 0x44 0x01.
QByteArray GifWithoutPalette() {
    return QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00"
                      "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                      "\x02\x02\x44\x01\x00\x3B",
                      29);
}

// The art with palette indices past 3 at (3, 2) and (9, 7), in a palette that holds them.
Art ArtPastThree() {
    Art art = TwoTileArt(4);
    art.palette = Padded(art.palette, 256);
    art.indices[2 * 16 + 3] = 5;
    art.indices[7 * 16 + 9] = 200;
    return art;
}

// The art with index 3 in a palette of two colours.
Art ArtPastItsPalette() {
    Art art = TwoTileArt(4);
    art.palette.resize(2);
    return art;
}

Run ConvertByIndices(const QString& name, const QByteArray& bytes) {
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the picture");
    }
    file.close();
    return RunConvert({QStringLiteral("--area"), QStringLiteral("picture"),
                       QStringLiteral("--colours"), QStringLiteral("indexed"),
                       QStringLiteral("--lf"), name},
                      {}, folder.path());
}

} // namespace

class PalettePicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyPaletteFormatGivesItsIndices_data();
    void everyPaletteFormatGivesItsIndices();
    void indicesPastThreeAreNamed_data();
    void indicesPastThreeAreNamed();
    void aDamagedPaletteRefusesThePicture_data();
    void aDamagedPaletteRefusesThePicture();
};

void PalettePicturesTest::everyPaletteFormatGivesItsIndices_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("chars");
    const Art greens = TwoTileArt(4);
    const Art twoGreens = TwoTileArt(2);
    QTest::newRow("PNG of 1 bit") << "art.png" << Png(twoGreens, 1) << kTwoShadeChars;
    QTest::newRow("PNG of 2 bits") << "art.png" << Png(greens, 2) << kFourShadeChars;
    QTest::newRow("PNG of 4 bits") << "art.png" << Png(greens, 4) << kFourShadeChars;
    QTest::newRow("PNG of 8 bits") << "art.png" << Png(greens, 8) << kFourShadeChars;
    QTest::newRow("GIF") << "art.gif" << Gif(greens) << kFourShadeChars;
    QTest::newRow("GIF, index 0 see-through") << "art.gif" << Gif(greens, 0) << kFourShadeChars;
    QTest::newRow("BMP of 1 bit") << "art.bmp" << Bmp(twoGreens, 1) << kTwoShadeChars;
    QTest::newRow("BMP of 2 bits") << "art.bmp" << Bmp(greens, 2) << kFourShadeChars;
    QTest::newRow("BMP of 4 bits") << "art.bmp" << Bmp(greens, 4) << kFourShadeChars;
    QTest::newRow("BMP of 8 bits") << "art.bmp" << Bmp(greens, 8) << kFourShadeChars;
    QTest::newRow("BMP of 8 bits, four colours said")
        << "art.bmp" << Bmp(greens, 8, 0, 4) << kFourShadeChars;
    QTest::newRow("BMP in runs of 8 bits") << "art.bmp" << Bmp(greens, 8, 1) << kFourShadeChars;
    QTest::newRow("BMP in runs of 4 bits") << "art.bmp" << Bmp(greens, 4, 2) << kFourShadeChars;
    for (const int bits : {1, 2, 4, 8}) {
        const Art& art = bits == 1 ? twoGreens : greens;
        const QByteArray& chars = bits == 1 ? kTwoShadeChars : kFourShadeChars;
        for (const bool tiled : {false, true}) {
            QTest::addRow("TIFF of %d bits in %s", bits, tiled ? "tiles" : "strips")
                << "art.tiff" << Tiff(art, bits, tiled) << chars;
        }
    }
    QTest::newRow("icon of 1 bit")
        << "art.ico" << Icon(twoGreens, 1, IconBitmap(twoGreens, 1)) << kTwoShadeChars;
    QTest::newRow("icon of 4 bits")
        << "art.ico" << Icon(greens, 4, IconBitmap(greens, 4)) << kFourShadeChars;
    QTest::newRow("icon of 8 bits")
        << "art.ico" << Icon(greens, 8, IconBitmap(greens, 8)) << kFourShadeChars;
    QTest::newRow("icon holding a palette PNG")
        << "art.ico" << Icon(greens, 8, Png(greens, 8)) << kFourShadeChars;
    QTest::newRow("XPM") << "art.xpm" << Xpm(greens) << kFourShadeChars;
}

void PalettePicturesTest::everyPaletteFormatGivesItsIndices() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, chars);
    const Run run = ConvertByIndices(name, bytes);
    QCOMPARE(run.standardError, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.standardOutput, chars);
}

void PalettePicturesTest::indicesPastThreeAreNamed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const Art art = ArtPastThree();
    QTest::newRow("PNG") << "past.png" << Png(art, 8);
    QTest::newRow("GIF") << "past.gif" << Gif(art);
    QTest::newRow("BMP") << "past.bmp" << Bmp(art, 8);
    QTest::newRow("TIFF in tiles") << "past.tiff" << Tiff(art, 8, true);
    QTest::newRow("icon") << "past.ico" << Icon(art, 8, IconBitmap(art, 8));
}

void PalettePicturesTest::indicesPastThreeAreNamed() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const Run run = ConvertByIndices(name, bytes);
    QCOMPARE(run.standardError,
             name + ":3:2: palette index 5 is past 3\n" + name +
                 ":9:7: palette index 200 is past 3\n"
                 "tilvane-convert: 2 pixels have a palette index past 3; nothing was written\n");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.standardOutput, QByteArray());
}

void PalettePicturesTest::aDamagedPaletteRefusesThePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const Art art = ArtPastItsPalette();
    const QString pastTwo = QStringLiteral("a pixel's palette index 2 lies past its palette of 2 "
                                           "colours");
    QTest::newRow("PNG") << "damaged.png" << Png(art, 2) << pastTwo;
    QTest::newRow("BMP") << "damaged.bmp" << Bmp(art, 4, 0, 2) << pastTwo;
    QTest::newRow("BMP in runs") << "damaged.bmp" << Bmp(art, 8, 1, 2) << pastTwo;
    QTest::newRow("GIF of no palette") << "damaged.gif" << GifWithoutPalette()
                                       << QStringLiteral("its pixels index a palette it lacks");
    QTest::newRow("XPM of a code its table lacks")
        << "damaged.xpm" << Xpm(TwoTileArt(4), 'x')
        << QStringLiteral("a pixel's code is none of the colour table's");
}

void PalettePicturesTest::aDamagedPaletteRefusesThePicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const Run run = ConvertByIndices(name, bytes);
    QCOMPARE(run.standardError, "tilvane-convert: cannot decode '" + name + "': " + reason + "\n");
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.standardOutput, QByteArray());
}

QTEST_GUILESS_MAIN(PalettePicturesTest)
#include "palette_pictures_test.moc"
