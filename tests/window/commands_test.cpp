/*
 * Drives the main window through the Window fixture, whose clipboard and message box the tests
 * fill and read in place of the system ones. After each click, StateOf takes a snapshot of the
 * commands, the text box, the convert caption and the marquee, and it is compared whole against
 * one of the named states below. Other checks read the char map text, the clipboard, the previewed
 * pixels and the process's peak memory. PasteSelectConvert stands for the usual paste, select and
 * convert sequence, and later clicks build on the state it leaves.
 */
#include "platform/argb_qimage.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tilvane;
using namespace tilvane::core;
using namespace tilvane::testing;

namespace {

// The enabled state of the commands and the text box, the convert caption and the marquee.
struct CommandState {
    // The named states below are brace-initialised in this field order: Paste, Convert, Copy and
    // Clear enabled, then the text box enabled.
    bool paste, convert, copy, clear, text;
    QString convertCaption;
    bool marqueeVisible;

    // The defaulted equality lets QCOMPARE compare whole snapshots; with no QTest::toString for
    // this type, a failure reports only that they differ, not which field.
    friend bool operator==(const CommandState&, const CommandState&) = default;
};

// Reads each widget by its object name, in CommandState's field order.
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
// At start only Convert and Copy are off, and the marquee shows.
const CommandState kAtStart{true, false, false, true, true, kConvert, true};
const CommandState kPasted{true, true, false, true, true, kConvert, true};
// While converting every command and the text box is off, the caption changes and the marquee
// hides.
const CommandState kConverting{false, false, false, false, false, QStringLiteral("Converting..."),
                               false};
const CommandState kConverted{true, true, true, true, true, kConvert, false};
// A paste after a conversion shows the marquee again but leaves Copy on, since the text is still
// there.
const CommandState kPastedAfterConvert{true, true, true, true, true, kConvert, true};

// Counted in tiles: a paste selects {0, 0, 32, 16}, the 256 x 128 area in 8-pixel tiles, so this
// is the first two tiles of the top row.
constexpr TileSelection kTwoTiles{0, 0, 2, 1};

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
    void copyKeepsEveryCharacterAndThePicture();
    void translucentPicturesAreCompositedExactly();
    void twoHundredCyclesKeepMemoryFlat();
};

void CommandsTest::pasteShowsThePictureAndEnablesConvert() {
    Window w;
    QCOMPARE(StateOf(w), kAtStart);
    w.clipboard.HoldPicture(TwoTiles());
    w.Click("cmdPaste");
    QCOMPARE(StateOf(w), kPasted);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), TwoTiles());
    // Paste selects the whole grid: 256 / 8 = 32 tiles across, 128 / 8 = 16 down.
    QCOMPARE(w.window->Selection(), (TileSelection{0, 0, 32, 16}));
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), QString());
}

void CommandsTest::pasteWithoutAPictureShowsAMessageAndChangesNothing() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kWholeGrid);
    // The edited text must survive the failed paste unchanged.
    const QString edited = w.TypeIntoCharMap("// mine", QTextCursor::End);
    const CommandState before = StateOf(w);

    w.clipboard.HoldText(QStringLiteral("not a picture"));
    w.Click("cmdPaste");

    QCOMPARE(w.messageBox.shown, 1);
    QCOMPARE(w.messageBox.prompt, QStringLiteral("Unable to paste image."));
    // The message box gets an empty title, not a caption of its own.
    QCOMPARE(w.messageBox.title, QString());
    QCOMPARE(StateOf(w), before);
    QCOMPARE(w.CharMapText(), edited);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), TwoTiles());
}

// Each row runs the test once, with the comment box checked or unchecked.
void CommandsTest::convertWritesTheCharMap_data() {
    QTest::addColumn<bool>("comments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comments on") << true << kTwoTilesWithComments;
    QTest::newRow("comments off") << false << kTwoTilesWithoutComments;
}

void CommandsTest::convertWritesTheCharMap() {
    QFETCH(bool, comments);
    QFETCH(QString, expected);
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles, comments);

    QCOMPARE(StateOf(w), kConverted);
    // The box is compared against Unix(expected), while the clipboard gets expected itself, whose
    // lines end in CR LF as the constants are written.
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), Unix(expected));
    w.Click("cmdCopy");
    QCOMPARE(w.clipboard.Text(), expected);
}

void CommandsTest::convertingTwiceGivesTheSameText() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles);
    // A second Convert on the same selection replaces the text rather than adding to it.
    w.Click("cmdConvert");
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), Unix(kTwoTilesWithComments));
}

void CommandsTest::previewsStayInTheFourRedsAndThePictureIsKept() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles);

    auto* area = w.Find<platform::PictureArea>("picCharMap");
    // Lets the area repaint before it is grabbed.
    QTest::qWait(20);
    const QImage screen = area->grab().toImage();
    const auto shown = [&](int x, int y) {
        // The grab is in device pixels, so logical points from the surface origin are scaled by
        // the device pixel ratio.
        const auto scale = static_cast<int>(screen.devicePixelRatio());
        return screen.pixel((area->SurfaceOrigin() + QPoint(x, y)) * scale);
    };
    // Tile 0 row 0 has level c at column c, and tile 1 has level r at row r, so column 8 read down
    // gives the same four levels: reds[c] is level c's shade.
    const QRgb reds[] = {qRgb(64, 0, 0), qRgb(128, 0, 0), qRgb(192, 0, 0), qRgb(255, 0, 0)};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(shown(c, 0), reds[c]);
        QCOMPARE(shown(8, c), reds[c]);
    }
    // Outside the selection the area still shows what it showed before.
    QCOMPARE(shown(16, 0), area->Background().rgb());
    QCOMPARE(shown(0, 8), area->Background().rgb());
    // The preview is drawn over the picture; the picture itself stays as pasted.
    QCOMPARE(area->Picture(), TwoTiles());
}

// A spinner click still queued when events are processed changes the selection converted.
void CommandsTest::commandsAreLockedWhileConverting() {
    ProbingEventPump pump;
    Window w(pump);
    w.clipboard.HoldPicture(TwoTiles());
    w.Click("cmdPaste");
    w.Find<QScrollBar>("vscWidth")->setValue(1);
    w.Find<QScrollBar>("vscHeight")->setValue(1);
    CommandState during{};
    // The probe runs mid-conversion: it records the state and clicks the width arrow then, and the
    // final text is compared with the two-tile map.
    pump.probe = [&] {
        during = StateOf(w);
        w.ClickArrow("vscWidth", kUpArrow);
    };
    w.Click("cmdConvert");

    QCOMPARE(during, kConverting);
    QCOMPARE(StateOf(w), kConverted);
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), Unix(kTwoTilesWithComments));
    // After the conversion the controls outside the command row are enabled again too.
    QVERIFY(w.Find<QScrollBar>("vscX")->isEnabled());
    QVERIFY(w.Find<QCheckBox>("chkComment")->isEnabled());
}

void CommandsTest::pasteShowsTheMarqueeAgainAfterAConversion() {
    Window w;
    w.clipboard.HoldPicture(TwoTiles());
    w.Click("cmdPaste");
    w.Click("cmdConvert");
    QCOMPARE(StateOf(w), kConverted);

    // One arrow click moves the marquee by one tile, to x = 8, and it stays hidden as it moves.
    w.ClickArrow("vscX", kUpArrow);
    const auto* box = w.Find<platform::Marquee>("shaBox");
    QVERIFY(!box->isVisible());
    QCOMPARE(box->Left(), 8);

    // A different picture, so the check at the end shows the new paste replaced the old one.
    QImage second(4, 4, QImage::Format_ARGB32);
    second.fill(Qt::white);
    w.clipboard.HoldPicture(second);
    w.Click("cmdPaste");
    QCOMPARE(StateOf(w), kPastedAfterConvert);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), second);
}

void CommandsTest::clearEmptiesPictureAndText() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles, false);
    w.Click("cmdClear");

    QCOMPARE(StateOf(w), kAtStart);
    QVERIFY(w.Find<platform::PictureArea>("picCharMap")->Picture().isNull());
    QCOMPARE(w.Find<QPlainTextEdit>("txtCharMap")->toPlainText(), QString());
    // Clear keeps the selection and the unchecked comment box as the conversion left them.
    QCOMPARE(w.window->Selection(), (TileSelection{0, 0, 2, 1}));
    QVERIFY(!w.Find<QCheckBox>("chkComment")->isChecked());
}

void CommandsTest::copyTakesTheEditedText() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles);
    auto* text = w.Find<QPlainTextEdit>("txtCharMap");
    text->moveCursor(QTextCursor::End);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "// edited");
    const CommandState before = StateOf(w);

    w.Click("cmdCopy");
    // The Return typed in the box reaches the clipboard as CR LF.
    QCOMPARE(w.clipboard.Text(), kTwoTilesWithComments + QStringLiteral("\r\n// edited"));
    // Copy changes no command state.
    QCOMPARE(StateOf(w), before);
}

void CommandsTest::aboutShowsSevenLines() {
    Window w;
    QTest::mouseClick(w.Find<QLabel>("lblAbout"), Qt::LeftButton);
    QCOMPARE(w.messageBox.shown, 1);
    QCOMPARE(w.messageBox.title, QStringLiteral("About Tilvane..."));
    // The prompt's lines are split on LF alone.
    const QStringList lines = w.messageBox.prompt.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7);
    // The macro must expand to a string literal, since it is joined to "Tilvane " at compile time.
    QCOMPARE(lines[0], QStringLiteral("Tilvane " TILVANE_EXPECTED_ABOUT_VERSION));
    QVERIFY(lines[1].contains(QStringLiteral("2002")));
    QVERIFY(lines[3].startsWith(QLatin1Char(' ')));
    QCOMPARE(lines[4], QString());
    QCOMPARE(lines[5], QStringLiteral("Converts an image into a DWORD array."));
    QCOMPARE(lines[6], QStringLiteral("Best used with 4 colour greyscale images."));
}

// A no-break space typed into the box, and a line break the user adds, reach the clipboard as
// they are, with CR LF; the picture on the clipboard stays there for the next paste, copy after
// copy.
void CommandsTest::copyKeepsEveryCharacterAndThePicture() {
    Window w;
    w.PasteSelectConvert(TwoTiles(), kTwoTiles);
    auto* text = w.Find<QPlainTextEdit>("txtCharMap");
    text->moveCursor(QTextCursor::End);
    text->insertPlainText(QStringLiteral("\n//\u00A0x\u00A0\u00A0y"));

    // Copying twice: the second copy must still find the picture the first one kept.
    w.Click("cmdCopy");
    w.Click("cmdCopy");
    QCOMPARE(w.clipboard.Text(),
             kTwoTilesWithComments + QStringLiteral("\r\n//\u00A0x\u00A0\u00A0y"));
    QCOMPARE(platform::QImageFromArgb(w.clipboard.Picture().Image()), TwoTiles());

    // The paste after the copies finds the picture, so no message is shown.
    w.Click("cmdPaste");
    QCOMPARE(w.messageBox.shown, 0);
    QCOMPARE(w.Find<platform::PictureArea>("picCharMap")->Picture(), TwoTiles());
}

// One tile, each row a single colour laid over the teal background (0, 128, 128), worked out
// by hand with (source * alpha + teal * (255 - alpha)) / 255, rounded:
//   row 0: black, alpha 0          -> (0, 128, 128), packed 0x808000: level 1, 0x5555
//   row 1: white, alpha 128        -> (128, 192, 192), 0xC0C080: level 2, 0xAAAA
//   row 2: white, opaque           -> level 3, 0xFFFF
//   row 3: black, opaque           -> level 0, 0x0000
//   row 4: black, alpha 64         -> (0, 96, 96), 0x606000: level 1, 0x5555
//   row 5: (0, 0, 247), alpha 27   -> (0, 114, 141), 0x8D7200: level 2, 0xAAAA
//   row 6: (0, 0, 234), alpha 30   -> (0, 113, 140), 0x8C7100: level 1, 0x5555
//   row 7: white, alpha 200        -> (200, 228, 228), 0xE4E4C8: level 3, 0xFFFF
// Rows 5 and 6 sit on the level boundary 0x8C8C8C: a painter that rounds the premultiplied
// source and the background apart gets blue 140 and 141 there, and the opposite levels.
void CommandsTest::translucentPicturesAreCompositedExactly() {
#ifdef Q_OS_WIN
    QSKIP("the background is the desktop colour here, not teal");
#endif
    const QRgb rows[] = {qRgba(0, 0, 0, 0),    qRgba(255, 255, 255, 128), qRgba(255, 255, 255, 255),
                         qRgba(0, 0, 0, 255),  qRgba(0, 0, 0, 64),        qRgba(0, 0, 247, 27),
                         qRgba(0, 0, 234, 30), qRgba(255, 255, 255, 200)};
    QImage picture(8, 8, QImage::Format_ARGB32);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            picture.setPixel(c, r, rows[r]);
        }
    }
    Window w;
    // A single tile, so the map has one line of eight words, one for each row above.
    w.PasteSelectConvert(picture, {0, 0, 1, 1});
    QCOMPARE(w.CharMapText(),
             QStringLiteral("static HWORD chCharMap[] = {\n"
                            "    0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0x5555, 0xFFFF"
                            "  // Char 0\n"
                            "};"));
}

// Paste, convert and copy, over and over: memory does not grow with the cycles. (Under
// AddressSanitizer freed memory is held back on purpose; its leak check covers the same.)
void CommandsTest::twoHundredCyclesKeepMemoryFlat() {
    Window w;
    const auto cycle = [&] {
        w.PasteSelectConvert(TwoTiles(), kWholeGrid);
        w.Click("cmdCopy");
    };
    // Twenty cycles run before the peak is reset, so whatever the first cycles allocate once falls
    // before the measurement.
    for (int i = 0; i < 20; ++i) {
        cycle();
    }
    ResetPeakResident();
    // Unused under AddressSanitizer, where the growth check below is compiled out.
    [[maybe_unused]] const qint64 start = PeakResidentBytes();
    for (int i = 0; i < 200; ++i) {
        cycle();
    }
#ifndef __SANITIZE_ADDRESS__
    const qint64 growth = PeakResidentBytes() - start;
    // The bound is 4 << 20 bytes, 4 MiB, over all 200 cycles.
    QVERIFY2(growth < 4 << 20, qPrintable(QStringLiteral("grew by %1 KiB").arg(growth / 1024)));
#endif
    // Checked in every build: the last copy still put the char map on the clipboard.
    QVERIFY(w.clipboard.Text().startsWith(QStringLiteral("static HWORD chCharMap[] = {")));
}

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
