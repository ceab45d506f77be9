#include "style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

namespace tilvane::platform {

void UseTilvaneStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void UseFlatScrollBars(QAbstractScrollArea& area) {
    QStyle* flat = QStyleFactory::create(QStringLiteral("Windows"));
    if (flat == nullptr) {
        return;
    }
    flat->setParent(&area);
    area.verticalScrollBar()->setStyle(flat);
    area.horizontalScrollBar()->setStyle(flat);
}

} // namespace tilvane::platform
