/*
 * Checks that the text the window copies after a conversion is, byte for byte, what the convert
 * command prints for the same encoded picture. The data function encodes seven pictures, in PNG
 * and BMP, once each. It then crosses them with three tile selections, one with comments off,
 * giving 21 rows. The test function drives the window through paste, select, the comment box,
 * convert and copy in that order. It then writes the same bytes to a temporary file and runs the
 * command with matching tiles, background and comment flags.
 */
#include "cli_test_support.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace tilvane;
using namespace tilvane::core;
using namespace tilvane::testing;

namespace {

// Colours spread over all four shades, and with `translucent` over every alpha.
QImage Noise(QSize size, QImage::Format format, bool translucent, quint32 seed) {
    // The picture is drawn in ARGB32 whatever format is asked for, so each pixel starts as one
    // full 32-bit random value; for opaque pictures the top byte is forced to 0xFF.
    QImage picture(size, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const quint32 colour = random.generate();
            picture.setPixel(x, y, translucent ? colour : colour | 0xFF000000u);
        }
    }
    // Only here does the asked format apply; Indexed8, for example, reduces the random colours to
    // a palette.
    return picture.convertToFormat(format);
}

// One input picture: `name` labels the test row, and `format` is passed to Encoded and lowercased
// into the MIME type.
struct Picture {
    const char* name;
    QImage image;
    const char* format;
};

} // namespace

class WindowGoldenTest : public QObject {
    Q_OBJECT

  private slots:
    void windowAndCommandGiveTheSameBytes_data();
    void windowAndCommandGiveTheSameBytes();
};

void WindowGoldenTest::windowAndCommandGiveTheSameBytes_data() {
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<TileSelection>("selection");
    QTest::addColumn<bool>("comments");

    QImage palette = Noise({200, 100}, QImage::Format_Indexed8, false, 3);
    // Palette entry 7 gets alpha 77 after the conversion, so the palette PNG carries one partly
    // transparent colour as well.
    palette.setColor(7, qRgba(200, 10, 90, 77));
    const Picture pictures[] = {
        {"opaque png", Noise({256, 128}, QImage::Format_RGB32, false, 1), "PNG"},
        {"translucent png", Noise({256, 128}, QImage::Format_ARGB32, true, 2), "PNG"},
        {"palette png", palette, "PNG"},
        {"smaller than the area", Noise({20, 10}, QImage::Format_ARGB32, true, 4), "PNG"},
        {"larger than the area", Noise({300, 200}, QImage::Format_ARGB32, true, 5), "PNG"},
        {"bmp", Noise({256, 128}, QImage::Format_RGB32, false, 6), "BMP"},
        {"tall bmp", Noise({100, 400}, QImage::Format_RGB32, false, 7), "BMP"},
    };
    // Each selection is in tiles, as x, y, width and height; the last row picks the single tile at
    // the grid's far corner.
    const struct {
        const char* name;
        TileSelection selection;
        bool comments;
    } selections[] = {
        {"whole grid", {0, 0, 32, 16}, true},
        {"inner block, no comments", {3, 2, 5, 4}, false},
        {"last tile", {31, 15, 1, 1}, true},
    };
    for (const Picture& picture : pictures) {
        // The bytes are encoded once per picture and shared by all three of its rows, so every
        // selection sees the same input.
        const QByteArray encoded = Encoded(picture.image, picture.format);
        // "PNG" becomes "image/png" and "BMP" becomes "image/bmp".
        const QString mimeType =
            QStringLiteral("image/%1").arg(QString::fromLatin1(picture.format).toLower());
        for (const auto& s : selections) {
            // Rows are named "picture, selection", for example "bmp, last tile".
            QTest::addRow("%s, %s", picture.name, s.name)
                << encoded << mimeType << s.selection << s.comments;
        }
    }
}

// The window's copied text and the command's output, byte for byte, for the same picture bytes.
void WindowGoldenTest::windowAndCommandGiveTheSameBytes() {
    QFETCH(QByteArray, encoded);
    QFETCH(QString, mimeType);
    QFETCH(TileSelection, selection);
    QFETCH(bool, comments);

    // The window is driven as a user would drive it: paste from the held clipboard, select tiles,
    // set the comment box, convert, then copy.
    Window w;
    auto* content = new QMimeData;
    content->setData(mimeType, encoded);
    w.clipboard.Hold(content);
    w.Click("cmdPaste");
    w.Select(selection);
    w.Find<QCheckBox>("chkComment")->setChecked(comments);
    w.Click("cmdConvert");
    w.Click("cmdCopy");
    // Latin-1 turns the copied text into bytes so it can be compared with the command's raw
    // standard output.
    const QByteArray fromWindow = w.clipboard.Text().toLatin1();

    QTemporaryDir folder;
    QFile picture(folder.filePath(QStringLiteral("picture")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(encoded);
    // Closing flushes the written bytes to the file before the command opens it.
    picture.close();
    // The window shows the picture over the system's background (the desktop colour on
    // Windows); the command is told the same colour.
    const QColor background = w.Find<platform::PictureArea>("picCharMap")->Background();
    // The selection goes as "x,y,w,h"; QColor::name() gives "#rrggbb", and mid(1) drops the '#'.
    QStringList arguments{QStringLiteral("--tiles"),
                          QStringLiteral("%1,%2,%3,%4")
                              .arg(selection.SelX)
                              .arg(selection.SelY)
                              .arg(selection.SelWidth)
                              .arg(selection.SelHeight),
                          QStringLiteral("--background"), background.name().mid(1)};
    if (!comments) {
        arguments << QStringLiteral("--no-comments");
    }
    // The picture's path is appended as the last argument, after every option.
    const Run run = RunConvert(arguments << picture.fileName());
    // On failure the command's standard error is shown as the message.
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    // Checking the header first means two empty or broken outputs cannot pass the comparison just
    // by matching.
    QVERIFY(fromWindow.startsWith("static HWORD chCharMap[] = {\r\n"));
    QCOMPARE(run.standardOutput, fromWindow);
}

// QTEST_MAIN supplies main(); the moc include is needed because the test class is a Q_OBJECT
// defined in this .cpp file.
QTEST_MAIN(WindowGoldenTest)
#include "window_golden_test.moc"
