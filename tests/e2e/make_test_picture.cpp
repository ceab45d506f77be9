// Writes the end-to-end test's picture as PNG to the path given: 256 x 128 pixels in the four
// greys, where pixel (x, y) has level (x + y) mod 4, except the first tile column, which is
// white. Every tile past the first column converts to the same eight values.
#include <QGuiApplication>
#include <QImage>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        return 2;
    }
    const QRgb greys[] = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(180, 180, 180),
                          qRgb(255, 255, 255)};
    QImage picture(256, 128, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, x < 8 ? greys[3] : greys[(x + y) % 4]);
        }
    }
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
