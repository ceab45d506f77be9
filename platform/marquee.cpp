/*
 * Keeps the outline's rectangle in surface pixels and sets the widget's geometry to it, offset by
 * the surface's place in the parent. Painting then inverts only the outline band that falls inside
 * the surface.
 */
#include "platform/marquee.h"

#include <QPainter>
#include <QRegion>

namespace tilvane::platform {

Marquee::Marquee(QWidget& parent, const QRect& surface) : QWidget(&parent), surface_(surface) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    SetRect(0, 0, 0, 0);
}

void Marquee::SetRect(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    setGeometry(QRect(surface_.topLeft() + QPoint(left_, top_), QSize(width_, height_)));
}

void Marquee::paintEvent(QPaintEvent*) {
    const QRect outer = rect();
    const QRegion outline =
        QRegion(outer) -
        QRegion(outer.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth));
    const QRect surface(mapFromParent(surface_.topLeft()), surface_.size());

    QPainter painter(this);
    // Only the two-pixel band, cut to the surface, is touched.
    painter.setClipRegion(outline & surface);
    // Inverts what lies beneath, so the black of the fill never shows.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(outer, Qt::black);
}

} // namespace tilvane::platform
