#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace tilvane::platform {

void SystemMessageBox::Inform(const QString& title, const QString& prompt) {
    // Qt breaks lines at line feeds, not at carriage returns.
    QString shown = prompt;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::Information, title, shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tilvane::platform
