#include "main_window.h"

#include "char_map_writer.h"
#include "clickable_label.h"
#include "clipboard.h"
#include "colour_channel.h"
#include "event_pump.h"
#include "marquee.h"
#include "message_box.h"
#include "picture_area.h"
#include "spinner.h"
#include "style.h"
#include "tilvane_version.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The window's icons are compiled into this static library; nothing else refers to them, so
// they are registered by hand rather than left for the linker to drop.
static void RegisterWindowResources() {
    Q_INIT_RESOURCE(resources);
}

namespace tilvane {

namespace {

const QString kPasteCaption = QStringLiteral("Paste from Clipboard");
const QString kConvertCaption = QStringLiteral("Convert to Char Map");
const QString kConvertingCaption = QStringLiteral("Converting...");
const QString kCopyCaption = QStringLiteral("Copy to Clipboard");
// A doubled ampersand shows one ampersand; a single one would mark a shortcut key.
const QString kClearCaption = QStringLiteral("Clear Image && Text");
const QString kCommentCaption = QStringLiteral("Include Char numbers as line comments");
const QString kCredit = QStringLiteral("\u00A9 2002 the Tilvane project");
const QString kPasteFailedPrompt = QStringLiteral("Unable to paste image.");
const QString kAboutTitle = QStringLiteral("About Tilvane...");

// The version as the About box has always shown it: major, a dot, then minor and revision run
// together, so 1.0.0.1 reads "1.01".
QString AboutPrompt() {
    return QStringList{
        QStringLiteral("Tilvane %1.%2%3")
            .arg(kVersionMajor)
            .arg(kVersionMinor)
            .arg(kVersionRevision),
        QStringLiteral("Copyright \u00A9 2002 the Tilvane project"),
        QStringLiteral("Written by the Tilvane developers"),
        QStringLiteral("    Contact: the Tilvane issue tracker"),
        QString(),
        QStringLiteral("Converts an image into a DWORD array."),
        QStringLiteral("Best used with 4 colour greyscale images."),
    }
        .join(QLatin1Char('\n'));
}

// The spinners start here; loading the window moves them to the whole grid at once.
constexpr int kSpinnerStartValue = 10;
constexpr double kCharMapPointSize = 9.75;
constexpr double kWindowPointSize = 7.5;

// Where each control lies in the client area, in pixels at 96 dots per inch.
namespace layout {
constexpr QRect picCharMap{8, 8, 260, 132};
constexpr QRect cmdPaste{280, 32, 113, 25};
constexpr QRect cmdConvert{400, 32, 113, 25};
constexpr QRect cmdCopy{280, 72, 113, 25};
constexpr QRect cmdClear{400, 72, 113, 25};
constexpr QRect lblX1{288, 114, 41, 17};
constexpr QRect lblX{336, 112, 33, 17};
constexpr QRect vscX{368, 112, 17, 17};
constexpr QRect lblY1{408, 114, 41, 17};
constexpr QRect lblY{456, 112, 33, 17};
constexpr QRect vscY{488, 112, 17, 17};
constexpr QRect lblWidth1{288, 138, 41, 17};
constexpr QRect lblWidth{336, 136, 33, 17};
constexpr QRect vscWidth{368, 136, 17, 17};
constexpr QRect lblHeight1{408, 138, 41, 17};
constexpr QRect lblHeight{456, 136, 33, 17};
constexpr QRect vscHeight{488, 136, 17, 17};
constexpr QRect chkComment{32, 144, 209, 17};
constexpr QRect txtCharMap{8, 168, 505, 249};
constexpr QRect lblAbout{320, 8, 153, 17};
} // namespace layout

template <typename Control, typename... Args>
Control* Place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// Labels draw their text from the top of their box, as the classic runtime does.
QLabel* PlaceCaptionLabel(QWidget* parent, const char* name, QRect geometry, const char* caption) {
    auto* label = Place<QLabel>(parent, name, geometry, QString::fromLatin1(caption));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* PlaceValueLabel(QWidget* parent, const char* name, QRect geometry) {
    auto* label = Place<QLabel>(parent, name, geometry, QStringLiteral("0"));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// Courier where it exists, else the system's fixed-pitch font, so the columns of values line up.
// The char map is plain ASCII, which needs no text shaping: skipping it lays the lines out
// faster when a conversion fills the box.
QFont CharMapFont() {
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    QFont font = QFontInfo(courier).fixedPitch()
                     ? courier
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(kCharMapPointSize);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

// A small sans-serif about the size of the one the layout was drawn for, so every caption fits
// its control; Liberation Sans shares Arial's metrics.
QFont WindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kWindowPointSize);
    return font;
}

// The box's whole text replaced in one edit, shown from its first line. Cheaper than
// setPlainText, which reformats the whole document after inserting it; the replacement is no
// edit of the user's, so it leaves nothing to undo.
void ReplaceText(QPlainTextEdit* box, const QString& text) {
    QTextDocument* document = box->document();
    document->setUndoRedoEnabled(false);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.insertText(text);
    document->setUndoRedoEnabled(true);
    box->moveCursor(QTextCursor::Start);
}

QIcon WindowIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tilvane-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/tilvane-32.png"), QSize(32, 32));
    return icon;
}

} // namespace

frmMain::frmMain(WindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      services_(services) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tilvane"));
    RegisterWindowResources();
    setWindowIcon(WindowIcon());
    setFont(WindowFont());
    setFixedSize(kClientSize);
    CreatePictureControls();
    CreateCommandButtons();
    CreateSelectionControls();
    CreateTextControls();
    SetFocusOrder();
    ConnectHandlers();
    CentreOnScreen();
    Form_Load();
    // Space pastes at once when the window opens.
    cmdPaste->setFocus();
}

void frmMain::CreatePictureControls() {
    picCharMap = Place<platform::PictureArea>(this, "picCharMap", layout::picCharMap);
    shaBox = new platform::Marquee(*picCharMap);
    shaBox->setObjectName(QStringLiteral("shaBox"));
}

void frmMain::CreateCommandButtons() {
    cmdPaste = Place<QPushButton>(this, "cmdPaste", layout::cmdPaste, kPasteCaption);
    cmdConvert = Place<QPushButton>(this, "cmdConvert", layout::cmdConvert, kConvertCaption);
    cmdConvert->setEnabled(false);
    cmdCopy = Place<QPushButton>(this, "cmdCopy", layout::cmdCopy, kCopyCaption);
    cmdCopy->setEnabled(false);
    cmdClear = Place<QPushButton>(this, "cmdClear", layout::cmdClear, kClearCaption);
    lblAbout = Place<platform::ClickableLabel>(this, "lblAbout", layout::lblAbout, kCredit);
    lblAbout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAbout->setCursor(Qt::WhatsThisCursor);
}

void frmMain::CreateSelectionControls() {
    lblX1 = PlaceCaptionLabel(this, "lblX1", layout::lblX1, "X Pos:");
    lblX = PlaceValueLabel(this, "lblX", layout::lblX);
    vscX = Place<platform::Spinner>(this, "vscX", layout::vscX, 0, kGridColumns - 1,
                                    kSpinnerStartValue);
    lblY1 = PlaceCaptionLabel(this, "lblY1", layout::lblY1, "Y Pos:");
    lblY = PlaceValueLabel(this, "lblY", layout::lblY);
    vscY =
        Place<platform::Spinner>(this, "vscY", layout::vscY, 0, kGridRows - 1, kSpinnerStartValue);
    lblWidth1 = PlaceCaptionLabel(this, "lblWidth1", layout::lblWidth1, "Width:");
    lblWidth = PlaceValueLabel(this, "lblWidth", layout::lblWidth);
    vscWidth = Place<platform::Spinner>(this, "vscWidth", layout::vscWidth, 1, kGridColumns,
                                        kSpinnerStartValue);
    lblHeight1 = PlaceCaptionLabel(this, "lblHeight1", layout::lblHeight1, "Height:");
    lblHeight = PlaceValueLabel(this, "lblHeight", layout::lblHeight);
    vscHeight = Place<platform::Spinner>(this, "vscHeight", layout::vscHeight, 1, kGridRows,
                                         kSpinnerStartValue);
}

void frmMain::CreateTextControls() {
    chkComment = Place<QCheckBox>(this, "chkComment", layout::chkComment, kCommentCaption);
    chkComment->setChecked(true);

    txtCharMap = Place<QPlainTextEdit>(this, "txtCharMap", layout::txtCharMap);
    txtCharMap->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCharMap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCharMap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCharMap->setTabChangesFocus(true);
    txtCharMap->setFont(CharMapFont());
    platform::UseFlatScrollBars(*txtCharMap);
}

void frmMain::SetFocusOrder() {
    QWidget* const order[] = {cmdPaste, cmdConvert, cmdCopy,    cmdClear,   vscX,      vscY,
                              vscWidth, vscHeight,  txtCharMap, picCharMap, chkComment};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void frmMain::ConnectHandlers() {
    connect(vscX, &QScrollBar::valueChanged, this, &frmMain::vscX_Change);
    connect(vscY, &QScrollBar::valueChanged, this, &frmMain::vscY_Change);
    connect(vscWidth, &QScrollBar::valueChanged, this, &frmMain::vscWidth_Change);
    connect(vscHeight, &QScrollBar::valueChanged, this, &frmMain::vscHeight_Change);
    connect(cmdPaste, &QPushButton::clicked, this, &frmMain::cmdPaste_Click);
    connect(cmdConvert, &QPushButton::clicked, this, &frmMain::cmdConvert_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmMain::cmdCopy_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMain::cmdClear_Click);
    connect(lblAbout, &platform::ClickableLabel::clicked, this, &frmMain::lblAbout_Click);
}

void frmMain::CentreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Brings the selection to the whole grid through the spinners, so labels, stored values and the
// marquee are set by the same handlers as any later change.
void frmMain::Form_Load() {
    vscX->setValue(0);
    vscY->setValue(0);
    vscWidth->setValue(kGridColumns);
    vscHeight->setValue(kGridRows);
}

// Each change handler stores its value through the selection, which keeps the rectangle inside
// the grid, then shows the selection as it now is.
void frmMain::vscX_Change(int value) {
    selection_.SetX(value);
    ShowSelection();
}

void frmMain::vscY_Change(int value) {
    selection_.SetY(value);
    ShowSelection();
}

void frmMain::vscWidth_Change(int value) {
    selection_.SetWidth(value);
    ShowSelection();
}

void frmMain::vscHeight_Change(int value) {
    selection_.SetHeight(value);
    ShowSelection();
}

// Spinners, labels and marquee all show the stored selection. A spinner brought back to a
// clamped value raises no change of its own: the selection already holds that value.
void frmMain::ShowSelection() {
    const QSignalBlocker blockX(vscX);
    const QSignalBlocker blockY(vscY);
    const QSignalBlocker blockWidth(vscWidth);
    const QSignalBlocker blockHeight(vscHeight);
    vscX->setValue(selection_.SelX);
    vscY->setValue(selection_.SelY);
    vscWidth->setValue(selection_.SelWidth);
    vscHeight->setValue(selection_.SelHeight);
    lblX->setText(QString::number(selection_.SelX));
    lblY->setText(QString::number(selection_.SelY));
    lblWidth->setText(QString::number(selection_.SelWidth));
    lblHeight->setText(QString::number(selection_.SelHeight));
    UpdateSelectionBox();
}

// Moves the marquee without touching its visibility: hidden after a conversion, it moves unseen.
void frmMain::UpdateSelectionBox() {
    const MarqueeRect marquee = selection_.Marquee();
    shaBox->SetRect(marquee.left, marquee.top, marquee.width, marquee.height);
}

// Reads the clipboard once: the picture it checks is the picture it shows, even if another
// program changes the clipboard in between. The new picture replaces the old one whole.
void frmMain::cmdPaste_Click() {
    const QImage picture = services_.clipboard.Picture();
    if (picture.isNull()) {
        // Another program may have kept the clipboard waiting for seconds; a close asked for
        // meanwhile is honoured rather than lost behind the message.
        services_.events.ProcessCloseRequests();
        if (isVisible()) {
            services_.messageBox.Inform(QString(), kPasteFailedPrompt);
        }
        return;
    }
    shaBox->hide();
    picCharMap->SetPicture(picture);
    shaBox->show();
    cmdConvert->setEnabled(true);
}

void frmMain::cmdClear_Click() {
    picCharMap->ClearPicture();
    shaBox->show();
    txtCharMap->clear();
    cmdConvert->setEnabled(false);
    cmdCopy->setEnabled(false);
}

void frmMain::cmdCopy_Click() {
    services_.clipboard.AddText(CharMapBoxText());
}

void frmMain::lblAbout_Click() {
    services_.messageBox.Inform(kAboutTitle, AboutPrompt());
}

// A spinner click still queued is handled while events are processed, before the selection is
// read.
void frmMain::cmdConvert_Click() {
    SetCommandsEnabled(false);
    cmdConvert->setText(kConvertingCaption);
    shaBox->hide();
    services_.events.ProcessPendingEvents();

    std::string text;
    {
        platform::PictureArea::Surface surface = picCharMap->RedrawnSurface();
        text = BuildCharMap(selection_, surface, chkComment->isChecked());
    }
    ReplaceText(txtCharMap, QString::fromLatin1(text));

    SetCommandsEnabled(true);
    cmdConvert->setText(kConvertCaption);
}

// Always in the same order: the four buttons, then the text box.
void frmMain::SetCommandsEnabled(bool enabled) {
    cmdPaste->setEnabled(enabled);
    cmdConvert->setEnabled(enabled);
    cmdCopy->setEnabled(enabled);
    cmdClear->setEnabled(enabled);
    txtCharMap->setEnabled(enabled);
}

// Exactly what the box holds, the user's edits and every no-break space included, with its
// lines joined by the char map's own line break.
QString frmMain::CharMapBoxText() const {
    QStringList lines;
    for (QTextBlock block = txtCharMap->document()->begin(); block.isValid();
         block = block.next()) {
        lines << block.text();
    }
    QString text = lines.join(QLatin1String(kLineBreak.data(), kLineBreak.size()));
    text.replace(QChar::LineSeparator, QLatin1String(kLineBreak.data(), kLineBreak.size()));
    return text;
}

std::int32_t frmMain::UnRGB(const std::int32_t& RGBCol, const QString& Colour) const {
    return ColourChannel(RGBCol, Colour.toStdString());
}

} // namespace tilvane
