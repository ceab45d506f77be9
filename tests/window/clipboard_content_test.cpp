#include "picture_test_support.h"
#include "platform/argb_qimage.h"
#include "platform/clipboard_content.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <memory>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

QImage Filled(QRgb colour) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Clipboard content from another program, as Qt hands it over: formats listed, each format's
// bytes fetched on request, which the test counts, and which may take a while to come.
class OwnersContent : public QMimeData {
  public:
    mutable QStringList requested;
    mutable int listings = 0;
    int delayMs = 0;

    QStringList formats() const override {
        ++listings;
        return QMimeData::formats();
    }

  protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        requested << format;
        QThread::msleep(static_cast<unsigned long>(delayMs));
        return QMimeData::retrieveData(format, type);
    }
};

// A little-endian TIFF of 1048576 x 32 grey pixels in tiles of 16 x 2097152, 32 MiB each, their
// places said to lie past the file's end: once, the window set aside the whole width for every
// row of a tile, terabytes, and ended.
QByteArray TiffOfTilesFarTallerThanItself() {
    struct Entry {
        quint16 tag;
        quint16 type; // 3: 16 bits, 4: 32 bits
        quint32 count;
        quint32 value;
    };
    const Entry entries[] = {{256, 4, 1, 1048576},   {257, 3, 1, 32},      {258, 3, 1, 8},
                             {259, 3, 1, 1},         {262, 3, 1, 1},       {277, 3, 1, 1},
                             {322, 3, 1, 16},        {323, 4, 1, 2097152}, {324, 4, 65536, 4096},
                             {325, 4, 65536, 266240}};
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    const auto append = [&tiff](auto value) {
        char bytes[sizeof value];
        qToLittleEndian(value, bytes);
        tiff.append(bytes, sizeof value);
    };
    append(static_cast<quint16>(std::size(entries)));
    for (const Entry& entry : entries) {
        append(entry.tag);
        append(entry.type);
        append(entry.count);
        append(entry.value);
    }
    append(quint32{0});
    return tiff;
}

} // namespace

class ClipboardContentTest : public QObject {
    Q_OBJECT

  private slots:
    void anUnreadableClipboardHoldsNoPicture();
    void aPngFromAWindowsProgramIsReadAsPng();
    void pasteAsksOnceForTheFormatsAndOnceForTheBestPicture();
    void aBitmapBesideTheFormatsIsReadInPlaceOfQtsDecodedCopy();
    void aTiffOfTilesFarTallerThanItselfIsRefused();
    void copyKeepsEveryFormatButText();
    void copyKeepsAPictureFromAWindowsProgramDecoded();
    void copyKeepsABitmapQtDecodesToNothing();
    void heldFormatsPast64MiBLeaveTheTextAlone();
    void heldFormatsSlowerThan2sLeaveTheTextAlone();
};

// The platform reports a clipboard it cannot read as no content at all.
void ClipboardContentTest::anUnreadableClipboardHoldsNoPicture() {
    QVERIFY(platform::PictureFromMimeData(nullptr).IsNull());
}

// Qt on Windows offers a PNG that Windows programs copied under a name of its own; it is read
// as the PNG it is, before Qt's own decoded copy of the picture.
void ClipboardContentTest::aPngFromAWindowsProgramIsReadAsPng() {
    OwnersContent content;
    content.setImageData(Filled(0xFF00FF00));
    const QString windowsPng = QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"");
    content.setData(windowsPng, Encoded(Filled(0xFFFF0000), "PNG"));
    const QImage picture =
        platform::QImageFromArgb(platform::PictureFromMimeData(&content).Image());
    QCOMPARE(picture.pixel(0, 0), 0xFFFF0000u);
    QCOMPARE(content.requested, QStringList{windowsPng});
}

// PNG before BMP before the rest, and no second try once a format is chosen.
void ClipboardContentTest::pasteAsksOnceForTheFormatsAndOnceForTheBestPicture() {
    OwnersContent content;
    content.setData(QStringLiteral("image/jpeg"), Encoded(Filled(0xFF0000FF), "JPG"));
    content.setData(QStringLiteral("image/bmp"), Encoded(Filled(0xFF00FF00), "BMP"));
    content.setData(QStringLiteral("image/png"), Encoded(Filled(0xFFFF0000), "PNG"));
    const QImage picture =
        platform::QImageFromArgb(platform::PictureFromMimeData(&content).Image());
    QCOMPARE(picture.pixel(0, 0), 0xFFFF0000u);
    QCOMPARE(content.listings, 1);
    QCOMPARE(content.requested, QStringList{QStringLiteral("image/png")});

    OwnersContent broken;
    broken.setData(QStringLiteral("image/png"), "not a png");
    broken.setData(QStringLiteral("image/bmp"), Encoded(Filled(0xFF00FF00), "BMP"));
    QVERIFY(platform::PictureFromMimeData(&broken).IsNull());
    QCOMPARE(broken.requested, QStringList{QStringLiteral("image/png")});
}

// Qt on Windows lists a bitmap copied by a Windows program only as its own decoded copy; the
// bitmap's bytes take Tilvane's decoding instead, after any picture offered as bytes.
void ClipboardContentTest::aTiffOfTilesFarTallerThanItselfIsRefused() {
    OwnersContent content;
    content.setData(QStringLiteral("image/tiff"), TiffOfTilesFarTallerThanItself());
    ResetPeakResident();
    const qint64 before = PeakResidentBytes();
    QVERIFY(platform::PictureFromMimeData(&content).IsNull());
    QVERIFY2(PeakResidentBytes() - before < 64 * (qint64{1} << 20),
             qPrintable(QString::number(PeakResidentBytes() - before)));
}

void ClipboardContentTest::aBitmapBesideTheFormatsIsReadInPlaceOfQtsDecodedCopy() {
    // One blue pixel, 24 bits a pixel, its row padded to four bytes.
    const QByteArray dib =
        Dib({.width = 1, .height = 1, .bitCount = 24}, {}, QByteArray("\xFF\0\0\0", 4));
    int dibReads = 0;
    const auto readDib = [&](const QByteArray& bytes) {
        return [&dibReads, bytes]() -> std::optional<QByteArray> {
            ++dibReads;
            return bytes.isNull() ? std::nullopt : std::optional(bytes);
        };
    };

    OwnersContent decodedOnly;
    decodedOnly.setImageData(Filled(0xFF00FF00));
    QCOMPARE(
        platform::QImageFromArgb(platform::PictureFromMimeData(&decodedOnly, readDib(dib)).Image())
            .pixel(0, 0),
        0xFF0000FFu);
    // A damaged bitmap gives no picture, whatever Qt's own reader made of it.
    QVERIFY(platform::PictureFromMimeData(&decodedOnly, readDib(dib.left(20))).IsNull());
    QCOMPARE(
        platform::QImageFromArgb(platform::PictureFromMimeData(&decodedOnly, readDib({})).Image())
            .pixel(0, 0),
        0xFF00FF00u);
    QCOMPARE(platform::QImageFromArgb(platform::PictureFromMimeData(nullptr, readDib(dib)).Image())
                 .pixel(0, 0),
             0xFF0000FFu);

    OwnersContent png;
    png.setData(QStringLiteral("image/png"), Encoded(Filled(0xFFFF0000), "PNG"));
    dibReads = 0;
    QCOMPARE(platform::QImageFromArgb(platform::PictureFromMimeData(&png, readDib(dib)).Image())
                 .pixel(0, 0),
             0xFFFF0000u);
    QCOMPARE(dibReads, 0);
}

void ClipboardContentTest::copyKeepsEveryFormatButText() {
    QMimeData held;
    const QByteArray png = Encoded(Filled(0xFF123456), "PNG");
    held.setData(QStringLiteral("image/png"), png);
    held.setData(QStringLiteral("application/x-tile-editor"), "\x00\x01\x02");
    held.setHtml(QStringLiteral("<b>old</b>"));
    held.setText(QStringLiteral("old"));

    const std::unique_ptr<QMimeData> next(
        platform::TextBesideHeldFormats(QStringLiteral("new\r\n"), &held));
    QCOMPARE(next->text(), QStringLiteral("new\r\n"));
    QCOMPARE(next->data(QStringLiteral("image/png")), png);
    QCOMPARE(next->data(QStringLiteral("application/x-tile-editor")), QByteArray("\x00\x01\x02"));
    QVERIFY(!next->hasHtml());
}

// Qt would offer the PNG back only under its long name, which no Windows program asks for.
void ClipboardContentTest::copyKeepsAPictureFromAWindowsProgramDecoded() {
    QMimeData held;
    held.setImageData(Filled(0xFF123456));
    const QString windowsPng = QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"");
    held.setData(windowsPng, Encoded(Filled(0xFF123456), "PNG"));
    const std::unique_ptr<QMimeData> next(
        platform::TextBesideHeldFormats(QStringLiteral("new"), &held));
    QVERIFY(!next->hasFormat(windowsPng));
    QCOMPARE(qvariant_cast<QImage>(next->imageData()), Filled(0xFF123456));
    QCOMPARE(next->text(), QStringLiteral("new"));
}

// Qt lists the bitmap as a decoded picture, but hands over none; the bitmap's own bytes give it.
void ClipboardContentTest::copyKeepsABitmapQtDecodesToNothing() {
    QMimeData held;
    held.setData(QStringLiteral("application/x-qt-image"), QByteArray());
    // One blue pixel and one red, 24 bits a pixel, the row padded to four bytes.
    const QByteArray dib =
        Dib({.width = 2, .height = 1, .bitCount = 24}, {}, QByteArray("\xFF\0\0\0\0\xFF\0\0", 8));
    const std::unique_ptr<QMimeData> next(platform::TextBesideHeldFormats(
        QStringLiteral("new"), &held, [&dib] { return std::optional(dib); }));
    const QImage kept = qvariant_cast<QImage>(next->imageData());
    QCOMPARE(kept.size(), QSize(2, 1));
    QCOMPARE(kept.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(kept.pixel(1, 0), qRgb(255, 0, 0));
    QCOMPARE(next->text(), QStringLiteral("new"));
}

void ClipboardContentTest::heldFormatsPast64MiBLeaveTheTextAlone() {
    QMimeData held;
    held.setData(QStringLiteral("image/bmp"), QByteArray(40 << 20, 'x'));
    held.setData(QStringLiteral("image/tiff"), QByteArray(30 << 20, 'y'));
    const std::unique_ptr<QMimeData> next(
        platform::TextBesideHeldFormats(QStringLiteral("text"), &held));
    QCOMPARE(next->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(next->text(), QStringLiteral("text"));
}

void ClipboardContentTest::heldFormatsSlowerThan2sLeaveTheTextAlone() {
    OwnersContent held;
    held.delayMs = 1100;
    held.setData(QStringLiteral("image/png"), "a");
    held.setData(QStringLiteral("image/bmp"), "b");
    held.setData(QStringLiteral("image/tiff"), "c");
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<QMimeData> next(
        platform::TextBesideHeldFormats(QStringLiteral("text"), &held));
    QCOMPARE(next->formats(), QStringList{QStringLiteral("text/plain")});
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(held.requested.size(), 2);
}

QTEST_MAIN(ClipboardContentTest)
#include "clipboard_content_test.moc"
