#include "platform/event_pump.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Eats input events; everything else goes on to its receiver.
class InputDropper final : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

namespace tilvane::platform {

void SystemEventPump::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}

// Qt counts a close request among the user's input, so it cannot be let through alone.
void SystemEventPump::ProcessCloseRequests() {
    InputDropper dropper;
    QCoreApplication::instance()->installEventFilter(&dropper);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&dropper);
}

} // namespace tilvane::platform
