/*
 * Tests the main window that the Window helper builds. The tests cover layout, captions, window
 * flags, focus order, keyboard and accessibility use, spinner limits and UnRGB. Every test makes a
 * fresh Window. Shown and VerifyShows read the selection from five places at once: the stored
 * value, four scroll bars, four value labels and the marquee. VerifyShows demands that all five
 * agree. The random-click test checks the spinners against its own small model of the clamping
 * rules.
 */
#include "window_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringList>
#include <QWheelEvent>

using namespace tilvane;
using namespace tilvane::core;
using namespace tilvane::testing;

namespace {

// The selection as every place in the window shows it: stored values, spinners, labels, marquee.
struct ShownSelection {
    // The window's own Selection(), compared as a whole against the expected TileSelection.
    TileSelection stored;
    // Indexed x, y, width, height, the same order as labels and VerifyShows' expected array.
    int spinners[4];
    QString labels[4];
    // The marquee's left, top, width and height, compared with the stored selection's Marquee().
    MarqueeRect marquee;
};

ShownSelection Shown(const Window& w) {
    // The marquee widget is looked up by its object name shaBox.
    const auto* box = w.Find<platform::Marquee>("shaBox");
    return {w.window->Selection(),
            {w.Find<QScrollBar>("vscX")->value(), w.Find<QScrollBar>("vscY")->value(),
             w.Find<QScrollBar>("vscWidth")->value(), w.Find<QScrollBar>("vscHeight")->value()},
            {w.Find<QLabel>("lblX")->text(), w.Find<QLabel>("lblY")->text(),
             w.Find<QLabel>("lblWidth")->text(), w.Find<QLabel>("lblHeight")->text()},
            {box->Left(), box->Top(), box->Width(), box->Height()}};
}

// Fails unless every place shows (x, y, width, height).
void VerifyShows(const Window& w, int x, int y, int width, int height, const QString& step) {
    const ShownSelection shown = Shown(w);
    const int expected[] = {x, y, width, height};
    const TileSelection stored{x, y, width, height};
    // QVERIFY2 returns only from VerifyShows on failure, so a caller that goes on after it must
    // check QTest::currentTestFailed itself.
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(shown.spinners[i] == expected[i],
                 qPrintable(step + " spinner " + QString::number(i)));
        // A label must show the plain decimal value, with no padding or prefix.
        QVERIFY2(shown.labels[i] == QString::number(expected[i]),
                 qPrintable(step + " label " + QString::number(i) + " shows " + shown.labels[i]));
    }
    QVERIFY2(shown.stored == stored, qPrintable(step + " stored selection"));
    // Ties the drawn marquee to the selection through TileSelection::Marquee, so both use one
    // conversion.
    QVERIFY2(shown.marquee == stored.Marquee(), qPrintable(step + " marquee"));
}

} // namespace

// Every slot builds its own Window, so no state carries from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void controlsStartAsLaidOut_data();
    void controlsStartAsLaidOut();
    void windowIsFixedCentredAndTitled();
    void focusFollowsTheLayoutOrder();
    void focusStartsOnPaste();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void theFocusedButtonShowsAFocusFrame();
    void tabWalksTheFocusOrder_data();
    void tabWalksTheFocusOrder();
    void focusedSpinnerStepsWithTheArrowKeys();
    void keyboardAloneConvertsAndCopies();
    void charMapBoxIsAnUnwrappedFixedPitchEditor();
    void loadingSelectsTheWholeGrid();
    void bothArrowsOfEverySpinnerAreClickable();
    void raisingXOnTheWholeGridShrinksTheWidth();
    void wideningPastTheRightEdgeSnapsBack();
    void movingUpNeverRegrowsTheHeight();
    void randomArrowClicksKeepTheSelectionInsideTheGrid();
    void keysAndWheelStepLikeTheArrows();
    void unRgbTakesOneChannel();
    void screenReadersNameEveryControl_data();
    void screenReadersNameEveryControl();
    void accessiblePressRunsTheCommand();
};

// Each row's data tag is a control's objectName, which controlsStartAsLaidOut uses to find the
// control.
void MainWindowTest::controlsStartAsLaidOut_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("alignment");

    // Labels draw their text from the top of their box; the rest have no alignment to check.
    const int left = Qt::AlignLeft | Qt::AlignTop;
    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    // Alignment defaults to 0 and is compared only for labels.
    const auto row = [](const char* name, const char* kind, QRect geometry, const char* caption,
                        bool enabled, int alignment = 0) {
        QTest::newRow(name) << QString::fromLatin1(kind) << geometry << QString::fromUtf8(caption)
                            << enabled << alignment;
    };
    row("picCharMap", "tilvane::platform::PictureArea", {8, 8, 260, 132}, "", true);
    row("cmdPaste", "QPushButton", {280, 32, 113, 25}, "Paste from Clipboard", true);
    row("cmdConvert", "QPushButton", {400, 32, 113, 25}, "Convert to Char Map", false);
    row("cmdCopy", "QPushButton", {280, 72, 113, 25}, "Copy to Clipboard", false);
    // The raw button text has a doubled ampersand, because a single one would mark a mnemonic. The
    // accessible name at row cmdClear below has one.
    row("cmdClear", "QPushButton", {400, 72, 113, 25}, "Clear Image && Text", true);
    row("lblX1", "QLabel", {288, 114, 41, 17}, "X Pos:", true, left);
    row("lblX", "QLabel", {336, 112, 33, 17}, "0", true, centred);
    // For spinners the caption column holds the starting value as text.
    row("vscX", "tilvane::platform::Spinner", {368, 112, 17, 17}, "0", true);
    row("lblY1", "QLabel", {408, 114, 41, 17}, "Y Pos:", true, left);
    row("lblY", "QLabel", {456, 112, 33, 17}, "0", true, centred);
    row("vscY", "tilvane::platform::Spinner", {488, 112, 17, 17}, "0", true);
    row("lblWidth1", "QLabel", {288, 138, 41, 17}, "Width:", true, left);
    row("lblWidth", "QLabel", {336, 136, 33, 17}, "32", true, centred);
    row("vscWidth", "tilvane::platform::Spinner", {368, 136, 17, 17}, "32", true);
    row("lblHeight1", "QLabel", {408, 138, 41, 17}, "Height:", true, left);
    row("lblHeight", "QLabel", {456, 136, 33, 17}, "16", true, centred);
    row("vscHeight", "tilvane::platform::Spinner", {488, 136, 17, 17}, "16", true);
    row("chkComment", "QCheckBox", {32, 144, 209, 17}, "Include Char numbers as line comments",
        true);
    row("txtCharMap", "QPlainTextEdit", {8, 168, 505, 249}, "", true);
    row("lblAbout", "tilvane::platform::ClickableLabel", {320, 8, 153, 17},
        "\u00A9 2002 the Tilvane project", true, centred);
}

// After loading, so the spinners and value labels show the whole grid.
void MainWindowTest::controlsStartAsLaidOut() {
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(int, alignment);

    Window w;
    // The data tag is the object name, so each row finds its own control.
    const auto* control = w.Find<QWidget>(QTest::currentDataTag());
    // The class name includes its namespace, which needs the custom classes to carry their own
    // meta-object. Otherwise a base name such as QScrollBar would show.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isEnabled(), enabled);
    QVERIFY(control->isVisible());

    QString shownCaption;
    // QCheckBox is a QAbstractButton, so its text is read here. PictureArea matches no branch, and
    // its caption stays empty to match the row's "".
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        shownCaption = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
        shownCaption = label->text();
        QCOMPARE(static_cast<int>(label->alignment()), alignment);
    } else if (const auto* spinner = qobject_cast<const QScrollBar*>(control)) {
        // Spinners are QScrollBars to qobject_cast, so their caption is their value.
        shownCaption = QString::number(spinner->value());
    } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(control)) {
        shownCaption = text->toPlainText();
    }
    QCOMPARE(shownCaption, caption);
}

void MainWindowTest::windowIsFixedCentredAndTitled() {
    Window w;
    QCOMPARE(w.window->objectName(), QStringLiteral("frmMain"));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Tilvane"));
    QCOMPARE(w.window->size(), QSize(520, 423));
    // Equal minimum and maximum sizes keep the window at 520 by 423, so it cannot be resized.
    QCOMPARE(w.window->minimumSize(), w.window->maximumSize());
    QVERIFY(!(w.window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.window->windowFlags() & Qt::WindowCloseButtonHint);
    // Centred to within the width of the window's frame, which the window cannot know before
    // it is first shown.
    const QPoint offCentre =
        w.window->frameGeometry().center() - w.window->screen()->availableGeometry().center();
    // Allows up to 6 pixels off in x and y together, summed as a Manhattan length.
    QVERIFY2(offCentre.manhattanLength() <= 6,
             qPrintable(QStringLiteral("off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
    const QList<QSize> iconSizes = w.window->windowIcon().availableSizes();
    // The icon must offer both sizes, not one scaled.
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    QCOMPARE(w.Find<QLabel>("lblAbout")->cursor().shape(), Qt::WhatsThisCursor);
    QCOMPARE(w.Find<QCheckBox>("chkComment")->checkState(), Qt::Checked);

    const auto* box = w.Find<platform::Marquee>("shaBox");
    // The marquee is a child of the picture area, so its coordinates are the picture's.
    QCOMPARE(box->parentWidget(), w.Find<QWidget>("picCharMap"));
    QVERIFY(box->isVisible());
}

void MainWindowTest::focusFollowsTheLayoutOrder() {
    Window w;
    const QStringList expected = {"cmdPaste",   "cmdConvert", "cmdCopy",   "cmdClear",
                                  "vscX",       "vscY",       "vscWidth",  "vscHeight",
                                  "txtCharMap", "picCharMap", "chkComment"};
    QStringList order;
    QWidget* widget = w.Find<QWidget>("cmdPaste");
    // Goes once round the circular focus chain from cmdPaste. It keeps only the listed names, each
    // at its first sight, and skips any other widgets in the chain.
    do {
        if (expected.contains(widget->objectName()) && !order.contains(widget->objectName())) {
            order << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    } while (widget != w.Find<QWidget>("cmdPaste"));
    QCOMPARE(order, expected);
}

void MainWindowTest::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    // Stored as int for the column and cast back to Qt::Key when pressed.
    QTest::newRow("Return") << int{Qt::Key_Return};
    QTest::newRow("Enter on the keypad") << int{Qt::Key_Enter};
}

// As on Windows, Enter presses the button that has the focus: Paste, then Convert, then Copy.
void MainWindowTest::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    Window w;
    // A held picture makes Paste enable Convert, which the next step needs.
    w.clipboard.HoldPicture(TwoTiles());
    const auto press = [&](const char* button) {
        auto* widget = w.Find<QPushButton>(button);
        widget->setFocus();
        QTest::keyClick(widget, static_cast<Qt::Key>(key));
        // The press shows for a moment before the click lands, as a mouse press would.
        QTRY_VERIFY(!widget->isDown());
    };
    press("cmdPaste");
    QVERIFY(w.Find<QPushButton>("cmdConvert")->isEnabled());
    press("cmdConvert");
    // Only the header of the converted text is checked, not the whole map.
    QVERIFY(w.CharMapText().startsWith(QStringLiteral("static HWORD chCharMap[] = {")));
    press("cmdCopy");
    QVERIFY(w.clipboard.Text().startsWith(QStringLiteral("static HWORD chCharMap[] = {")));
}

// Reached by Tab, as a keyboard user reaches it, the focused button looks focused.
void MainWindowTest::theFocusedButtonShowsAFocusFrame() {
    Window w;
    auto* clear = w.Find<QPushButton>("cmdClear");
    // Grabbed before the Tab, while the focus is still on Paste, so this is Clear's unfocused
    // look.
    const QImage unfocused = clear->grab().toImage();
    // Convert and Copy are disabled at start: one Tab from Paste reaches Clear.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(clear->hasFocus());
    // Asks only that the focused look differs, not how it is drawn.
    QVERIFY(clear->grab().toImage() != unfocused);
}

void MainWindowTest::focusStartsOnPaste() {
    Window w;
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("cmdPaste"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    w.clipboard.HoldPicture(picture);
    // Space presses the focused button, so this pastes the held picture.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(w.Find<QPushButton>("cmdConvert")->isEnabled());
}

void MainWindowTest::tabWalksTheFocusOrder_data() {
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QStringList>("order");
    // Convert and Copy are disabled until a picture is pasted and converted.
    QTest::newRow("at start") << false << QStringList{"cmdPaste",   "cmdClear",   "vscX",
                                                      "vscY",       "vscWidth",   "vscHeight",
                                                      "txtCharMap", "picCharMap", "chkComment"};
    // Once a picture is converted, Convert and Copy are enabled and join the chain between Paste
    // and Clear.
    QTest::newRow("after converting")
        << true
        << QStringList{"cmdPaste", "cmdConvert", "cmdCopy",    "cmdClear",   "vscX",      "vscY",
                       "vscWidth", "vscHeight",  "txtCharMap", "picCharMap", "chkComment"};
}

// Tab walks the order and comes round to the start; Shift+Tab walks it backwards.
void MainWindowTest::tabWalksTheFocusOrder() {
    QFETCH(bool, pasted);
    QFETCH(QStringList, order);
    Window w;
    if (pasted) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::white);
        w.PasteSelectConvert(picture, kWholeGrid);
    }
    w.Find<QWidget>("cmdPaste")->setFocus();
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };

    // Starts with Paste and adds one name per Tab. The list ends with order.size()+1 names, the
    // last being Paste again. At start that is 9 Tabs and 10 names.
    QStringList forwards{focused()};
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forwards << focused();
    }
    QCOMPARE(forwards, order + QStringList{order.front()});

    // The forward walk ended back on the first control. Shift+Tab from there gives the last
    // control, then the others back to the first.
    QStringList backwards{focused()};
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backwards << focused();
    }
    QStringList reversed(order.rbegin(), order.rend());
    QCOMPARE(backwards, QStringList{order.front()} + reversed);
}

// Paste, Convert and Copy from the keyboard alone: Space on each, Tab between them. The focus
// is back on Convert after converting, though the command disables it meanwhile.
void MainWindowTest::keyboardAloneConvertsAndCopies() {
    Window w;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    w.clipboard.HoldPicture(picture);
    // Each key goes to whichever widget holds the focus at that moment.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), w.Find<QWidget>("cmdConvert"));
    // From Convert, one Tab reaches Copy, now enabled by the conversion.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    // The copied text breaks its lines with CR LF, starting right after the header line.
    QVERIFY(w.clipboard.Text().startsWith(QStringLiteral("static HWORD chCharMap[] = {\r\n")));
}

// Reached by the keyboard alone, a spinner steps one a key, Up raising, and shows its focus.
void MainWindowTest::focusedSpinnerStepsWithTheArrowKeys() {
    Window w;
    // Paste, Clear, X, Y, Width: Convert and Copy are still disabled.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    auto* spinner = w.Find<QScrollBar>("vscWidth");
    QCOMPARE(QApplication::focusWidget(), spinner);
    // Moves the focus to Height before the grab so that Width looks unfocused. The lambda runs at
    // once.
    const QImage unfocusedLook = [&] {
        w.Find<QWidget>("vscHeight")->setFocus();
        return spinner->grab().toImage();
    }();
    spinner->setFocus();
    QVERIFY2(spinner->grab().toImage() != unfocusedLook, "the focused spinner looks the same");

    // Each Down lowers the width by one: 32, then 31, then 30.
    QTest::keyClick(spinner, Qt::Key_Down);
    QTest::keyClick(spinner, Qt::Key_Down);
    VerifyShows(w, 0, 0, 30, 16, "width lowered twice");
    QTest::keyClick(spinner, Qt::Key_Up);
    VerifyShows(w, 0, 0, 31, 16, "width raised once");
}

void MainWindowTest::charMapBoxIsAnUnwrappedFixedPitchEditor() {
    Window w;
    const auto* text = w.Find<QPlainTextEdit>("txtCharMap");
    QVERIFY(!text->isReadOnly());
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // An exact point size, and fixed pitch by what the font really resolves to.
    QCOMPARE(text->font().pointSizeF(), 9.75);
    QVERIFY(QFontInfo(text->font()).fixedPitch());
}

void MainWindowTest::loadingSelectsTheWholeGrid() {
    Window w;
    VerifyShows(w, 0, 0, 32, 16, "after loading");
    // With the whole grid of 32 by 16, the marquee is 257 by 129 pixels from the corner.
    QCOMPARE(w.window->Selection().Marquee(), (MarqueeRect{0, 0, 257, 129}));
}

void MainWindowTest::bothArrowsOfEverySpinnerAreClickable() {
    Window w;
    for (const char* name : {"vscX", "vscY", "vscWidth", "vscHeight"}) {
        const auto* spinner = w.Find<QScrollBar>(name);
        const QRect up = ArrowRect(spinner, kUpArrow);
        const QRect down = ArrowRect(spinner, kDownArrow);
        // Both arrow areas must exist, lie inside the spinner and not overlap. The up arrow must
        // be above the down arrow.
        QVERIFY2(!up.isEmpty() && !down.isEmpty(), name);
        QVERIFY2(spinner->rect().contains(up) && spinner->rect().contains(down), name);
        QVERIFY2(!up.intersects(down), name);
        QVERIFY2(up.top() < down.top(), name);
    }
}

void MainWindowTest::raisingXOnTheWholeGridShrinksTheWidth() {
    Window w;
    // x moves to 1, and the width drops from 32 to 31 so the selection still ends at column 32.
    // The marquee's left and width both change by 8 against the whole grid.
    w.ClickArrow("vscX", kUpArrow);
    VerifyShows(w, 1, 0, 31, 16, "x raised");
    QCOMPARE(w.window->Selection().Marquee(), (MarqueeRect{8, 0, 249, 129}));
}

void MainWindowTest::wideningPastTheRightEdgeSnapsBack() {
    Window w;
    // Set directly, not by an arrow. The width is still cut to 32 - 20 = 12.
    w.Find<QScrollBar>("vscX")->setValue(20);
    VerifyShows(w, 20, 0, 12, 16, "x at 20");
    // Width 13 would pass the right edge, so it stays at 12.
    w.ClickArrow("vscWidth", kUpArrow);
    VerifyShows(w, 20, 0, 12, 16, "width raised past the edge");
}

void MainWindowTest::movingUpNeverRegrowsTheHeight() {
    Window w;
    // y at 15 leaves room for a height of 1. Lowering y afterwards never grows it back; only the
    // height spinner does.
    w.Find<QScrollBar>("vscY")->setValue(15);
    VerifyShows(w, 0, 15, 32, 1, "y at 15");
    w.ClickArrow("vscY", kDownArrow);
    VerifyShows(w, 0, 14, 32, 1, "y lowered once");
    w.Find<QScrollBar>("vscY")->setValue(0);
    VerifyShows(w, 0, 0, 32, 1, "y lowered to 0");
}

// A small model of the keep-inside rule, written apart from the window's, checked after every
// click on a real arrow.
void MainWindowTest::randomArrowClicksKeepTheSelectionInsideTheGrid() {
    Window w;
    struct Model {
        int x = 0, y = 0, width = 32, height = 16;
    } model;
    const char* spinners[] = {"vscX", "vscY", "vscWidth", "vscHeight"};
    // A fixed seed, so every run clicks the same sequence and a failure can be repeated.
    QRandomGenerator random(2002);
    for (int click = 0; click < 400; ++click) {
        const int which = random.bounded(4);
        const bool up = random.bounded(2) == 0;
        const int step = up ? 1 : -1;
        switch (which) {
        case 0:
            // x stays within 0 to 31, then the width is cut to what is left to its right. For
            // example, x 20 leaves width at most 12.
            model.x = std::clamp(model.x + step, 0, 31);
            model.width = std::min(model.width, 32 - model.x);
            break;
        case 1:
            model.y = std::clamp(model.y + step, 0, 15);
            model.height = std::min(model.height, 16 - model.y);
            break;
        case 2:
            // The width is clamped to 1 to 32 first, then to the room right of x. At x 20 and
            // width 12, Up gives 13, then min(13, 12) = 12.
            model.width = std::min(std::clamp(model.width + step, 1, 32), 32 - model.x);
            break;
        default:
            // Height follows the same rule as width, against y and 16 rows.
            model.height = std::min(std::clamp(model.height + step, 1, 16), 16 - model.y);
            break;
        }
        w.ClickArrow(spinners[which], up ? kUpArrow : kDownArrow);
        // Names the click number, spinner and direction, so a failure says which click broke.
        const QString step_ = QStringLiteral("click %1 (%2 %3)")
                                  .arg(click)
                                  .arg(QLatin1String(spinners[which]))
                                  .arg(up ? "up" : "down");
        VerifyShows(w, model.x, model.y, model.width, model.height, step_);
        // Stops at the first mismatch, because VerifyShows' own failure only leaves VerifyShows.
        // After it the model and window would no longer step alike.
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

void MainWindowTest::keysAndWheelStepLikeTheArrows() {
    Window w;
    auto* spinner = w.Find<QScrollBar>("vscY");
    spinner->setFocus();
    // Up raises y to 1 and the height falls to 15. Down returns y to 0 without regrowing the
    // height, so 15 is still expected after the wheel.
    QTest::keyClick(spinner, Qt::Key_Up);
    QCOMPARE(spinner->value(), 1);
    QTest::keyClick(spinner, Qt::Key_Down);
    QCOMPARE(spinner->value(), 0);

    const QPoint centre = spinner->rect().center();
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheelUp(centre, spinner->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spinner, &wheelUp);
    QCOMPARE(spinner->value(), 1);
    VerifyShows(w, 0, 1, 32, 15, "wheel turned up on y");
}

void MainWindowTest::unRgbTakesOneChannel() {
    Window w;
    // Red is the low byte, green the next and blue the third: 86, 52 and 18.
    const std::int32_t brown = 86 + 256 * 52 + 65536 * 18;
    const std::int32_t green = 255 * 256;
    QCOMPARE(w.window->UnRGB(brown, QStringLiteral("r")), 86);
    QCOMPARE(w.window->UnRGB(brown, QStringLiteral("Green")), 52);
    QCOMPARE(w.window->UnRGB(brown, QStringLiteral("2")), 18);
    QCOMPARE(w.window->UnRGB(green, QStringLiteral("g")), 255);
    QCOMPARE(w.window->UnRGB(green, QStringLiteral("B")), 0);
    QCOMPARE(w.window->UnRGB(brown, QStringLiteral(" R")), 0);
    QCOMPARE(w.window->UnRGB(brown, QStringLiteral("REDS")), 0);
    QCOMPARE(w.window->UnRGB(brown, QString()), 0);
    // A negative colour gives a negative result here, not a byte.
    QCOMPARE(w.window->UnRGB(-1, QStringLiteral("G")), -65281);
}

void MainWindowTest::screenReadersNameEveryControl_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    // The value defaults to an invalid QVariant, which skips the value check for controls with no
    // value.
    const auto row = [](const char* control, const char* name, QAccessible::Role role,
                        QVariant value = {}) {
        QTest::newRow(control) << QString::fromLatin1(name) << static_cast<int>(role) << value;
    };
    row("vscX", "X Pos", QAccessible::ScrollBar, 0);
    row("vscY", "Y Pos", QAccessible::ScrollBar, 0);
    row("vscWidth", "Width", QAccessible::ScrollBar, 32);
    row("vscHeight", "Height", QAccessible::ScrollBar, 16);
    row("txtCharMap", "Char map", QAccessible::EditableText);
    // The picture area reports the Border role to screen readers.
    row("picCharMap", "Picture", QAccessible::Border);
    row("cmdPaste", "Paste from Clipboard", QAccessible::Button);
    row("cmdConvert", "Convert to Char Map", QAccessible::Button);
    row("cmdCopy", "Copy to Clipboard", QAccessible::Button);
    // The accessible name has a single ampersand, unlike the button's raw text.
    row("cmdClear", "Clear Image & Text", QAccessible::Button);
    row("chkComment", "Include Char numbers as line comments", QAccessible::CheckBox);
}

void MainWindowTest::screenReadersNameEveryControl() {
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    Window w;
    QAccessibleInterface* control =
        QAccessible::queryAccessibleInterface(w.Find<QWidget>(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(control->text(QAccessible::Name), name);
    QCOMPARE(static_cast<int>(control->role()), role);
    if (value.isValid()) {
        QVERIFY(control->valueInterface() != nullptr);
        // A spinner's value interface must report the same starting value its row expects.
        QCOMPARE(control->valueInterface()->currentValue().toInt(), value.toInt());
    }
}

// A screen reader's press on a button runs its command, as a click does.
void MainWindowTest::accessiblePressRunsTheCommand() {
    Window w;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    w.clipboard.HoldPicture(picture);
    QAccessibleInterface* paste =
        QAccessible::queryAccessibleInterface(w.Find<QWidget>("cmdPaste"));
    // Buttons must offer an action interface, or the press below would dereference null.
    QVERIFY(paste->actionInterface() != nullptr);
    // The press is shown as a button press, so the command runs a moment later.
    paste->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(w.Find<QPushButton>("cmdConvert")->isEnabled());
    // Convert is enabled only after Paste's command ran, so this press depends on the wait above.
    QAccessible::queryAccessibleInterface(w.Find<QWidget>("cmdConvert"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(w.CharMapText().startsWith(QStringLiteral("static HWORD chCharMap[] = {")));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
