// Writes an end-to-end test picture to the path given, 256 x 128 pixels:
//  - "opaque" (the default): the four greys, where pixel (x, y) has level (x + y) mod 4, except
//    the first tile column, which is white. Every tile past the first column converts to the
//    same eight values.
//  - "translucent": colours and alpha values that change from pixel to pixel, so compositing
//    over the background decides every level.
//  - "colours": the colours of "translucent", opaque.
// A path ending in .bmp gets a BMP with a version 5 header and an alpha mask, as Windows
// programs copy translucent pictures; any other path a PNG.
#include <QFile>
#include <QImage>
#include <QtEndian>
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

template <typename T> void Append(QByteArray& bytes, T value) {
    bytes += QByteArray(sizeof(T), '\0');
    qToLittleEndian<T>(value, bytes.data() + bytes.size() - sizeof(T));
}

// 32 bits a pixel, straight alpha, the bottom row first.
QByteArray VersionFiveBmp(const QImage& picture) {
    constexpr quint32 kHeaders = 14 + 124;
    const auto pixelBytes = static_cast<quint32>(4 * picture.width() * picture.height());
    QByteArray bmp("BM");
    Append<quint32>(bmp, kHeaders + pixelBytes);
    Append<quint32>(bmp, 0);
    Append<quint32>(bmp, kHeaders);
    Append<quint32>(bmp, 124);
    Append<qint32>(bmp, picture.width());
    Append<qint32>(bmp, picture.height());
    Append<quint16>(bmp, 1);
    Append<quint16>(bmp, 32);
    Append<quint32>(bmp, 3); // colours by the masks below
    Append<quint32>(bmp, pixelBytes);
    for (const quint32 field : {2835u, 2835u, 0u, 0u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu,
                                0xFF000000u, 0x73524742u /* sRGB */}) {
        Append<quint32>(bmp, field);
    }
    bmp += QByteArray(kHeaders - bmp.size(), '\0');
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            Append<quint32>(bmp, picture.pixel(x, y));
        }
    }
    return bmp;
}

bool Save(const QImage& picture, const QString& path) {
    if (!path.endsWith(QLatin1String(".bmp"))) {
        return picture.save(path, "PNG");
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(VersionFiveBmp(picture)) > 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        return 2;
    }
    const char* kind = argc == 3 ? argv[2] : "opaque";
    const bool translucent = std::strcmp(kind, "translucent") == 0;
    const bool colours = std::strcmp(kind, "colours") == 0;
    QImage picture(256, 128, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = translucent || colours ? Translucent(x, y) : Opaque(x, y);
            picture.setPixel(x, y,
                             colours ? qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) : pixel);
        }
    }
    return Save(picture, QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
