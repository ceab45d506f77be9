#include "picture/device_independent_bitmap.h"
#include "picture/picture_decoding.h"
#include "picture_test_support.h"

#include <QTest>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

// A palette of BGR0 entries.
QByteArray Palette(std::initializer_list<QRgb> colours) {
    QByteArray bytes;
    for (const QRgb colour : colours) {
        bytes += static_cast<char>(qBlue(colour));
        bytes += static_cast<char>(qGreen(colour));
        bytes += static_cast<char>(qRed(colour));
        bytes += '\0';
    }
    return bytes;
}

// Every entry of an 8-bit palette: entry i is (7, 255 - i, i).
QByteArray FullPalette() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += Palette({qRgb(7, 255 - i, i)});
    }
    return bytes;
}

} // namespace

class DeviceIndependentBitmapTest : public QObject {
    Q_OBJECT

  private slots:
    void eachLayoutDecodesToItsColours_data();
    void eachLayoutDecodesToItsColours();
    void aDibShorterThanItsHeaderIsNone();
    void aDibEndingBeforeItsLastRowIsRefused_data();
    void aDibEndingBeforeItsLastRowIsRefused();
};

// Worked by hand from the stored bytes; rows are stored bottom row first, each padded to four
// bytes. The expected pixels are listed top row first.
void DeviceIndependentBitmapTest::eachLayoutDecodesToItsColours_data() {
    QTest::addColumn<QByteArray>("dib");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("expected");

    QTest::newRow("24 bits") << Dib({.width = 2, .height = 2, .bitCount = 24}, {},
                                    QByteArray("\x01\x02\x03\x10\x20\x30\0\0\xFF\0\0\0\xFF\0\0\0",
                                               16))
                             << QSize(2, 2)
                             << QList<QRgb>{qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(3, 2, 1),
                                            qRgb(0x30, 0x20, 0x10)};
    QTest::newRow("8 bits, the palette's size left to the depth")
        << Dib({.width = 3, .height = 1, .bitCount = 8}, FullPalette(),
               QByteArray("\x00\xC8\xFF\x00", 4))
        << QSize(3, 1) << QList<QRgb>{qRgb(7, 255, 0), qRgb(7, 55, 200), qRgb(7, 0, 255)};
    QTest::newRow("4 bits, a palette of three")
        << Dib({.width = 3, .height = 1, .bitCount = 4, .coloursUsed = 3},
               Palette({qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90)}),
               QByteArray("\x21\x00\x00\x00", 4))
        << QSize(3, 1) << QList<QRgb>{qRgb(70, 80, 90), qRgb(40, 50, 60), qRgb(10, 20, 30)};
    // 5-6-5 masks after a 40-byte header; a 5-bit channel of 31 reads as 31 x 8.
    QTest::newRow("16 bits, masks after the header")
        << Dib({.width = 2, .height = 1, .bitCount = 16, .compression = 3},
               LittleEndianWords({0xF800, 0x07E0, 0x001F}), QByteArray("\x00\xF8\x1F\x00", 4))
        << QSize(2, 1) << QList<QRgb>{qRgb(248, 0, 0), qRgb(0, 0, 248)};
    // A version 5 header holds its masks, alpha among them, as browsers copy a picture.
    QTest::newRow("32 bits with alpha, version 5 header")
        << Dib({.infoSize = 124,
                .width = 2,
                .height = -1,
                .bitCount = 32,
                .compression = 3,
                .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
               {}, LittleEndianWords({0x80102030, 0xFF405060}))
        << QSize(2, 1) << QList<QRgb>{qRgba(0x10, 0x20, 0x30, 0x80), qRgb(0x40, 0x50, 0x60)};
}

void DeviceIndependentBitmapTest::eachLayoutDecodesToItsColours() {
    QFETCH(QByteArray, dib);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, expected);
    const std::optional<QByteArray> bmp = BmpFromDib(dib);
    QVERIFY(bmp);
    const QtDecoded decoded = DecodePicture(*bmp);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    const QImage& image = decoded.picture.Image();
    QCOMPARE(image.size(), size);
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(image.pixel(i % size.width(), i / size.width()), expected[i]);
    }
}

void DeviceIndependentBitmapTest::aDibShorterThanItsHeaderIsNone() {
    const QByteArray dib = Dib({.width = 2, .height = 2, .bitCount = 24}, {}, {});
    QVERIFY(!BmpFromDib(dib.left(39)));
    QVERIFY(!BmpFromDib({}));
}

void DeviceIndependentBitmapTest::aDibEndingBeforeItsLastRowIsRefused_data() {
    QTest::addColumn<QByteArray>("dib");
    QTest::newRow("24 bits, two rows of three")
        << Dib({.width = 2, .height = 3, .bitCount = 24}, {}, QByteArray(16, '\x55'));
    // The palette and the masks come before the pixels and are no rows of them.
    QTest::newRow("8 bits, no rows after the palette")
        << Dib({.width = 4, .height = 3, .bitCount = 8}, FullPalette(), {});
    QTest::newRow("16 bits, two rows of three after the masks")
        << Dib({.width = 2, .height = 3, .bitCount = 16, .compression = 3},
               LittleEndianWords({0xF800, 0x07E0, 0x001F}), QByteArray(8, '\x55'));
}

// A bitmap on the clipboard takes the same guards as a BMP file.
void DeviceIndependentBitmapTest::aDibEndingBeforeItsLastRowIsRefused() {
    QFETCH(QByteArray, dib);
    const QtDecoded decoded = DecodePicture(*BmpFromDib(dib));
    QVERIFY(decoded.picture.IsNull());
    QCOMPARE(decoded.error, QStringLiteral("the BMP ends before its last row"));
}

QTEST_MAIN(DeviceIndependentBitmapTest)
#include "device_independent_bitmap_test.moc"
