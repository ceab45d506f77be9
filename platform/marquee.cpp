#include "marquee.h"

#include "picture_area.h"

#include <QPainter>
#include <QRegion>

namespace tilvane::platform {

Marquee::Marquee(PictureArea& area) : QWidget(&area), area_(area) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    Place();
}

void Marquee::SetLeft(int left) {
    left_ = left;
    Place();
}

void Marquee::SetTop(int top) {
    top_ = top;
    Place();
}

void Marquee::SetWidth(int width) {
    width_ = width;
    Place();
}

void Marquee::SetHeight(int height) {
    height_ = height;
    Place();
}

void Marquee::Place() {
    setGeometry(QRect(area_.SurfaceOrigin() + QPoint(left_, top_), QSize(width_, height_)));
}

void Marquee::paintEvent(QPaintEvent*) {
    const QRect outer = rect();
    const QRegion outline =
        QRegion(outer) -
        QRegion(outer.adjusted(kOutlineWidth, kOutlineWidth, -kOutlineWidth, -kOutlineWidth));
    const QRect surface(mapFromParent(area_.SurfaceOrigin()),
                        QSize(PictureArea::kSurfaceWidth, PictureArea::kSurfaceHeight));

    QPainter painter(this);
    painter.setClipRegion(outline & surface);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.fillRect(outer, Qt::black);
}

} // namespace tilvane::platform
