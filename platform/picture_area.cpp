#include "picture_area.h"

#include "area_image.h"
#include "picture_decoding.h"

#include <QPainter>

namespace tilvane::platform {

PictureArea::PictureArea(QWidget* parent) : QFrame(parent), background_(AreaBackground()) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderWidth);
    setFocusPolicy(Qt::TabFocus);
    ShowPicture();
}

void PictureArea::SetPicture(const QImage& picture) {
    picture_ = AreaPart(picture);
    ShowPicture();
}

void PictureArea::ClearPicture() {
    picture_ = QImage();
    ShowPicture();
}

void PictureArea::ShowPicture() {
    display_ = AreaImage(picture_, background_);
    update();
}

PictureArea::Surface PictureArea::RedrawnSurface() {
    ShowPicture();
    return Surface(*this);
}

void PictureArea::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // No smoothing: on a high-density screen each picture pixel stays a solid square.
    QPainter painter(this);
    painter.drawImage(SurfaceOrigin(), display_);
}

PictureArea::Surface::Surface(PictureArea& area) : AreaImageSurface(area.display_), area_(area) {}

PictureArea::Surface::~Surface() {
    area_.update();
}

} // namespace tilvane::platform
