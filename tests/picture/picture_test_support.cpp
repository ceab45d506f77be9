#include "picture_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace tilvane::testing {

QByteArray Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format)) {
        qFatal("could not encode the test picture as %s", format);
    }
    return bytes;
}

QRgb GreyOfLevel(int level) {
    static constexpr QRgb kGreys[] = {qRgb(0, 0, 0), qRgb(100, 100, 100), qRgb(180, 180, 180),
                                      qRgb(255, 255, 255)};
    return kGreys[level];
}

QImage TwoTiles() {
    QImage picture(16, 8, QImage::Format_ARGB32);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            picture.setPixel(c, r, GreyOfLevel((c + r) % 4));
            picture.setPixel(8 + c, r, GreyOfLevel(r % 4));
        }
    }
    return picture;
}

QByteArray Dib(const DibHeader& header, const QByteArray& tables, const QByteArray& pixels) {
    QByteArray info(static_cast<qsizetype>(header.infoSize), '\0');
    qToLittleEndian<quint32>(header.infoSize, info.data());
    qToLittleEndian<qint32>(header.width, info.data() + 4);
    qToLittleEndian<qint32>(header.height, info.data() + 8);
    qToLittleEndian<quint16>(1, info.data() + 12);
    qToLittleEndian<quint16>(header.bitCount, info.data() + 14);
    qToLittleEndian<quint32>(header.compression, info.data() + 16);
    qToLittleEndian<quint32>(static_cast<quint32>(pixels.size()), info.data() + 20);
    qToLittleEndian<quint32>(header.coloursUsed, info.data() + 32);
    if (header.infoSize >= 56) {
        for (int i = 0; i < 4; ++i) {
            qToLittleEndian<quint32>(header.masks[i], info.data() + 40 + 4 * i);
        }
    }
    return info + tables + pixels;
}

QByteArray LittleEndianWords(std::initializer_list<quint32> words) {
    QByteArray bytes;
    for (const quint32 word : words) {
        bytes += QByteArray(4, '\0');
        qToLittleEndian<quint32>(word, bytes.data() + bytes.size() - 4);
    }
    return bytes;
}

namespace {

qint64 StatusFigure(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name)) {
            return line.mid(qstrlen(name)).trimmed().split(' ').front().toLongLong() * 1024;
        }
    }
    return 0;
}

} // namespace

qint64 PeakResidentBytes() {
    return StatusFigure("VmHWM:");
}

void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

} // namespace tilvane::testing
