/*
 * Runs one paste per data row against the test window, whose fake clipboard takes ownership of the
 * MIME content the row's maker builds. Before the paste the window already holds a converted 8 x 8
 * picture and text typed at the start of its char map, so a refused paste has something to leave
 * unchanged. A refusal must bring the prompt and leave picture, text, marquee and buttons as
 * before; an accepted paste must show a picture of the row's size and let Convert write a new char
 * map.
 */
#include "window_test_support.h"

#include <QBuffer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QtEndian>

using namespace tilvane;
using namespace tilvane::core;
using namespace tilvane::testing;

namespace {

// Holds exactly the given bytes under one format, so a decoder sees nothing else; the caller owns
// the new object.
QMimeData* Holding(const QString& format, const QByteArray& bytes) {
    auto* mime = new QMimeData;
    mime->setData(format, bytes);
    return mime;
}

QImage Filled(int width, int height, QImage::Format format, QRgb colour) {
    QImage picture(width, height, format);
    picture.fill(colour);
    return picture;
}

// A BMP whose header claims 20000 x 20000 pixels of 32 bits, far past Qt's allocation limit.
QByteArray OversizedBmpHeader() {
    // 54 bytes are the 14-byte file header and the 40-byte info header; only 16 zero bytes follow,
    // against the 20000 x 20000 x 4 = 1,600,000,000 bytes the header claims.
    QByteArray bmp(54 + 16, '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, bmp.data() + at); };
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Offsets as the BMP headers lay them out: 2 file size, 10 start of the pixels, 14 info header
    // size, 18 width, 22 height, 26 planes, 28 bits per pixel; the compression field at 30 stays
    // zero from the fill.
    put32(2, static_cast<quint32>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    put16(26, 1);
    put16(28, 32);
    return bmp;
}

// Either accepts a message or a picture, comparing the shown size only when a picture results.
enum class Outcome { Picture, Message, Either };

using MimeMaker = std::function<QMimeData*()>;

} // namespace

Q_DECLARE_METATYPE(MimeMaker)
Q_DECLARE_METATYPE(Outcome)

class PasteInputTest : public QObject {
    Q_OBJECT

  private slots:
    void anyClipboardContentIsShownOrReported_data();
    void anyClipboardContentIsShownOrReported();
};

void PasteInputTest::anyClipboardContentIsShownOrReported_data() {
    QTest::addColumn<MimeMaker>("make");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QSize>("shownSize");

    const QImage grey = Filled(64, 64, QImage::Format_RGB32, qRgb(120, 120, 120));
    QImage palette(20, 10, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    palette.fill(1);
    QImage grey16(20, 10, QImage::Format_Grayscale16);
    grey16.fill(QColor::fromRgba64(40000, 40000, 40000));
    QImage transparent = Filled(20, 10, QImage::Format_ARGB32, qRgba(255, 255, 255, 0));
    transparent.setPixel(0, 0, qRgba(0, 0, 0, 255));
    const QByteArray jpeg = Encoded(grey, "JPG");

    const auto row = [](const char* name, MimeMaker make, Outcome outcome, QSize shown = {}) {
        QTest::newRow(name) << make << outcome << shown;
    };
    row(
        "plain text",
        [] {
            auto* m = new QMimeData;
            m->setText("hello");
            return m;
        },
        Outcome::Message);
    row(
        "html",
        [] {
            auto* m = new QMimeData;
            m->setHtml("<img src=\"a.png\">");
            return m;
        },
        Outcome::Message);
    row(
        "list of files",
        [] {
            auto* m = new QMimeData;
            m->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
            return m;
        },
        Outcome::Message);
    row(
        "zero-size image",
        [] {
            auto* m = new QMimeData;
            m->setImageData(QImage());
            return m;
        },
        Outcome::Message);
    row(
        "empty png", [] { return Holding("image/png", {}); }, Outcome::Message);
    // The eight-byte PNG signature followed by junk: it starts like a PNG but cannot decode.
    row(
        "corrupt png",
        [] {
            return Holding("image/png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
        },
        Outcome::Message);
    row(
        "corrupt bmp", [] { return Holding("image/bmp", "BM" + QByteArray(100, '\xee')); },
        Outcome::Message);
    // Half of a valid JPEG; the row accepts either a refusal or a 64 x 64 picture.
    row(
        "truncated jpeg", [jpeg] { return Holding("image/jpeg", jpeg.left(jpeg.size() / 2)); },
        Outcome::Either, QSize(64, 64));
    row(
        "past the allocation limit", [] { return Holding("image/bmp", OversizedBmpHeader()); },
        Outcome::Message);
    row(
        "1 x 1 picture",
        [] {
            return Holding("image/png",
                           Encoded(Filled(1, 1, QImage::Format_RGB32, 0xFF102030), "PNG"));
        },
        Outcome::Picture, QSize(1, 1));
    // The shown size is the picture cut to at most 256 x 128: 100000 x 1 shows as 256 x 1, and the
    // 300 x 200 image further down as 256 x 128.
    row(
        "100000 x 1 picture",
        [] {
            return Holding("image/png",
                           Encoded(Filled(100000, 1, QImage::Format_RGB32, 0xFFFFFFFF), "PNG"));
        },
        Outcome::Picture, QSize(256, 1));
    row(
        "palette picture", [palette] { return Holding("image/png", Encoded(palette, "PNG")); },
        Outcome::Picture, QSize(20, 10));
    row(
        "16-bit greyscale", [grey16] { return Holding("image/png", Encoded(grey16, "PNG")); },
        Outcome::Picture, QSize(20, 10));
    row(
        "transparency", [transparent] { return Holding("image/png", Encoded(transparent, "PNG")); },
        Outcome::Picture, QSize(20, 10));
    row(
        "decoded image",
        [] {
            auto* m = new QMimeData;
            m->setImageData(Filled(300, 200, QImage::Format_RGB32, 0xFF000000));
            return m;
        },
        Outcome::Picture, QSize(256, 128));
}

// Whatever the clipboard holds, a paste either shows a picture or says it cannot, and a failed
// paste leaves the picture, the user's text and the buttons exactly as they were.
void PasteInputTest::anyClipboardContentIsShownOrReported() {
    QFETCH(MimeMaker, make);
    QFETCH(Outcome, outcome);
    QFETCH(QSize, shownSize);

    Window w;
    const QImage earlier = Filled(8, 8, QImage::Format_ARGB32, qRgb(200, 200, 200));
    w.PasteSelectConvert(earlier, kWholeGrid);
    // The returned text already includes the typed prefix, so equality later means the paste left
    // it alone.
    const QString textBefore = w.TypeIntoCharMap("// kept ", QTextCursor::Start);
    auto* text = w.Find<QPlainTextEdit>("txtCharMap");
    auto* area = w.Find<platform::PictureArea>("picCharMap");
    const auto* box = w.Find<platform::Marquee>("shaBox");

    // Hold deletes whatever the clipboard held before and keeps this fresh content.
    w.clipboard.Hold(make());
    w.Click("cmdPaste");
    // FakeMessageBox counts its Inform calls, so any message during the paste makes this true.
    const bool messageShown = w.messageBox.shown > 0;

    // An Either row is judged as a refusal only when a message actually came.
    if (outcome == Outcome::Message || (outcome == Outcome::Either && messageShown)) {
        QVERIFY2(messageShown, "no message for a clipboard without a picture");
        QCOMPARE(w.messageBox.prompt, QStringLiteral("Unable to paste image."));
        QCOMPARE(area->Picture(), earlier);
        QCOMPARE(text->toPlainText(), textBefore);
        QVERIFY(!box->isVisible());
        // After a refusal each of these buttons must still be enabled; the button name doubles as
        // the failure text.
        for (const char* button : {"cmdPaste", "cmdConvert", "cmdCopy", "cmdClear"}) {
            QVERIFY2(w.Find<QPushButton>(button)->isEnabled(), button);
        }
        return;
    }
    QVERIFY2(!messageShown, qPrintable(w.messageBox.prompt));
    QCOMPARE(area->Picture().size(), shownSize);
    QVERIFY(box->isVisible());
    QCOMPARE(text->toPlainText(), textBefore);
    // The declaration now starts the text instead of the typed prefix, so Convert must have
    // replaced the whole text.
    w.Click("cmdConvert");
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("static HWORD chCharMap[] = {\n")));
}

QTEST_MAIN(PasteInputTest)
#include "paste_input_test.moc"
