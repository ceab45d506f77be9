#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tilvane::platform {

void SystemMessageBox::Inform(const QString& title, const QString& prompt) {
    QMessageBox box(QMessageBox::Information, title, prompt, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tilvane::platform
