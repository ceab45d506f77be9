#pragma once

#include <QScrollBar>

namespace tilvane::platform {

// A vertical scroll bar one arrow-pair tall, used to step a number: the up arrow (and the Up key
// and the wheel turned up) raises the value by one, the down arrow lowers it. A plain vertical
// scroll bar does the opposite, since its value grows downwards. It takes the focus by Tab and by
// click, and outlines itself while it has it, since a scroll bar shows no focus of its own.
class Spinner : public QScrollBar {
    Q_OBJECT

  public:
    Spinner(int bottomValue, int topValue, int value, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void StepTheOtherWay(int action);
};

} // namespace tilvane::platform
