/*
 * Checks PictureArea: its 256 x 128 drawing surface inside a two-pixel sunken frame, the picture
 * drawn unscaled and cut to that surface over the background colour, a RedrawnSurface that reads
 * and draws packed colours without changing the stored picture, and a marquee that inverts only
 * its outline. Each test builds its own area; on-screen checks grab the widget and map a surface
 * pixel to its block of device pixels through SurfaceOrigin and the device pixel ratio.
 */
#include "platform/argb_qimage.h"
#include "platform/marquee.h"
#include "platform/picture_area.h"

#include <QPixmap>
#include <QTest>

using tilvane::core::PackColour;
using tilvane::picture::AreaPicture;
using tilvane::platform::PictureArea;

namespace {

// A picture of distinct colours whose pixels are easy to tell apart.
QImage Checkerboard(int width, int height) {
    // Cells with even x + y take colours from their coordinates and the others a fixed yellow;
    // green values of 40 and 250 keep any two neighbours different.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y,
                             (x + y) % 2 == 0 ? qRgb(x % 256, 40, y % 256) : qRgb(250, 250, 0));
        }
    }
    return picture;
}

// The area as it appears on screen, one entry a device pixel.
QImage OnScreen(PictureArea& area) {
    return area.grab().toImage();
}

// The colour a drawing-surface pixel shows, after checking that every device pixel of it shows
// the same colour: on a high-density screen a picture pixel is a solid square.
QRgb ShownPixel(const QImage& screen, const PictureArea& area, int x, int y) {
    // The ratio is truncated to a whole number; at ratio 2 with a surface origin of (2, 2),
    // surface pixel (5, 7) is the 2 x 2 block starting at device pixel (14, 18).
    const auto scale = static_cast<int>(screen.devicePixelRatio());
    const QPoint origin = (area.SurfaceOrigin() + QPoint(x, y)) * scale;
    const QRgb colour = screen.pixel(origin);
    for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
            if (screen.pixel(origin + QPoint(dx, dy)) != colour) {
                // A block of mixed colours returns transparent black, which none of the opaque
                // colours these tests expect equals, so the comparison fails.
                return qRgba(0, 0, 0, 0);
            }
        }
    }
    return colour;
}

} // namespace

class PictureAreaTest : public QObject {
    Q_OBJECT

  private slots:
    void surfaceIs256By128InsideATwoPixelBorder();
    void showsThePictureUnscaledOverTheBackground();
    void drawShowsInAReadAndLeavesThePictureAlone();
    void readsOutsideTheSurfaceAreUnreadable();
    void transparentPixelsShowTheBackground();
    void marqueeInvertsItsOutlineOnly();
};

void PictureAreaTest::surfaceIs256By128InsideATwoPixelBorder() {
    PictureArea area;
    area.setGeometry(8, 8, 260, 132);
    // 260 x 132 less two pixels of frame on each side leaves 256 x 128.
    QCOMPARE(area.contentsRect(), QRect(2, 2, 256, 128));
    QCOMPARE(area.frameShadow(), QFrame::Sunken);
}

void PictureAreaTest::showsThePictureUnscaledOverTheBackground() {
    PictureArea area;
    area.setGeometry(0, 0, 260, 132);
    // Wider than the surface, so only the first 256 columns are kept; surface rows from 40 down
    // show the background.
    const QImage picture = Checkerboard(300, 40);
    area.SetPicture(AreaPicture(tilvane::platform::ArgbFromQImage(picture)));
    const QImage screen = OnScreen(area);
    auto surface = area.RedrawnSurface();
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(255, 39), QPoint(17, 23)}) {
        QCOMPARE(ShownPixel(screen, area, p.x(), p.y()), picture.pixel(p));
        const QRgb rgb = picture.pixel(p);
        QCOMPARE(surface.Read(p.x(), p.y()), PackColour(qRed(rgb), qGreen(rgb), qBlue(rgb)));
    }
    const QRgb background = area.Background().rgb();
    QCOMPARE(ShownPixel(screen, area, 10, 40), background);
    QCOMPARE(ShownPixel(screen, area, 255, 127), background);
    QCOMPARE(area.Picture().size(), QSize(256, 40));
}

void PictureAreaTest::drawShowsInAReadAndLeavesThePictureAlone() {
    PictureArea area;
    area.setGeometry(0, 0, 260, 132);
    area.SetPicture(AreaPicture(tilvane::platform::ArgbFromQImage(Checkerboard(256, 128))));
    const QImage stored = area.Picture();
    {
        auto surface = area.RedrawnSurface();
        surface.Draw(5, 7, PackColour(128, 0, 0));
        QCOMPARE(surface.Read(5, 7), PackColour(128, 0, 0));
    }
    QCOMPARE(ShownPixel(OnScreen(area), area, 5, 7), qRgb(128, 0, 0));
    // Draw changed only what is shown: the stored picture is untouched.
    QCOMPARE(area.Picture(), stored);

    { const auto redrawn = area.RedrawnSurface(); }
    QCOMPARE(ShownPixel(OnScreen(area), area, 5, 7), stored.pixel(5, 7));
}

void PictureAreaTest::readsOutsideTheSurfaceAreUnreadable() {
    PictureArea area;
    auto surface = area.RedrawnSurface();
    // With no geometry set, one step past each edge of 256 x 128 is still outside; Draw there is
    // only expected to return.
    for (const QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(256, 0), QPoint(0, 128)}) {
        QCOMPARE(surface.Read(p.x(), p.y()), tilvane::core::kUnreadablePixel);
        surface.Draw(p.x(), p.y(), 0);
    }
}

void PictureAreaTest::transparentPixelsShowTheBackground() {
    PictureArea area;
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 255, 255, 0));
    picture.setPixel(1, 0, qRgba(255, 255, 255, 255));
    area.SetPicture(AreaPicture(tilvane::platform::ArgbFromQImage(picture)));
    auto surface = area.RedrawnSurface();
    const QColor background = area.Background();
    // A pixel of alpha zero reads as the background colour, not as its own white.
    QCOMPARE(surface.Read(0, 0),
             PackColour(background.red(), background.green(), background.blue()));
    QCOMPARE(surface.Read(1, 0), PackColour(255, 255, 255));
}

void PictureAreaTest::marqueeInvertsItsOutlineOnly() {
    PictureArea area;
    area.setGeometry(0, 0, 260, 132);
    area.SetPicture(AreaPicture(tilvane::platform::ArgbFromQImage(Checkerboard(256, 128))));
    // Taken as x 8, y 16, 17 wide and 9 high, it spans x 8 to 24 and y 16 to 24; the points
    // checked put an inverted band two pixels wide along that edge, with pixels inside the band
    // and outside the rectangle unchanged.
    area.SetSelectionRect({8, 16, 17, 9});
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    const QImage screen = OnScreen(area);
    const QImage& picture = area.Picture();
    const auto inverted = [](QRgb rgb) {
        return qRgb(255 - qRed(rgb), 255 - qGreen(rgb), 255 - qBlue(rgb));
    };
    for (const QPoint p : {QPoint(8, 16), QPoint(9, 17), QPoint(24, 24), QPoint(23, 23),
                           QPoint(15, 16), QPoint(8, 20)}) {
        QCOMPARE(ShownPixel(screen, area, p.x(), p.y()), inverted(picture.pixel(p)));
    }
    for (const QPoint p :
         {QPoint(10, 18), QPoint(22, 22), QPoint(7, 16), QPoint(25, 24), QPoint(15, 19)}) {
        QCOMPARE(ShownPixel(screen, area, p.x(), p.y()), picture.pixel(p));
    }

    // With the selection hidden the corner shows the picture's own colour again.
    area.SetSelectionShown(false);
    QCOMPARE(ShownPixel(OnScreen(area), area, 8, 16), picture.pixel(8, 16));
}

QTEST_MAIN(PictureAreaTest)
#include "picture_area_test.moc"
