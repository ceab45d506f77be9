#include "picture/xbm_decoding.h"

#include "picture/colour_conversion.h"
#include "picture/picture_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace tilvane::picture {

namespace {

// Qt's reader takes a line in pieces of at most this many bytes, and gives up on a header line
// as long, or on a header that has not begun within 4 KiB.
constexpr std::ptrdiff_t kLongestPiece = 299;
constexpr std::ptrdiff_t kLongestHeader = 4096;
constexpr int kLongestEdge = 32767;

// The file as Qt's reader takes it: a line at a time, through its line break, or the longest
// piece of a line; each piece as text up to the first NUL byte.
class XbmLines {
  public:
    explicit XbmLines(std::string_view bytes) : bytes_(bytes) {}

    // The next piece, and how many bytes it took; none at the end of the file.
    bool Next(std::string_view* piece, std::ptrdiff_t* length) {
        if (at_ >= Size()) {
            return false;
        }
        const std::ptrdiff_t left = std::min(kLongestPiece, Size() - at_);
        const char* start = bytes_.data() + at_;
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
    std::string_view bytes_;
    [[nodiscard]] std::ptrdiff_t Size() const { return static_cast<std::ptrdiff_t>(bytes_.size()); }

    std::ptrdiff_t at_ = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The number a "#define NAME NUMBER" line gives, its last byte (the line break) left out; 0 for
// anything else, as Qt's reader takes it.
int DefinedNumber(std::string_view line, std::ptrdiff_t length) {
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
    const std::string_view number =
        line.substr(at, static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                            length - 1 - static_cast<std::ptrdiff_t>(at), 0)));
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

bool IsXbm(std::string_view bytes) {
    return bytes.starts_with("#define");
}

ArgbImage ReadXbmTopLeft(std::string_view bytes, int keptWidth, int keptHeight,
                         std::string* error) {
    const auto refuse = [error](std::string reason) {
        *error = std::move(reason);
        return ArgbImage();
    };
    XbmLines lines(bytes);
    std::string_view line;
    std::ptrdiff_t length = 0;
    std::ptrdiff_t headerBytes = 0;
    do {
        if (!lines.Next(&line, &length) || length >= kLongestPiece ||
            (headerBytes += length) >= kLongestHeader) {
            return refuse("the XBM file has no header");
        }
    } while (!line.starts_with('#'));
    const int width = DefinedNumber(line, length);
    const int height = lines.Next(&line, &length) ? DefinedNumber(line, length) : 0;
    if (width <= 0 || width > kLongestEdge || height <= 0 || height > kLongestEdge) {
        return refuse("the XBM header gives no width and height");
    }
    // Qt's reader allocates at four bytes a pixel whatever the picture's depth.
    if (PastWholePictureLimit(width, height)) {
        return refuse("an XBM picture of " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels is larger than Tilvane decodes");
    }
    std::size_t hex = std::string_view::npos;
    do {
        if (!lines.Next(&line, &length)) {
            return refuse("the XBM file holds no bytes");
        }
        hex = line.find("0x");
    } while (hex == std::string_view::npos);

    // White where no byte reaches; a set bit is black.
    constexpr core::Argb kWhite = Rgb(255, 255, 255);
    constexpr core::Argb kBlack = Rgb(0, 0, 0);
    ArgbImage picture(std::min(width, keptWidth), std::min(height, keptHeight), kWhite);
    const int rowBytes = (width + 7) / 8;
    int x = 0;
    int y = 0;
    while (y < height) {
        // A byte is taken only when its 0x starts at least four bytes before the piece ends.
        if (hex != std::string_view::npos && static_cast<std::ptrdiff_t>(hex) < length - 3) {
            const char high = ByteAt(line, hex + 2);
            const char low = ByteAt(line, hex + 3);
            if (std::isxdigit(static_cast<unsigned char>(high)) == 0 ||
                std::isxdigit(static_cast<unsigned char>(low)) == 0) {
                return refuse("the XBM file holds a byte that is no hex number");
            }
            const int bits = HexValue(high) << 4 | HexValue(low);
            for (int bit = 0; bit < 8; ++bit) {
                const int pixelX = 8 * x + bit;
                if (y < picture.Height() && pixelX < picture.Width()) {
                    picture.At(pixelX, y) = (bits >> bit & 1) != 0 ? kBlack : kWhite;
                }
            }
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
    return picture;
}

} // namespace tilvane::picture
