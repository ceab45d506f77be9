#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <initializer_list>
#include <optional>

namespace tilvane::testing {

// The picture road's calls in the Qt types the tests make and check pictures with: bytes as
// QByteArray, pictures as QImage::Format_ARGB32 (null for none), reasons as QString.
class QtAreaPicture {
  public:
    explicit QtAreaPicture(QImage image) : image_(std::move(image)) {}
    [[nodiscard]] const QImage& Image() const { return image_; }
    [[nodiscard]] bool IsNull() const { return image_.isNull(); }

  private:
    QImage image_;
};
struct QtDecoded {
    QtAreaPicture picture;
    QString error;
};
QtDecoded DecodePicture(const QByteArray& bytes);
bool PngChunksFit(const QByteArray& bytes);
QString HeaderRefusal(const QByteArray& bytes);
std::optional<QByteArray> BmpFromDib(const QByteArray& dib);

// The part of a picture the area shows: its top-left 256 x 128 pixels, as Format_ARGB32.
QImage AreaPart(const QImage& picture);

// What Qt's own reader makes of the bytes, cut to the area's corner: the reference the picture
// road's readers are held to.
QImage DecodedByQt(const QByteArray& bytes);

// Pixels of every colour and alpha from a fixed generator, in the format given.
QImage Noise(int width, int height, QImage::Format format);

// The picture encoded in the format given, as another program would put it on the clipboard.
QByteArray Encoded(const QImage& picture, const char* format);

// The grey of each of the four shades, with the level a conversion gives it.
QRgb GreyOfLevel(int level);

// Two tiles worked out by hand. Tile 0: pixel (c, r) has level (c + r) mod 4, so its rows read
// 0, 1, 2, 3, 0, 1, 2, 3 and on, giving 0xE4E4, 0x3939, 0x4E4E, 0x9393. Tile 1: row r has level
// r mod 4 throughout, giving 0x0000, 0x5555, 0xAAAA, 0xFFFF.
QImage TwoTiles();

// The char map of TwoTiles, as the window writes it, with and without the tile comments.
inline const QString kTwoTilesWithComments = QStringLiteral(
    "static HWORD chCharMap[] = {\r\n"
    "    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393, // Char 0\r\n"
    "    0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0xFFFF  // Char 1\r\n"
    "};");
inline const QString kTwoTilesWithoutComments =
    QStringLiteral("static HWORD chCharMap[] = {\r\n"
                   "    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393,\r\n"
                   "    0x0000, 0x5555, 0xAAAA, 0xFFFF, 0x0000, 0x5555, 0xAAAA, 0xFFFF\r\n"
                   "};");

// The fields of a device-independent bitmap's information header that tests vary.
struct DibHeader {
    quint32 infoSize = 40; // 124 for a version 5 header, which holds the colour masks
    qint32 width = 0;
    qint32 height = 0; // negative: the top row first
    quint16 bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    quint32 masks[4] = {}; // red, green, blue, alpha; written in a version 5 header only
};

// A device-independent bitmap as a Windows program puts it on the clipboard: the information
// header, then `tables` (colour masks after a 40-byte header, then the palette), then `pixels`.
QByteArray Dib(const DibHeader& header, const QByteArray& tables, const QByteArray& pixels);

// The words in little-endian byte order, as a BMP stores its colour masks and 32-bit pixels.
QByteArray LittleEndianWords(std::initializer_list<quint32> words);

// The CPU time the process has taken, user and system, since the timer started. Tests bound
// this, not the clock: a busy machine slows the clock, not the work. `Within(ms)` allows for
// the sanitizers' bookkeeping, which makes the same work take several times the CPU.
class CpuTimer {
  public:
    CpuTimer() : start_(ProcessCpuMilliseconds()) {}
    [[nodiscard]] qint64 Elapsed() const { return ProcessCpuMilliseconds() - start_; }
    [[nodiscard]] bool Within(qint64 ms) const { return Elapsed() < ms * kSanitizerSlowdown; }

  private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr qint64 kSanitizerSlowdown = 8;
#else
    static constexpr qint64 kSanitizerSlowdown = 1;
#endif
    static qint64 ProcessCpuMilliseconds();
    qint64 start_;
};

// The most memory the process has held at once since the peak was last reset, in bytes (Linux
// only; 0 elsewhere).
qint64 PeakResidentBytes();
void ResetPeakResident();

} // namespace tilvane::testing
