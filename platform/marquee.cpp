#include "platform/marquee.h"

#include "platform/picture_area.h"

#include <QPainter>
#include <QRegion>

namespace tilvane::platform {

Marquee::Marquee(PictureArea& area) : QWidget(&area), area_(area) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    SetRect(0, 0, 0, 0);
}

void Marquee::SetRect(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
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
