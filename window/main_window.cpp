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

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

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
const QStringList kAboutLines = {
    QStringLiteral("Tilvane 1.01"),
    QStringLiteral("Copyright \u00A9 2002 the Tilvane project"),
    QStringLiteral("Written by the Tilvane developers"),
    QStringLiteral("    Contact: the Tilvane issue tracker"),
    QString(),
    QStringLiteral("Converts an image into a DWORD array."),
    QStringLiteral("Best used with 4 colour greyscale images."),
};
// Message boxes separate their lines with a carriage return alone.
const QString kAboutPrompt = kAboutLines.join(QLatin1Char('\r'));

// The spinners start here; loading the window moves them to the whole grid at once.
constexpr int kSpinnerStartValue = 10;
constexpr double kCharMapPointSize = 9.75;
constexpr double kWindowPointSize = 7.5;

template <typename Control, typename... Args>
Control* Place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

QLabel* PlaceValueLabel(QWidget* parent, const char* name, QRect geometry) {
    auto* label = Place<QLabel>(parent, name, geometry, QStringLiteral("0"));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Courier where it exists, else the system's fixed-pitch font, so the columns of values line up.
QFont CharMapFont() {
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPointSizeF(kCharMapPointSize);
    if (QFontInfo(courier).fixedPitch()) {
        return courier;
    }
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(kCharMapPointSize);
    return fixed;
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
    CreateControls();
    SetFocusOrder();
    ConnectHandlers();
    CentreOnScreen();
    Form_Load();
}

void frmMain::CreateControls() {
    picCharMap = Place<platform::PictureArea>(this, "picCharMap", {8, 8, 260, 132});
    shaBox = new platform::Marquee(*picCharMap);
    shaBox->setObjectName(QStringLiteral("shaBox"));
    shaBox->SetWidth(257);
    shaBox->SetHeight(129);

    cmdPaste = Place<QPushButton>(this, "cmdPaste", {280, 32, 113, 25}, kPasteCaption);
    cmdConvert = Place<QPushButton>(this, "cmdConvert", {400, 32, 113, 25}, kConvertCaption);
    cmdConvert->setEnabled(false);
    cmdCopy = Place<QPushButton>(this, "cmdCopy", {280, 72, 113, 25}, kCopyCaption);
    cmdCopy->setEnabled(false);
    cmdClear = Place<QPushButton>(this, "cmdClear", {400, 72, 113, 25}, kClearCaption);

    lblX1 = Place<QLabel>(this, "lblX1", {288, 114, 41, 17}, QStringLiteral("X Pos:"));
    lblX = PlaceValueLabel(this, "lblX", {336, 112, 33, 17});
    vscX = Place<platform::Spinner>(this, "vscX", {368, 112, 17, 17}, 0, kGridColumns - 1,
                                    kSpinnerStartValue);
    lblY1 = Place<QLabel>(this, "lblY1", {408, 114, 41, 17}, QStringLiteral("Y Pos:"));
    lblY = PlaceValueLabel(this, "lblY", {456, 112, 33, 17});
    vscY = Place<platform::Spinner>(this, "vscY", {488, 112, 17, 17}, 0, kGridRows - 1,
                                    kSpinnerStartValue);
    lblWidth1 = Place<QLabel>(this, "lblWidth1", {288, 138, 41, 17}, QStringLiteral("Width:"));
    lblWidth = PlaceValueLabel(this, "lblWidth", {336, 136, 33, 17});
    vscWidth = Place<platform::Spinner>(this, "vscWidth", {368, 136, 17, 17}, 1, kGridColumns,
                                        kSpinnerStartValue);
    lblHeight1 = Place<QLabel>(this, "lblHeight1", {408, 138, 41, 17}, QStringLiteral("Height:"));
    lblHeight = PlaceValueLabel(this, "lblHeight", {456, 136, 33, 17});
    vscHeight = Place<platform::Spinner>(this, "vscHeight", {488, 136, 17, 17}, 1, kGridRows,
                                         kSpinnerStartValue);

    chkComment = Place<QCheckBox>(this, "chkComment", {32, 144, 209, 17}, kCommentCaption);
    chkComment->setChecked(true);

    txtCharMap = Place<QPlainTextEdit>(this, "txtCharMap", {8, 168, 505, 249});
    txtCharMap->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCharMap->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCharMap->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCharMap->setTabChangesFocus(true);
    txtCharMap->setFont(CharMapFont());

    lblAbout = Place<platform::ClickableLabel>(this, "lblAbout", {320, 8, 153, 17}, kCredit);
    lblAbout->setAlignment(Qt::AlignCenter);
    lblAbout->setCursor(Qt::WhatsThisCursor);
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

// Each change handler shows and stores its value first, then keeps the selection inside the
// grid by assigning the width or height spinner a smaller value; that assignment runs the width or
// height handler nested, which overwrites the label and marquee with the clamped value.
void frmMain::vscX_Change(int value) {
    ShowSelectionValue(lblX, &TileSelection::SelX, value);
    KeepWidthInsideGrid();
}

void frmMain::vscY_Change(int value) {
    ShowSelectionValue(lblY, &TileSelection::SelY, value);
    KeepHeightInsideGrid();
}

void frmMain::vscWidth_Change(int value) {
    ShowSelectionValue(lblWidth, &TileSelection::SelWidth, value);
    KeepWidthInsideGrid();
}

void frmMain::vscHeight_Change(int value) {
    ShowSelectionValue(lblHeight, &TileSelection::SelHeight, value);
    KeepHeightInsideGrid();
}

// The spinners' ranges keep every value within 16 bits.
void frmMain::ShowSelectionValue(QLabel* label, std::int16_t TileSelection::*field, int value) {
    label->setText(QString::number(value));
    selection_.*field = static_cast<std::int16_t>(value);
    UpdateSelectionBox();
}

void frmMain::KeepWidthInsideGrid() {
    if (selection_.PassesRightEdge()) {
        vscWidth->setValue(selection_.WidthToRightEdge());
    }
}

void frmMain::KeepHeightInsideGrid() {
    if (selection_.PassesBottomEdge()) {
        vscHeight->setValue(selection_.HeightToBottomEdge());
    }
}

// Moves the marquee without touching its visibility: hidden after a conversion, it moves unseen.
void frmMain::UpdateSelectionBox() {
    const MarqueeRect marquee = selection_.Marquee();
    shaBox->SetLeft(marquee.left);
    shaBox->SetTop(marquee.top);
    shaBox->SetWidth(marquee.width);
    shaBox->SetHeight(marquee.height);
}

// Reads the clipboard once: the picture it checks is the picture it shows, even if another
// program changes the clipboard in between. The new picture replaces the old one whole.
void frmMain::cmdPaste_Click() {
    const QImage picture = services_.clipboard.Picture();
    if (picture.isNull()) {
        services_.messageBox.Inform(QString(), kPasteFailedPrompt);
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

// The box keeps its lines apart with line feeds; the char map is copied with CR LF, as built.
void frmMain::cmdCopy_Click() {
    QString text = txtCharMap->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    services_.clipboard.SetText(text);
}

void frmMain::lblAbout_Click() {
    services_.messageBox.Inform(kAboutTitle, kAboutPrompt);
}

// The area shows its picture again before any pixel is read: the previews of an earlier
// conversion are all level-0 reds and would otherwise turn a second conversion into zeroes. A
// spinner click still queued is handled while events are processed, before the selection is read.
void frmMain::cmdConvert_Click() {
    SetCommandsEnabled(false);
    cmdConvert->setText(kConvertingCaption);
    shaBox->hide();
    picCharMap->ShowPicture();
    services_.events.ProcessPendingEvents();

    std::string text;
    {
        platform::PictureArea::Surface surface = picCharMap->PixelSurface();
        text = BuildCharMap(selection_, surface, chkComment->isChecked());
    }
    txtCharMap->setPlainText(QString::fromStdString(text));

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

std::int32_t frmMain::UnRGB(const std::int32_t& RGBCol, const QString& Colour) const {
    return ColourChannel(RGBCol, Colour.toStdString());
}

} // namespace tilvane
