#include "style.h"

#include <QApplication>
#include <QStyleFactory>

namespace tilvane::platform {

void UseTilvaneStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace tilvane::platform
