/*
 * Holds the stored picture and a display image built from it over the background colour, and
 * paintEvent draws that display at the surface origin inside the frame. Surface hands out the
 * display for drawing previews and repaints the area when it is destroyed. ShowPicture rebuilds
 * the display from the stored picture, which discards any preview.
 */
#include "platform/picture_area.h"

#include "platform/argb_qimage.h"
#include "platform/marquee.h"

#include <QPainter>

namespace tilvane::platform {

PictureArea::PictureArea(QWidget* parent) : QFrame(parent), background_(picture::AreaBackground()) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderWidth);
    // Placed once the frame is set, since the outline is placed relative to the surface.
    outline_ = new Marquee(*this, QRect(SurfaceOrigin(), QSize(kSurfaceWidth, kSurfaceHeight)));
    setFocusPolicy(Qt::TabFocus);
    // Builds the first display from the empty picture over the background before the area is ever
    // painted.
    ShowPicture();
}

QImage PictureArea::Picture() const {
    return QImageFromArgb(picture_.Image());
}

void PictureArea::SetPicture(const picture::AreaPicture& picture) {
    picture_ = picture;
    ShowPicture();
}

void PictureArea::ClearPicture() {
    picture_ = picture::AreaPicture();
    ShowPicture();
}

void PictureArea::SetSelectionRect(const core::MarqueeRect& rect) {
    outline_->SetRect(rect.left, rect.top, rect.width, rect.height);
}

void PictureArea::SetSelectionShown(bool shown) {
    outline_->setVisible(shown);
}

void PictureArea::ShowPicture() {
    display_ = picture::AreaImage(picture_, background_);
    update();
}

PictureArea::Surface PictureArea::RedrawnSurface() {
    // Rebuilt before the surface is made, so the surface wraps the fresh display.
    ShowPicture();
    return Surface(*this);
}

void PictureArea::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // No smoothing: on a high-density screen each picture pixel stays a solid square.
    QPainter painter(this);
    painter.drawImage(SurfaceOrigin(), OpaqueQImageOver(display_));
}

PictureArea::Surface::Surface(PictureArea& area) : AreaImageSurface(area.display_), area_(area) {}

PictureArea::Surface::~Surface() {
    area_.update();
}

} // namespace tilvane::platform
