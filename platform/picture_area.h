#pragma once

#include "core/tile_selection.h"
#include "picture/area_image.h"
#include "picture/area_picture.h"

#include <QColor>
#include <QFrame>
#include <QImage>

namespace tilvane::platform {

class Marquee;

// The picture area: a sunken frame around a 256 x 128 drawing surface that shows its picture
// unscaled from the top-left pixel over a background colour (see AreaImage), with the selection
// outlined over it. What it displays is kept as an image of its own, so previews drawn through
// the pixel surface change the display but never the stored picture; showing the picture again
// removes them.
class PictureArea : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kBorderWidth = 2;
    static constexpr int kSurfaceWidth = core::kGridPixelWidth;
    static constexpr int kSurfaceHeight = core::kGridPixelHeight;

    explicit PictureArea(QWidget* parent = nullptr);

    // The stored picture, as QImage::Format_ARGB32, no larger than the surface; null for none.
    [[nodiscard]] QImage Picture() const;
    void SetPicture(const picture::AreaPicture& picture);
    void ClearPicture();

    // The outline of the selection, over the surface: where it stands, and whether it shows. It
    // starts shown; moving it leaves it shown or hidden as it was.
    [[nodiscard]] Marquee& SelectionOutline() { return *outline_; }
    void SetSelectionRect(const core::MarqueeRect& rect);
    void SetSelectionShown(bool shown);

    [[nodiscard]] QColor Background() const { return QColor::fromRgb(background_); }
    // Where the drawing surface's (0, 0) lies in the widget.
    [[nodiscard]] QPoint SurfaceOrigin() const { return contentsRect().topLeft(); }

    // Reads and draws the displayed pixels, in drawing-surface pixels whatever the screen's
    // density. The area repaints what was drawn when the surface goes away; a conversion draws
    // without yielding, so nothing could be painted before that anyway.
    class Surface : public picture::AreaImageSurface {
      public:
        explicit Surface(PictureArea& area);
        ~Surface();
        Surface(const Surface&) = delete;
        Surface& operator=(const Surface&) = delete;

      private:
        PictureArea& area_;
    };

    // The display redrawn from the stored picture, dropping every preview drawn since, then the
    // surface over it: a conversion always reads the picture itself, never the reds of the one
    // before, which are all level 0.
    [[nodiscard]] Surface RedrawnSurface();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowPicture();

    picture::AreaPicture picture_;
    picture::ArgbImage display_;
    core::Argb background_;
    Marquee* outline_ = nullptr;
};

} // namespace tilvane::platform
