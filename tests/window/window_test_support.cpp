/*
 * Supplies the test doubles and the window driver the window tests share. FakeClipboard owns one
 * QMimeData and answers picture requests through the platform's own conversions, recording each
 * dropped file list; FakeMessageBox only counts and records messages. Window builds frmMain on
 * these services, shows it and waits until it is exposed, after which its helpers click, select
 * and type through real widget events on children found by object name.
 */
#include "window_test_support.h"

#include "platform/clipboard_content.h"
#include "platform/picture_file.h"
#include "platform/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTimer>

namespace tilvane::testing {

// Starts with empty content, so Picture never receives a null pointer.
FakeClipboard::FakeClipboard() : content_(std::make_unique<QMimeData>()) {}

FakeClipboard::~FakeClipboard() = default;

void FakeClipboard::Hold(QMimeData* content) {
    // reset deletes what was held and takes ownership, so each call needs a new object owned by
    // nothing else.
    content_.reset(content);
}

void FakeClipboard::HoldPicture(const QImage& picture) {
    auto* content = new QMimeData;
    content->setImageData(picture);
    Hold(content);
}

void FakeClipboard::HoldText(const QString& text) {
    auto* content = new QMimeData;
    content->setText(text);
    Hold(content);
}

picture::AreaPicture FakeClipboard::Picture() {
    return platform::PictureFromMimeData(content_.get());
}

picture::AreaPicture FakeClipboard::DroppedPicture(const std::vector<std::string>& files) {
    // Records the list for tests to inspect, then decodes it with the platform's own function.
    drops.push_back(files);
    return platform::PictureFromFiles(files);
}

void FakeClipboard::AddText(const QString& text) {
    Hold(platform::TextBesideHeldFormats(text, content_.get()));
}

void FakeMessageBox::Inform(const QString& title_, const QString& prompt_) {
    // The counter grows on every call, while only the last title and prompt are kept.
    ++shown;
    title = title_;
    prompt = prompt_;
}

Window::Window() : Window(events) {}

Window::Window(platform::EventPump& pump) {
    platform::UseTilvaneStyle();
    window = std::make_unique<window::frmMain>(window::WindowServices{clipboard, messageBox, pump});
    window->show();
    // Clicks and key presses need an exposed window, so a window that never appears ends the test
    // program.
    if (!QTest::qWaitForWindowExposed(window.get())) {
        qFatal("the window was never shown");
    }
}

void Window::Click(const char* buttonName) const {
    QTest::mouseClick(Find<QPushButton>(buttonName), Qt::LeftButton);
}

void Window::ClickArrow(const char* spinnerName, QStyle::SubControl arrow) const {
    auto* spinner = Find<QScrollBar>(spinnerName);
    QTest::mouseClick(spinner, Qt::LeftButton, {}, ArrowRect(spinner, arrow).center());
}

void Window::Select(const core::TileSelection& selection) const {
    Find<QScrollBar>("vscX")->setValue(selection.SelX);
    Find<QScrollBar>("vscY")->setValue(selection.SelY);
    Find<QScrollBar>("vscWidth")->setValue(selection.SelWidth);
    Find<QScrollBar>("vscHeight")->setValue(selection.SelHeight);
}

void Window::PasteSelectConvert(const QImage& picture, const core::TileSelection& selection,
                                bool comments) {
    clipboard.HoldPicture(picture);
    Click("cmdPaste");
    Select(selection);
    Find<QCheckBox>("chkComment")->setChecked(comments);
    Click("cmdConvert");
}

QString Window::TypeIntoCharMap(const char* typed, QTextCursor::MoveOperation at) const {
    auto* text = Find<QPlainTextEdit>("txtCharMap");
    text->moveCursor(at);
    QTest::keyClicks(text, typed);
    return text->toPlainText();
}

QString Window::CharMapText() const {
    return Find<QPlainTextEdit>("txtCharMap")->toPlainText();
}

QRect ArrowRect(const QScrollBar* spinner, QStyle::SubControl arrow) {
    // The option mirrors the scroll bar's state so the style returns the same arrow rectangle it
    // paints.
    QStyleOptionSlider option;
    option.initFrom(spinner);
    option.subControls = QStyle::SC_All;
    option.orientation = spinner->orientation();
    option.minimum = spinner->minimum();
    option.maximum = spinner->maximum();
    option.sliderPosition = spinner->sliderPosition();
    option.sliderValue = spinner->value();
    option.singleStep = spinner->singleStep();
    option.pageStep = spinner->pageStep();
    option.upsideDown = spinner->invertedAppearance();
    return spinner->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, spinner);
}

// The timer fires only while an event loop runs, such as the nested loop of a modal box opened by
// action; the first box found is recorded and closed with OK, later ones are ignored, and if no
// box appears shown stays false.
ShownMessage AnswerMessageBox(const std::function<void()>& action) {
    ShownMessage message;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || message.shown) {
            return;
        }
        message = {true, box->windowTitle(), box->text(), box->icon()};
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    return message;
}

void ProbingEventPump::ProcessPendingEvents() {
    // probe is optional and runs each time the window asks for pending events.
    if (probe) {
        probe();
    }
}

} // namespace tilvane::testing
