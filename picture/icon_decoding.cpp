#include "picture/icon_decoding.h"

#include <QtEndian>

namespace tilvane::picture {

namespace {

// The icon directory (6 bytes), its first entry (16 bytes) and a bitmap's information header
// (40 bytes), as they lie in the file.
constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr qsizetype kBitmapHeaderSize = 40;
constexpr int kLargestIconEdge = 256;

struct IconEntry {
    int width = 0;  // 0 stands for 256, or the bitmap's own width
    int height = 0; // 0 stands for 256, or half the bitmap's own height
    quint8 reserved = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 bytes = 0;
    quint32 offset = 0;
};

struct BitmapHeader {
    qint32 width = 0;
    qint32 height = 0;
    quint16 bitCount = 0;
    quint32 coloursUsed = 0;
};

template <typename T> T Field(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes.constData() + at);
}

std::optional<IconEntry> FirstEntry(const QByteArray& icon) {
    if (icon.size() < kDirectorySize + kEntrySize || Field<quint16>(icon, 4) == 0) {
        return std::nullopt;
    }
    const qsizetype at = kDirectorySize;
    IconEntry entry{static_cast<quint8>(icon[at]),     static_cast<quint8>(icon[at + 1]),
                    static_cast<quint8>(icon[at + 3]), Field<quint16>(icon, at + 4),
                    Field<quint16>(icon, at + 6),      Field<quint32>(icon, at + 8),
                    Field<quint32>(icon, at + 12)};
    // The file has no signature of its own; Qt's reader takes it for an icon by these values.
    const bool cursor = icon[2] == 2;
    if (entry.reserved != 0 || (entry.planes > 1 && !cursor) || (entry.bitCount > 32 && !cursor) ||
        entry.bytes < kBitmapHeaderSize) {
        return std::nullopt;
    }
    return entry;
}

// Reads the file from a position on, as a stream that fails when the file ends.
class IconCursor {
  public:
    IconCursor(const QByteArray& bytes, qint64 at) : bytes_(bytes), at_(at) {}

    bool Take(qint64 count, const char** data) {
        if (at_ < 0 || at_ > bytes_.size() || count > bytes_.size() - at_) {
            return false;
        }
        *data = bytes_.constData() + at_;
        at_ += count;
        return true;
    }

  private:
    const QByteArray& bytes_;
    qint64 at_;
};

// Rows stored bottom up, each `rowBytes` long, handed to `take` top down.
template <typename Take>
bool ReadRowsBottomUp(IconCursor& cursor, int height, qint64 rowBytes, Take take) {
    for (int y = height - 1; y >= 0; --y) {
        const char* row = nullptr;
        if (!cursor.Take(rowBytes, &row)) {
            return false;
        }
        take(y, reinterpret_cast<const uchar*>(row));
    }
    return true;
}

bool ReadColourTable(IconCursor& cursor, int colours, QImage& image) {
    image.setColorCount(colours);
    for (int i = 0; i < colours; ++i) {
        const char* entry = nullptr;
        if (!cursor.Take(4, &entry)) {
            return false;
        }
        const auto* bgr = reinterpret_cast<const uchar*>(entry);
        image.setColor(i, qRgb(bgr[2], bgr[1], bgr[0]));
    }
    return true;
}

bool ReadPixels(IconCursor& cursor, int bits, int width, QImage& image) {
    const int height = image.height();
    switch (bits) {
    case 1:
    case 8:
        // Rows as long as the picture's own, whatever its format: as Qt's reader reads them.
        return ReadRowsBottomUp(cursor, height, image.bytesPerLine(), [&](int y, const uchar* row) {
            std::copy_n(row, image.bytesPerLine(), image.scanLine(y));
        });
    case 4:
        return ReadRowsBottomUp(cursor, height, (qint64{width} + 7) / 8 * 4,
                                [&](int y, const uchar* row) {
                                    uchar* out = image.scanLine(y);
                                    for (int x = 0; x < width; ++x) {
                                        out[x] = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
                                    }
                                });
    default: {
        const int bytesPerPixel = bits / 8;
        return ReadRowsBottomUp(cursor, height, (qint64{width} * bits + 31) / 32 * 4,
                                [&](int y, const uchar* row) {
                                    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
                                    for (int x = 0; x < width; ++x) {
                                        const uchar* in = row + x * bytesPerPixel;
                                        out[x] = bits == 24 ? qRgb(in[2], in[1], in[0])
                                                            : qRgba(in[2], in[1], in[0], in[3]);
                                    }
                                });
    }
    }
}

QImage Refused(QString* error, const QString& reason) {
    *error = reason;
    return {};
}

} // namespace

bool IsIcon(const QByteArray& bytes) {
    return bytes.startsWith(QByteArrayView("\0\0\1\0", 4)) ||
           bytes.startsWith(QByteArrayView("\0\0\2\0", 4));
}

std::optional<QByteArray> IconPng(const QByteArray& icon) {
    const std::optional<IconEntry> entry = FirstEntry(icon);
    if (!entry || entry->offset > icon.size() ||
        !icon.sliced(entry->offset).startsWith("\x89PNG\r\n\x1a\n")) {
        return std::nullopt;
    }
    return icon.mid(entry->offset, entry->bytes);
}

QImage ReadIconBitmap(const QByteArray& icon, QString* error) {
    const std::optional<IconEntry> entry = FirstEntry(icon);
    if (!entry) {
        return Refused(error, QStringLiteral("the icon's directory is damaged"));
    }
    IconCursor cursor(icon, entry->offset);
    const char* headerBytes = nullptr;
    if (!cursor.Take(kBitmapHeaderSize, &headerBytes)) {
        return Refused(error, QStringLiteral("the icon's bitmap lies past its end"));
    }
    const QByteArray header = QByteArray::fromRawData(headerBytes, kBitmapHeaderSize);
    const BitmapHeader bitmap{Field<qint32>(header, 4), Field<qint32>(header, 8),
                              Field<quint16>(header, 14), Field<quint32>(header, 32)};
    const int bits = bitmap.bitCount != 0 ? bitmap.bitCount : entry->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return Refused(error, QStringLiteral("an icon of %1 bits a pixel").arg(bits));
    }
    const bool trueColour = bits >= 24;
    const qint64 colours = trueColour                ? 0
                           : bitmap.coloursUsed != 0 ? bitmap.coloursUsed
                                                     : 1 << bits;
    if (colours > 256) {
        return Refused(error,
                       QStringLiteral("the icon's bitmap says it uses more than 256 colours"));
    }
    const int width = entry->width != 0 ? entry->width : bitmap.width;
    const int height = entry->height != 0 ? entry->height : bitmap.height / 2;
    if (width <= 0 || height <= 0 || width > kLargestIconEdge || height > kLargestIconEdge) {
        return Refused(error, QStringLiteral("an icon of %1 x %2 pixels").arg(width).arg(height));
    }
    const QImage::Format format = bits == 24                  ? QImage::Format_RGB32
                                  : bits == 32                ? QImage::Format_ARGB32
                                  : colours == 2 && bits == 1 ? QImage::Format_Mono
                                                              : QImage::Format_Indexed8;
    QImage image(width, height, format);
    if (image.isNull() ||
        (!trueColour && !ReadColourTable(cursor, static_cast<int>(colours), image)) ||
        !ReadPixels(cursor, bits, width, image)) {
        return Refused(error, QStringLiteral("the icon's bitmap ends early"));
    }
    if (trueColour) {
        // Qt's reader hands a true-colour icon on premultiplied, its mask unread.
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .convertToFormat(QImage::Format_ARGB32);
    }
    // The AND mask, one bit a pixel, set where the icon is transparent.
    QImage mask(width, height, QImage::Format_Mono);
    mask.setColorCount(2);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    if (!ReadPixels(cursor, 1, width, mask)) {
        return Refused(error, QStringLiteral("the icon's mask ends early"));
    }
    image.setAlphaChannel(mask);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace tilvane::picture
