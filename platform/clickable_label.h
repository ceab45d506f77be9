#pragma once

#include <QLabel>

namespace tilvane::platform {

// A label that answers a left click like a button does: on release inside it.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tilvane::platform
