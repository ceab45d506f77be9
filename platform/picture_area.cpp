#include "picture_area.h"

#include "area_image.h"
#include "picture_decoding.h"

#include <QPainter>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tilvane::platform {

namespace {

// Shown where the picture does not reach, and converted like any other colour there. Windows
// has a desktop colour for it; elsewhere the classic teal of the Windows desktop stands in.
constexpr QRgb kFallbackBackground = qRgb(0, 128, 128);

QColor DesktopColour() {
#ifdef Q_OS_WIN
    const COLORREF colour = GetSysColor(COLOR_DESKTOP);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    return QColor::fromRgb(kFallbackBackground);
#endif
}

} // namespace

PictureArea::PictureArea(QWidget* parent) : QFrame(parent), background_(DesktopColour()) {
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

PictureArea::Surface::Surface(PictureArea& area)
    : area_(area), bits_(area.display_.bits()), bytesPerLine_(area.display_.bytesPerLine()) {}

PictureArea::Surface::~Surface() {
    area_.update();
}

} // namespace tilvane::platform
