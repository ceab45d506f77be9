#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tilvane;
using namespace tilvane::testing;

namespace {

// Two tiles worked out by hand. Tile 0: pixel (c, r) has level (c + r) mod 4, so its rows read
// 0, 1, 2, 3, 0, 1, 2, 3 and on, giving 0xE4E4, 0x3939, 0x4E4E, 0x9393. Tile 1: row r has level
// r mod 4 throughout, giving 0x0000, 0x5555, 0xAAAA, 0xFFFF.
QImage TwoTiles() {
    QImage picture(16, 8, QImage::Format_RGB32);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            picture.setPixel(c, r, GreyOfLevel((c + r) % 4));
            picture.setPixel(8 + c, r, GreyOfLevel(r % 4));
        }
    }
    return picture;
}

const QString kTwoTilesWithComments = QStringLiteral(
    "static HWORD chCharMap[] = {\r\n"
    "    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393, // Char 0\r\n"
    "    0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0xFFFF  // Char 1\r\n"
    "};");
const QString kTwoTilesWithoutComments =
    QStringLiteral("static HWORD chCharMap[] = {\r\n"
                   "    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393,\r\n"
                   "    0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0xFFFF\r\n"
                   "};");

QString Unix(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The enabled state of the commands and the text box, the convert caption and the marquee.
struct CommandState {
    bool paste, convert, copy, clear, text;
    QString convertCaption;
    bool marqueeVisible;

    friend bool operator==(const CommandState&, const CommandState&) = default;
};

CommandState StateOf(const Window& w) {
    return {w.Find<QPushButton>("cmdPaste")->isEnabled(),
            w.Find<QPushButton>("cmdConvert")->isEnabled(),
            w.Find<QPushButton>("cmdCopy")->isEnabled(),
            w.Find<QPushButton>("cmdClear")->isEnabled(),
            w.Find<QPlainTextEdit>("txtCharMap")->isEnabled(),
            w.Find<QPushButton>("cmdConvert")->text(),
            w.Find<platform::Marquee>("shaBox")->isVisible()};
}

const QString kConvert = QStringLiteral("Convert to Char Map");
const CommandState kAtStart{true, false, false, true, true, kConvert, true};
const CommandState kPasted{true, true, false, true, true, kConvert, true};
const CommandState kConverting{false, false, false, false, false, QStringLiteral("Converting..."),
                               false};
const CommandState kConverted{true, true, true, true, true, kConvert, false};
const CommandState kPastedAfterConvert{true, true, true, true, true, kConvert, true};

void SelectTwoTiles(const Window& w) {
    w.Find<QScrollBar>("vscWidth")->setValue(2);
    w.Find<QScrollBar>("vscHeight")->setValue(1);
}

QString ClipboardText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void pasteShowsThePictureAndEnablesConvert();
    void pasteWithoutAPictureShowsAMessageAndChangesNothing();
    void convertWritesTheCharMap_data();
    void convertWritesTheCharMap();
    void convertingTwiceGivesTheSameText();
    void previewsStayInTheFourRedsAndThePictureIsKept();
    void commandsAreLockedWhileConverting();
    void pasteShowsTheMarqueeAgainAfterAConversion();
    void clearEmptiesPictureAndText();
    void copyTakesTheEditedText();
    void aboutShowsSevenLines();
};

void CommandsTest::pasteShowsThePictureAndEnablesConvert() {
    const Window w;
    QCOMPARE(StateOf(w), kAtStart);
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    QCOMPARE(StateOf(w), kPasted);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), TwoTiles());
    QCOMPARE(w.window->Selection(), (TileSelection{0, 0, 32, 16}));
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), QString());
}

void CommandsTest::pasteWithoutAPictureShowsAMessageAndChangesNothing() {
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    w.Click("cmdConvert");
    auto* text = w.Find<QPlainTextEdit>("txtCharMap");
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, "// mine");
    const QString edited = text->toPlainText();
    const CommandState before = StateOf(w);

    QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
    const ShownMessage message = AnswerMessageBox([&] { w.Click("cmdPaste"); });

    QVERIFY(message.shown);
    QCOMPARE(message.text, QStringLiteral("Unable to paste image."));
    QCOMPARE(message.title, QString());
    QCOMPARE(message.icon, QMessageBox::Information);
    QCOMPARE(StateOf(w), before);
    QCOMPARE(text->toPlainText(), edited);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), TwoTiles());
}

void CommandsTest::convertWritesTheCharMap_data() {
    QTest::addColumn<bool>("comments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comments on") << true << kTwoTilesWithComments;
    QTest::newRow("comments off") << false << kTwoTilesWithoutComments;
}

void CommandsTest::convertWritesTheCharMap() {
    QFETCH(bool, comments);
    QFETCH(QString, expected);
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    SelectTwoTiles(w);
    w.Find<QCheckBox>("chkComment")->setChecked(comments);
    w.Click("cmdConvert");

    QCOMPARE(StateOf(w), kConverted);
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), Unix(expected));
    w.Click("cmdCopy");
    QCOMPARE(ClipboardText(), expected);
}

void CommandsTest::convertingTwiceGivesTheSameText() {
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    SelectTwoTiles(w);
    w.Click("cmdConvert");
    w.Click("cmdConvert");
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), Unix(kTwoTilesWithComments));
}

void CommandsTest::previewsStayInTheFourRedsAndThePictureIsKept() {
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    SelectTwoTiles(w);
    w.Click("cmdConvert");

    auto* area = w.Find<platform::PictureArea>("picCharMap");
    QTest::qWait(20);
    const QImage screen = area->grab().toImage();
    const auto shown = [&](int x, int y) {
        const auto scale = static_cast<int>(screen.devicePixelRatio());
        return screen.pixel((area->SurfaceOrigin() + QPoint(x, y)) * scale);
    };
    const QRgb reds[] = {qRgb(64, 0, 0), qRgb(128, 0, 0), qRgb(192, 0, 0), qRgb(255, 0, 0)};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(shown(c, 0), reds[c]);
        QCOMPARE(shown(8, c), reds[c]);
    }
    // Outside the selection the area still shows what it showed before.
    QCOMPARE(shown(16, 0), area->Background().rgb());
    QCOMPARE(shown(0, 8), area->Background().rgb());
    QCOMPARE(area->Picture(), TwoTiles());
}

// A spinner click still queued when events are processed changes the selection converted.
void CommandsTest::commandsAreLockedWhileConverting() {
    ProbingEventPump pump;
    const Window w(pump);
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    w.Find<QScrollBar>("vscWidth")->setValue(1);
    w.Find<QScrollBar>("vscHeight")->setValue(1);
    CommandState during{};
    pump.probe = [&] {
        during = StateOf(w);
        w.ClickArrow("vscWidth", kUpArrow);
    };
    w.Click("cmdConvert");

    QCOMPARE(during, kConverting);
    QCOMPARE(StateOf(w), kConverted);
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), Unix(kTwoTilesWithComments));
    QVERIFY(w.Find<QScrollBar>("vscX")->isEnabled());
    QVERIFY(w.Find<QCheckBox>("chkComment")->isEnabled());
}

void CommandsTest::pasteShowsTheMarqueeAgainAfterAConversion() {
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    w.Click("cmdConvert");
    QCOMPARE(StateOf(w), kConverted);

    w.ClickArrow("vscX", kUpArrow);
    const auto* box = w.Find<platform::Marquee>("shaBox");
    QVERIFY(!box->isVisible());
    QCOMPARE(box->Left(), 8);

    QImage second(4, 4, QImage::Format_RGB32);
    second.fill(Qt::white);
    PutPictureOnClipboard(second);
    w.Click("cmdPaste");
    QCOMPARE(StateOf(w), kPastedAfterConvert);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), second);
}

void CommandsTest::clearEmptiesPictureAndText() {
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    SelectTwoTiles(w);
    w.Find<QCheckBox>("chkComment")->setChecked(false);
    w.Click("cmdConvert");
    w.Click("cmdClear");

    QCOMPARE(StateOf(w), kAtStart);
    QVERIFY(w.Find<platform::PictureArea>("picCharMap")->Picture().isNull());
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), QString());
    QCOMPARE(w.window->Selection(), (TileSelection{0, 0, 2, 1}));
    QVERIFY(!w.Find<QCheckBox>("chkComment")->isChecked());
}

void CommandsTest::copyTakesTheEditedText() {
    const Window w;
    PutPictureOnClipboard(TwoTiles());
    w.Click("cmdPaste");
    SelectTwoTiles(w);
    w.Click("cmdConvert");
    auto* text = w.Find<QPlainTextEdit>("txtCharMap");
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "// edited");
    const CommandState before = StateOf(w);

    w.Click("cmdCopy");
    QCOMPARE(ClipboardText(), kTwoTilesWithComments + QStringLiteral("\r\n// edited"));
    QCOMPARE(StateOf(w), before);
}

void CommandsTest::aboutShowsSevenLines() {
    const Window w;
    const ShownMessage message =
        AnswerMessageBox([&] { QTest::mouseClick(w.Find<QLabel>("lblAbout"), Qt::LeftButton); });
    QVERIFY(message.shown);
    QCOMPARE(message.title, QStringLiteral("About Tilvane..."));
    QCOMPARE(message.icon, QMessageBox::Information);
    const QStringList lines = message.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("Tilvane 1.01"));
    QVERIFY(lines[1].contains(QStringLiteral("2002")));
    QVERIFY(lines[3].startsWith(QLatin1Char(' ')));
    QCOMPARE(lines[4], QString());
    QCOMPARE(lines[5], QStringLiteral("Converts an image into a DWORD array."));
    QCOMPARE(lines[6], QStringLiteral("Best used with 4 colour greyscale images."));
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
