#include "platform/command_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace tilvane::platform {

namespace {

// Turns Enter into a press of the button it watches; every other key goes on as it was.
class EnterPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!enter || key->modifiers() != Qt::NoModifier) {
            return false;
        }
        static_cast<QPushButton*>(watched)->animateClick();
        return true;
    }
};

} // namespace

void PressWithEnter(QPushButton& button) {
    button.installEventFilter(new EnterPresses(&button));
}

} // namespace tilvane::platform
