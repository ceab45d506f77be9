/*
 * Sets the application's look: the Fusion style everywhere, a small classic dialog font, and
 * Windows-style flat scroll bars for a single scroll area.
 */
#include "platform/style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

namespace tilvane::platform {

void UseTilvaneStyle() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

namespace {

// At 8 points Liberation Sans clips "Include Char numbers as line comments" in its box.
constexpr double kWindowPointSize = 7.5;

} // namespace

QFont ClassicWindowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kWindowPointSize);
    return font;
}

void UseFlatScrollBars(QAbstractScrollArea& area) {
    QStyle* flat = QStyleFactory::create(QStringLiteral("Windows"));
    // With no Windows style available, the area keeps its Fusion bars.
    if (flat == nullptr) {
        return;
    }
    // setStyle takes no ownership, so the area as parent frees the style along with it.
    flat->setParent(&area);
    area.verticalScrollBar()->setStyle(flat);
    area.horizontalScrollBar()->setStyle(flat);
}

} // namespace tilvane::platform
