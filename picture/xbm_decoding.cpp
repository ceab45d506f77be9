#include "picture/xbm_decoding.h"

#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace tilvane::picture {

namespace {

// Qt's reader takes a line in pieces of at most this many bytes, and gives up on a header line
// as long, or on a header that has not begun within 4 KiB.
constexpr qsizetype kLongestPiece = 299;
constexpr qsizetype kLongestHeader = 4096;
constexpr int kLongestEdge = 32767;

// The file as Qt's reader takes it: a line at a time, through its line break, or the longest
// piece of a line; each piece as text up to the first NUL byte.
class XbmLines {
  public:
    explicit XbmLines(const QByteArray& bytes) : bytes_(bytes) {}

    // The next piece, and how many bytes it took; none at the end of the file.
    bool Next(std::string_view* piece, qsizetype* length) {
        if (at_ >= bytes_.size()) {
            return false;
        }
        const qsizetype left = std::min(kLongestPiece, bytes_.size() - at_);
        const char* start = bytes_.constData() + at_;
        const auto* newline =
            static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(left)));
        *length = newline != nullptr ? newline - start + 1 : left;
        at_ += *length;
        const auto* nul =
            static_cast<const char*>(std::memchr(start, '\0', static_cast<std::size_t>(*length)));
        *piece = std::string_view(start,
                                  static_cast<std::size_t>(nul != nullptr ? nul - start : *length));
        return true;
    }

  private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number a "#define NAME NUMBER" line gives, its last byte (the line break) left out; 0 for
// anything else, as Qt's reader takes it.
int DefinedNumber(std::string_view line, qsizetype length) {
    constexpr std::string_view kDefine = "#define";
    if (!line.starts_with(kDefine)) {
        return 0;
    }
    std::size_t at = kDefine.size();
    const auto isName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
    };
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
    while (at < line.size() && isName(line[at])) {
        ++at;
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
    const std::string_view number = line.substr(
        at,
        static_cast<std::size_t>(std::max<qsizetype>(length - 1 - static_cast<qsizetype>(at), 0)));
    std::size_t i = 0;
    while (i < number.size() && IsSpace(number[i])) {
        ++i;
    }
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
        negative = number[i] == '-';
        ++i;
    }
    long long value = 0;
    const std::size_t digits = i;
    while (i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])) != 0) {
        value = std::min<long long>(value * 10 + (number[i] - '0'), kLongestEdge + 1LL);
        ++i;
    }
    while (i < number.size() && IsSpace(number[i])) {
        ++i;
    }
    if (i == digits || i < number.size()) {
        return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

// A byte of the piece, or NUL past its end, as Qt's reader sees the rest of its buffer.
char ByteAt(std::string_view line, std::size_t at) {
    return at < line.size() ? line[at] : '\0';
}

int HexValue(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0
               ? c - '0'
               : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

} // namespace

bool IsXbm(const QByteArray& bytes) {
    return bytes.startsWith("#define");
}

QImage ReadXbm(const QByteArray& bytes, QString* error) {
    const auto refuse = [error](const QString& reason) {
        *error = reason;
        return QImage();
    };
    XbmLines lines(bytes);
    std::string_view line;
    qsizetype length = 0;
    qsizetype headerBytes = 0;
    do {
        if (!lines.Next(&line, &length) || length >= kLongestPiece ||
            (headerBytes += length) >= kLongestHeader) {
            return refuse(QStringLiteral("the XBM file has no header"));
        }
    } while (!line.starts_with('#'));
    const int width = DefinedNumber(line, length);
    const int height = lines.Next(&line, &length) ? DefinedNumber(line, length) : 0;
    if (width <= 0 || width > kLongestEdge || height <= 0 || height > kLongestEdge) {
        return refuse(QStringLiteral("the XBM header gives no width and height"));
    }
    // Qt's reader allocates at four bytes a pixel whatever the picture's depth.
    if (qint64{width} * 4 * height > qint64{QImageReader::allocationLimit()} << 20) {
        return refuse(QStringLiteral("an XBM picture of %1 x %2 pixels is larger than Tilvane "
                                     "decodes")
                          .arg(width)
                          .arg(height));
    }
    std::size_t hex = std::string_view::npos;
    do {
        if (!lines.Next(&line, &length)) {
            return refuse(QStringLiteral("the XBM file holds no bytes"));
        }
        hex = line.find("0x");
    } while (hex == std::string_view::npos);

    QImage picture(width, height, QImage::Format_MonoLSB);
    picture.fill(0);
    picture.setColorCount(2);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    const int rowBytes = (width + 7) / 8;
    int x = 0;
    int y = 0;
    while (y < height) {
        // A byte is taken only when its 0x starts at least four bytes before the piece ends.
        if (hex != std::string_view::npos && static_cast<qsizetype>(hex) < length - 3) {
            const char high = ByteAt(line, hex + 2);
            const char low = ByteAt(line, hex + 3);
            if (std::isxdigit(static_cast<unsigned char>(high)) == 0 ||
                std::isxdigit(static_cast<unsigned char>(low)) == 0) {
                return refuse(QStringLiteral("the XBM file holds a byte that is no hex number"));
            }
            picture.scanLine(y)[x] = static_cast<uchar>(HexValue(high) << 4 | HexValue(low));
            if (++x == rowBytes) {
                ++y;
                x = 0;
            }
            hex = line.find("0x", hex + 2);
        } else if (lines.Next(&line, &length)) {
            hex = line.find("0x");
        } else {
            break;
        }
    }
    return picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace tilvane::picture
