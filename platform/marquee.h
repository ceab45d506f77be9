#pragma once

#include <QRect>
#include <QWidget>

namespace tilvane::platform {

// The selection outline over a drawing surface: two pixels wide, drawn by inverting the pixels
// beneath it so it shows on any picture, transparent inside. Its position and size are in pixels
// of the surface, which lies at `surface` in the parent; what lies past the surface is not
// drawn.
class Marquee : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kOutlineWidth = 2;

    Marquee(QWidget& parent, const QRect& surface);

    [[nodiscard]] int Left() const { return left_; }
    [[nodiscard]] int Top() const { return top_; }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    void SetRect(int left, int top, int width, int height);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect surface_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace tilvane::platform
