// Writes an end-to-end test picture as PNG to the path given, 256 x 128 pixels:
//  - "opaque" (the default): the four greys, where pixel (x, y) has level (x + y) mod 4, except
//    the first tile column, which is white. Every tile past the first column converts to the
//    same eight values.
//  - "translucent": colours and alpha values that change from pixel to pixel, so compositing
//    over the background decides every level.
#include <QImage>
#include <cstring>

namespace {

QRgb Opaque(int x, int y) {
    const QRgb greys[] = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(180, 180, 180),
                          qRgb(255, 255, 255)};
    return x < 8 ? greys[3] : greys[(x + y) % 4];
}

QRgb Translucent(int x, int y) {
    return qRgba((x * 5) % 256, (y * 11) % 256, (x * y) % 256, (x * 7 + y * 3) % 256);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        return 2;
    }
    const bool translucent = argc == 3 && std::strcmp(argv[2], "translucent") == 0;
    QImage picture(256, 128, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, translucent ? Translucent(x, y) : Opaque(x, y));
        }
    }
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
