#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace tilvane::platform {

void SystemMessageBox::Inform(const QString& title, const QString& prompt) {
    QMessageBox box(QMessageBox::Information, title, prompt, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // The box takes the keyboard focus itself once shown, so Return answers it even where no
    // window manager hands the focus to new windows.
    QTimer::singleShot(0, &box, [&box] {
        box.activateWindow();
        box.raise();
    });
    box.exec();
}

} // namespace tilvane::platform
