#include "window_test_support.h"

#include "style.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QStyleOptionSlider>
#include <QTimer>

namespace tilvane::testing {

Window::Window() : Window(events) {}

Window::Window(platform::EventPump& pump) {
    platform::UseTilvaneStyle();
    window = std::make_unique<frmMain>(WindowServices{clipboard, messageBox, pump});
    window->show();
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

QRect ArrowRect(const QScrollBar* spinner, QStyle::SubControl arrow) {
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
    if (probe) {
        probe();
    }
}

void PutOnClipboard(QMimeData* mime) {
    QGuiApplication::clipboard()->setMimeData(mime);
}

void PutPictureOnClipboard(const QImage& picture) {
    QGuiApplication::clipboard()->setImage(picture);
}

QRgb GreyOfLevel(int level) {
    static constexpr QRgb kGreys[] = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(180, 180, 180),
                                      qRgb(255, 255, 255)};
    return kGreys[level];
}

} // namespace tilvane::testing
