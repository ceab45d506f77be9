#include "window/main_window.h"

#include "core/char_map_writer.h"
#include "core/colour_channel.h"
#include "platform/char_map_box.h"
#include "platform/clickable_label.h"
#include "platform/clipboard.h"
#include "platform/command_button.h"
#include "platform/copied_files.h"
#include "platform/event_pump.h"
#include "platform/marquee.h"
#include "platform/message_box.h"
#include "platform/picture_area.h"
#include "platform/spinner.h"
#include "platform/style.h"
#include "tilvane_version.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

// The window's icons are compiled into this static library; nothing else refers to them, so
// they are registered by hand rather than left for the linker to drop.
static void RegisterWindowResources() {
    Q_INIT_RESOURCE(resources);
}

namespace tilvane::window {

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

// The version as the About box shows it: major, a dot, then minor and revision run together, so
// 1.0.0.1 reads "1.01".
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

template <typename Control, typename... Args>
Control* Place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// Captions and values stand at the top of their box, where Qt would centre them vertically.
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
    setFont(platform::ClassicWindowFont());
    setFixedSize(kClientSize);
    CreatePictureControls();
    CreateCommandButtons();
    CreateSelectionControls();
    CreateTextControls();
    NameControlsForScreenReaders();
    SetFocusOrder();
    ConnectHandlers();
    CentreOnScreen();
    Form_Load();
    // Space pastes at once when the window opens.
    cmdPaste->setFocus();
}

void frmMain::CreatePictureControls() {
    picCharMap = Place<platform::PictureArea>(this, "picCharMap", {8, 8, 260, 132});
    picCharMap->SelectionOutline().setObjectName(QStringLiteral("shaBox"));
}

void frmMain::CreateCommandButtons() {
    cmdPaste = Place<QPushButton>(this, "cmdPaste", {280, 32, 113, 25}, kPasteCaption);
    cmdConvert = Place<QPushButton>(this, "cmdConvert", {400, 32, 113, 25}, kConvertCaption);
    cmdConvert->setEnabled(false);
    cmdCopy = Place<QPushButton>(this, "cmdCopy", {280, 72, 113, 25}, kCopyCaption);
    cmdCopy->setEnabled(false);
    cmdClear = Place<QPushButton>(this, "cmdClear", {400, 72, 113, 25}, kClearCaption);
    for (QPushButton* button : {cmdPaste, cmdConvert, cmdCopy, cmdClear}) {
        platform::PressWithEnter(*button);
    }
    lblAbout = Place<platform::ClickableLabel>(this, "lblAbout", {320, 8, 153, 17}, kCredit);
    lblAbout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAbout->setCursor(Qt::WhatsThisCursor);
}

void frmMain::CreateSelectionControls() {
    lblX1 = PlaceCaptionLabel(this, "lblX1", {288, 114, 41, 17}, "X Pos:");
    lblX = PlaceValueLabel(this, "lblX", {336, 112, 33, 17});
    vscX = Place<platform::Spinner>(this, "vscX", {368, 112, 17, 17}, core::kXRange.lowest,
                                    core::kXRange.highest, kSpinnerStartValue);
    lblY1 = PlaceCaptionLabel(this, "lblY1", {408, 114, 41, 17}, "Y Pos:");
    lblY = PlaceValueLabel(this, "lblY", {456, 112, 33, 17});
    vscY = Place<platform::Spinner>(this, "vscY", {488, 112, 17, 17}, core::kYRange.lowest,
                                    core::kYRange.highest, kSpinnerStartValue);
    lblWidth1 = PlaceCaptionLabel(this, "lblWidth1", {288, 138, 41, 17}, "Width:");
    lblWidth = PlaceValueLabel(this, "lblWidth", {336, 136, 33, 17});
    vscWidth =
        Place<platform::Spinner>(this, "vscWidth", {368, 136, 17, 17}, core::kWidthRange.lowest,
                                 core::kWidthRange.highest, kSpinnerStartValue);
    lblHeight1 = PlaceCaptionLabel(this, "lblHeight1", {408, 138, 41, 17}, "Height:");
    lblHeight = PlaceValueLabel(this, "lblHeight", {456, 136, 33, 17});
    vscHeight =
        Place<platform::Spinner>(this, "vscHeight", {488, 136, 17, 17}, core::kHeightRange.lowest,
                                 core::kHeightRange.highest, kSpinnerStartValue);
}

// Names a screen reader says for the controls that show no caption of their own; the buttons
// and the check box are read by their captions.
void frmMain::NameControlsForScreenReaders() {
    picCharMap->setAccessibleName(QStringLiteral("Picture"));
    vscX->setAccessibleName(QStringLiteral("X Pos"));
    vscY->setAccessibleName(QStringLiteral("Y Pos"));
    vscWidth->setAccessibleName(QStringLiteral("Width"));
    vscHeight->setAccessibleName(QStringLiteral("Height"));
    txtCharMap->setAccessibleName(QStringLiteral("Char map"));
}

void frmMain::CreateTextControls() {
    chkComment = Place<QCheckBox>(this, "chkComment", {32, 144, 209, 17}, kCommentCaption);
    chkComment->setChecked(true);

    txtCharMap = Place<QPlainTextEdit>(this, "txtCharMap", {8, 168, 505, 249});
    platform::SetUpCharMapBox(*txtCharMap, kCharMapPointSize);
    // A picture file may be dropped anywhere in the window, the text box too.
    setAcceptDrops(true);
    txtCharMap->viewport()->installEventFilter(this);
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
    vscWidth->setValue(core::kGridColumns);
    vscHeight->setValue(core::kGridRows);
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
    const int values[] = {selection_.SelX, selection_.SelY, selection_.SelWidth,
                          selection_.SelHeight};
    platform::Spinner* const spinners[] = {vscX, vscY, vscWidth, vscHeight};
    QLabel* const labels[] = {lblX, lblY, lblWidth, lblHeight};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const QSignalBlocker quiet(spinners[i]);
        spinners[i]->setValue(values[i]);
        labels[i]->setText(QString::number(values[i]));
    }
    // Hidden after a conversion, the outline moves unseen.
    picCharMap->SetSelectionRect(selection_.Marquee());
}

// Reads the clipboard once: the picture it checks is the picture it shows, even if another
// program changes the clipboard in between. The new picture replaces the old one whole.
void frmMain::cmdPaste_Click() {
    ShowPasted(services_.clipboard.Picture());
}

// A pasted or dropped picture replaces the old one whole; no picture changes nothing but the
// message.
void frmMain::ShowPasted(const picture::AreaPicture& picture) {
    if (picture.IsNull()) {
        // Another program may have kept the clipboard waiting for seconds; a close asked for
        // meanwhile is honoured rather than lost behind the message.
        services_.events.ProcessCloseRequests();
        if (isVisible()) {
            services_.messageBox.Inform(QString(), kPasteFailedPrompt);
        }
        return;
    }
    picCharMap->SetPicture(picture);
    picCharMap->SetSelectionShown(true);
    cmdConvert->setEnabled(true);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!TakeFileDrag(event)) {
        event->ignore();
    }
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
    if (!TakeFileDrag(event)) {
        event->ignore();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    if (!TakeFileDrag(event)) {
        event->ignore();
    }
}

// Files of this machine dragged over the text box are the window's too; any other drag stays
// the box's, a web address dragged from a browser included, which the box takes as text. It is
// judged once, as the drag enters.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCharMap->viewport()) {
        if (event->type() == QEvent::DragEnter) {
            const QMimeData* dragged = static_cast<QDropEvent*>(event)->mimeData();
            boxDragNamesFiles_ = dragged != nullptr && !platform::CopiedFiles(*dragged).empty();
        }
        if (boxDragNamesFiles_ && TakeFileDrag(event)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes a drag that offers files, as a copy: Tilvane only reads them, and a drag taken as a
// move would have the file manager delete them. The files are listed at the drop, while the
// drag's data lasts; the picture is read once the drop is over, so the program the files came
// from is kept waiting neither for the reading nor for a message.
bool frmMain::TakeFileDrag(QEvent* event) {
    const bool dragged = event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove;
    if (!dragged && event->type() != QEvent::Drop) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (drop->mimeData() == nullptr || !platform::OffersFiles(*drop->mimeData()) ||
        !drop->possibleActions().testFlag(Qt::CopyAction)) {
        return false;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (!dragged) {
        QMetaObject::invokeMethod(
            this,
            [this, files = platform::CopiedFiles(*drop->mimeData())] {
                ShowPasted(services_.clipboard.DroppedPicture(files));
            },
            Qt::QueuedConnection);
    }
    return true;
}

void frmMain::cmdClear_Click() {
    picCharMap->ClearPicture();
    picCharMap->SetSelectionShown(true);
    txtCharMap->clear();
    cmdConvert->setEnabled(false);
    cmdCopy->setEnabled(false);
}

void frmMain::cmdCopy_Click() {
    services_.clipboard.AddText(platform::TextWithLineBreaks(
        *txtCharMap, QString::fromLatin1(core::kLineBreak.data(), core::kLineBreak.size())));
}

void frmMain::lblAbout_Click() {
    services_.messageBox.Inform(kAboutTitle, AboutPrompt());
}

// A spinner click still queued is handled while events are processed, before the selection is
// read.
void frmMain::cmdConvert_Click() {
    // Disabling the focused button moves the focus on; it comes back afterwards, so a keyboard
    // user goes on from where they were.
    QWidget* const focused = focusWidget();
    SetCommandsEnabled(false);
    cmdConvert->setText(kConvertingCaption);
    picCharMap->SetSelectionShown(false);
    services_.events.ProcessPendingEvents();

    std::string text;
    {
        platform::PictureArea::Surface surface = picCharMap->RedrawnSurface();
        text = core::BuildCharMap(selection_, surface, {.comments = chkComment->isChecked()});
    }
    platform::ReplaceText(*txtCharMap, QString::fromLatin1(text));

    SetCommandsEnabled(true);
    cmdConvert->setText(kConvertCaption);
    if (focused != nullptr) {
        focused->setFocus();
    }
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
    return core::ColourChannel(RGBCol, Colour.toStdString());
}

} // namespace tilvane::window
