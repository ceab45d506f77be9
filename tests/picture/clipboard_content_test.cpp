/*
 * Tests how clipboard content is read into a picture and how new text is put beside the formats
 * already held. OwnersContent plays another program's content: it counts format listings, records
 * each format fetched, and can wait before answering. The tests can therefore check which formats
 * are asked for, how often, and how long a copy waits on slow or large held formats.
 */
#include "picture/clipboard_content.h"
#include "picture_test_support.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <memory>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

// A 4 x 4 picture of one colour. The tests tell formats apart by the colour of pixel (0, 0).
QImage Filled(QRgb colour) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture;
}

// Clipboard content from another program, as Qt hands it over: formats listed, each format's
// bytes fetched on request, which the test counts, and which may take a while to come.
class OwnersContent : public QMimeData {
  public:
    // Mutable because formats() and retrieveData() are const. QMimeData calls retrieveData to
    // fetch a format's bytes, so each entry records one fetch.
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
        // The wait comes before the bytes are returned, so each fetch costs delayMs.
        QThread::msleep(static_cast<unsigned long>(delayMs));
        return QMimeData::retrieveData(format, type);
    }
};

} // namespace

class ClipboardContentTest : public QObject {
    Q_OBJECT

  private slots:
    void anUnreadableClipboardHoldsNoPicture();
    void aPngFromAWindowsProgramIsReadAsPng();
    void pasteAsksOnceForTheFormatsAndOnceForTheBestPicture();
    void copyKeepsEveryFormatButText();
    void heldFormatsPast64MiBLeaveTheTextAlone();
    void heldFormatsSlowerThan2sLeaveTheTextAlone();
};

// The platform reports a clipboard it cannot read as no content at all.
void ClipboardContentTest::anUnreadableClipboardHoldsNoPicture() {
    QVERIFY(picture::PictureFromMimeData(nullptr).IsNull());
}

// Qt on Windows offers a PNG that Windows programs copied under a name of its own; it is read
// as the PNG it is, before Qt's own decoded copy of the picture.
void ClipboardContentTest::aPngFromAWindowsProgramIsReadAsPng() {
    OwnersContent content;
    content.setImageData(Filled(0xFF00FF00));
    const QString windowsPng = QStringLiteral("application/x-qt-windows-mime;value=\"PNG\"");
    content.setData(windowsPng, Encoded(Filled(0xFFFF0000), "PNG"));
    const QImage picture = picture::PictureFromMimeData(&content).Image();
    QCOMPARE(picture.pixel(0, 0), 0xFFFF0000u);
    // Only the Windows PNG name is fetched. The picture set with setImageData is never asked for,
    // and pixel (0, 0) is the PNG's red rather than its green.
    QCOMPARE(content.requested, QStringList{windowsPng});
}

// PNG before BMP before the rest, and no second try once a format is chosen.
void ClipboardContentTest::pasteAsksOnceForTheFormatsAndOnceForTheBestPicture() {
    OwnersContent content;
    content.setData(QStringLiteral("image/jpeg"), Encoded(Filled(0xFF0000FF), "JPG"));
    content.setData(QStringLiteral("image/bmp"), Encoded(Filled(0xFF00FF00), "BMP"));
    content.setData(QStringLiteral("image/png"), Encoded(Filled(0xFFFF0000), "PNG"));
    const QImage picture = picture::PictureFromMimeData(&content).Image();
    QCOMPARE(picture.pixel(0, 0), 0xFFFF0000u);
    QCOMPARE(content.listings, 1);
    QCOMPARE(content.requested, QStringList{QStringLiteral("image/png")});

    // A PNG that fails to decode yields no picture, and the BMP beside it is not fetched as a
    // second try.
    OwnersContent broken;
    broken.setData(QStringLiteral("image/png"), "not a png");
    broken.setData(QStringLiteral("image/bmp"), Encoded(Filled(0xFF00FF00), "BMP"));
    QVERIFY(picture::PictureFromMimeData(&broken).IsNull());
    QCOMPARE(broken.requested, QStringList{QStringLiteral("image/png")});
}

// The HTML goes along with the old text, while the PNG and the program's own bytes are copied
// unchanged.
void ClipboardContentTest::copyKeepsEveryFormatButText() {
    QMimeData held;
    const QByteArray png = Encoded(Filled(0xFF123456), "PNG");
    held.setData(QStringLiteral("image/png"), png);
    held.setData(QStringLiteral("application/x-tile-editor"), "\x00\x01\x02");
    held.setHtml(QStringLiteral("<b>old</b>"));
    held.setText(QStringLiteral("old"));

    const std::unique_ptr<QMimeData> next(
        picture::TextBesideHeldFormats(QStringLiteral("new\r\n"), &held));
    QCOMPARE(next->text(), QStringLiteral("new\r\n"));
    QCOMPARE(next->data(QStringLiteral("image/png")), png);
    QCOMPARE(next->data(QStringLiteral("application/x-tile-editor")), QByteArray("\x00\x01\x02"));
    QVERIFY(!next->hasHtml());
}

void ClipboardContentTest::heldFormatsPast64MiBLeaveTheTextAlone() {
    QMimeData held;
    // 40 MiB and 30 MiB make 70 MiB, past the 64 MiB the test names, so the new content holds the
    // text alone.
    held.setData(QStringLiteral("image/bmp"), QByteArray(40 << 20, 'x'));
    held.setData(QStringLiteral("image/tiff"), QByteArray(30 << 20, 'y'));
    const std::unique_ptr<QMimeData> next(
        picture::TextBesideHeldFormats(QStringLiteral("text"), &held));
    QCOMPARE(next->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(next->text(), QStringLiteral("text"));
}

void ClipboardContentTest::heldFormatsSlowerThan2sLeaveTheTextAlone() {
    OwnersContent held;
    // Three formats at 1100 ms each. After the second fetch 2200 ms have passed, beyond 2 s, so
    // the third is not fetched and only the text is kept. The 3000 ms bound allows two fetches but
    // not three.
    held.delayMs = 1100;
    held.setData(QStringLiteral("image/png"), "a");
    held.setData(QStringLiteral("image/bmp"), "b");
    held.setData(QStringLiteral("image/tiff"), "c");
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<QMimeData> next(
        picture::TextBesideHeldFormats(QStringLiteral("text"), &held));
    QCOMPARE(next->formats(), QStringList{QStringLiteral("text/plain")});
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(held.requested.size(), 2);
}

QTEST_MAIN(ClipboardContentTest)
#include "clipboard_content_test.moc"
