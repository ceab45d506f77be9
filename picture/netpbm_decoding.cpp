#include "picture/netpbm_decoding.h"

#include <QRgba64>
#include <algorithm>
#include <cctype>
#include <climits>

namespace tilvane::picture {

namespace {

// Qt's reader takes no edge past this, and allocates no picture past 128 MiB at four bytes a
// pixel, whatever the kind.
constexpr int kLongestEdge = 32767;
constexpr qint64 kMostDecodedBytes = qint64{128} << 20;
constexpr int kLargestMaxValue = 0xFFFF;

// Reads the file as Qt's reader does, a byte at a time from the start.
class NetpbmCursor {
  public:
    explicit NetpbmCursor(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype At() const { return at_; }
    void MoveTo(qsizetype at) { at_ = at; }
    qsizetype Size() const { return bytes_.size(); }
    uchar ByteAt(qsizetype at) const { return static_cast<uchar>(bytes_[at]); }

    bool Next(uchar* c) {
        if (at_ >= bytes_.size()) {
            return false;
        }
        *c = ByteAt(at_++);
        return true;
    }

    // The next number in the text, past white space and comments; `ok` turns false when the
    // text has none. A number too large for an int reads as -1 and leaves `ok` alone, as in
    // Qt's reader. The byte that ends a number is used up, and a comment it starts with it.
    int Number(bool* ok) {
        int value = -1;
        bool overflow = false;
        uchar c = 0;
        while (Next(&c)) {
            const bool digit = std::isdigit(c) != 0;
            if (value != -1) {
                if (digit) {
                    const int added = c - '0';
                    if (value <= (INT_MAX - added) / 10) {
                        value = 10 * value + added;
                    } else {
                        overflow = true;
                    }
                    continue;
                }
                if (c == '#') {
                    SkipLine();
                }
                break;
            }
            if (digit) {
                value = c - '0';
            } else if (std::isspace(c) != 0) {
                continue;
            } else if (c == '#') {
                SkipLine();
            } else {
                break;
            }
        }
        if (value < 0) {
            *ok = false;
        }
        return overflow ? -1 : value;
    }

  private:
    void SkipLine() {
        uchar c = 0;
        while (Next(&c) && c != '\n') {
        }
    }

    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

struct NetpbmHeader {
    char kind = 0; // '1' to '6'
    int width = 0;
    int height = 0;
    int maxValue = 1;
};

bool ReadHeader(NetpbmCursor& cursor, NetpbmHeader* header) {
    if (cursor.Size() < 3 || cursor.ByteAt(0) != 'P' || cursor.ByteAt(1) < '1' ||
        cursor.ByteAt(1) > '6' || std::isspace(cursor.ByteAt(2)) == 0) {
        return false;
    }
    header->kind = static_cast<char>(cursor.ByteAt(1));
    cursor.MoveTo(3);
    bool ok = true;
    header->width = cursor.Number(&ok);
    header->height = cursor.Number(&ok);
    const bool bitmap = header->kind == '1' || header->kind == '4';
    header->maxValue = bitmap ? 1 : cursor.Number(&ok);
    return ok && header->width > 0 && header->width <= kLongestEdge && header->height > 0 &&
           header->height <= kLongestEdge && header->maxValue > 0 &&
           header->maxValue <= kLargestMaxValue;
}

// A sample past 255 brought to 8 bits as Qt's reader does: through 16 bits, rounded.
QRgb Scaled(int maxValue, quint16 red, quint16 green, quint16 blue) {
    const auto scale = [maxValue](quint16 value) {
        return static_cast<quint16>((value * 0xFFFFu) / static_cast<unsigned>(maxValue));
    };
    return QRgba64::fromRgba64(scale(red), scale(green), scale(blue), 0xFFFF).toArgb32();
}

QRgb Grey(uchar level) {
    return qRgb(level, level, level);
}

QRgb BitmapPixel(int bit) {
    return bit != 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

// A plain pixel as Qt stores it: the numbers cut to the bits its picture holds.
QRgb PlainPixel(NetpbmCursor& cursor, const NetpbmHeader& header, bool* ok) {
    switch (header.kind) {
    case '1':
        return BitmapPixel(cursor.Number(ok) & 1);
    case '2': {
        const int value = cursor.Number(ok);
        return Grey(static_cast<uchar>(
            header.maxValue == 255 ? value : (value & 0xFFFF) * 255 / header.maxValue));
    }
    default: {
        const int red = cursor.Number(ok);
        const int green = cursor.Number(ok);
        const int blue = cursor.Number(ok);
        return header.maxValue == 255
                   ? qRgb(red, green, blue)
                   : Scaled(header.maxValue, static_cast<quint16>(red), static_cast<quint16>(green),
                            static_cast<quint16>(blue));
    }
    }
}

bool ReadPlainRows(NetpbmCursor& cursor, const NetpbmHeader& header, QImage& area) {
    bool ok = true;
    for (int y = 0; y < area.height() && ok; ++y) {
        auto* row = reinterpret_cast<QRgb*>(area.scanLine(y));
        for (int x = 0; x < header.width && ok; ++x) {
            const QRgb pixel = PlainPixel(cursor, header, &ok);
            if (x < area.width()) {
                row[x] = pixel;
            }
        }
    }
    return ok;
}

qint64 RawRowBytes(const NetpbmHeader& header) {
    const qint64 sampleBytes = header.maxValue > 255 ? 2 : 1;
    switch (header.kind) {
    case '4':
        return (qint64{header.width} + 7) / 8;
    case '5':
        return qint64{header.width} * sampleBytes;
    default:
        return qint64{header.width} * 3 * sampleBytes;
    }
}

QRgb RawPixel(NetpbmCursor& cursor, qsizetype at, const NetpbmHeader& header, int x) {
    const int maxValue = header.maxValue;
    const auto sample = [&](qsizetype i) -> quint16 {
        return maxValue > 255 ? static_cast<quint16>(cursor.ByteAt(at + 2 * i) << 8 |
                                                     cursor.ByteAt(at + 2 * i + 1))
                              : cursor.ByteAt(at + i);
    };
    switch (header.kind) {
    case '4':
        return BitmapPixel((cursor.ByteAt(at + x / 8) >> (7 - x % 8)) & 1);
    case '5': {
        const quint16 value = sample(x);
        return Grey(maxValue == 255 ? static_cast<uchar>(value)
                                    : static_cast<uchar>(value * 255 / maxValue));
    }
    default: {
        const quint16 red = sample(3 * qsizetype{x});
        const quint16 green = sample(3 * qsizetype{x} + 1);
        const quint16 blue = sample(3 * qsizetype{x} + 2);
        if (maxValue == 255) {
            return qRgb(red, green, blue);
        }
        if (maxValue == 0xFFFF) {
            return QRgba64::fromRgba64(red, green, blue, 0xFFFF).toArgb32();
        }
        return Scaled(maxValue, red, green, blue);
    }
    }
}

bool ReadRawRows(NetpbmCursor& cursor, const NetpbmHeader& header, QImage& area) {
    const qint64 rowBytes = RawRowBytes(header);
    const qsizetype start = cursor.At();
    if ((cursor.Size() - start) / rowBytes < header.height) {
        return false;
    }
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(area.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            row[x] = RawPixel(cursor, start + y * rowBytes, header, x);
        }
    }
    return true;
}

} // namespace

bool IsNetpbm(QByteArrayView bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
}

QImage ReadNetpbmTopLeft(const QByteArray& bytes, int width, int height, QString* error) {
    NetpbmCursor cursor(bytes);
    NetpbmHeader header;
    if (!ReadHeader(cursor, &header)) {
        *error = QStringLiteral("the PBM, PGM or PPM header is damaged");
        return {};
    }
    if (qint64{header.width} * 4 * header.height > kMostDecodedBytes) {
        *error = QStringLiteral("a PBM, PGM or PPM picture of %1 x %2 pixels is larger than "
                                "Tilvane decodes")
                     .arg(header.width)
                     .arg(header.height);
        return {};
    }
    QImage area(std::min(header.width, width), std::min(header.height, height),
                QImage::Format_RGB32);
    const bool plain = header.kind <= '3';
    if (!(plain ? ReadPlainRows(cursor, header, area) : ReadRawRows(cursor, header, area))) {
        *error = QStringLiteral("the PBM, PGM or PPM picture ends before its last row");
        return {};
    }
    return area;
}

} // namespace tilvane::picture
