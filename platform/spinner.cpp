#include "platform/spinner.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

namespace tilvane::platform {

Spinner::Spinner(int bottomValue, int topValue, int value, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent) {
    setRange(bottomValue, topValue);
    setSingleStep(1);
    setPageStep(1);
    setValue(value);
    // The highest value belongs at the top, where the up arrow is.
    setInvertedAppearance(true);
    // A scroll bar's own menu offers "Scroll here", "Top" and "Bottom", which mean nothing on a
    // spinner with no thumb.
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &Spinner::StepTheOtherWay);
}

// Called after the slider position moved for the action but before the value follows it, so the
// position can still be put where the step should have gone.
void Spinner::StepTheOtherWay(int action) {
    switch (action) {
    case SliderSingleStepAdd:
    case SliderPageStepAdd:
        setSliderPosition(value() - 1);
        break;
    case SliderSingleStepSub:
    case SliderPageStepSub:
        setSliderPosition(value() + 1);
        break;
    default:
        break;
    }
}

void Spinner::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(QPalette::Window);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void Spinner::wheelEvent(QWheelEvent* event) {
    const int turn = event->angleDelta().y();
    if (turn != 0) {
        setValue(value() + (turn > 0 ? 1 : -1));
    }
    event->accept();
}

} // namespace tilvane::platform
