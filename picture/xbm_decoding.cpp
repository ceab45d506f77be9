#include "picture/xbm_decoding.h"

#include "core/hex_digits.h"
#include "core/white_space.h"
#include "picture/colour_conversion.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace tilvane::picture {

namespace {

// The header is read as Qt's reader reads it, in pieces of a line of at most this many bytes:
// it gives up on a header line as long, or on a header that has not begun within 4 KiB.
constexpr std::ptrdiff_t kLongestPiece = 299;
constexpr std::ptrdiff_t kLongestHeader = 4096;
constexpr int kLongestEdge = 32767;

// The header as Qt's reader takes it: a line at a time, through its line break, or the longest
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

    // Everything after the pieces taken so far.
    [[nodiscard]] std::string_view Rest() const {
        return bytes_.substr(static_cast<std::size_t>(at_));
    }

  private:
    std::string_view bytes_;
    [[nodiscard]] std::ptrdiff_t Size() const { return static_cast<std::ptrdiff_t>(bytes_.size()); }

    std::ptrdiff_t at_ = 0;
};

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
    while (i < number.size() && core::IsSpace(number[i])) {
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
    while (i < number.size() && core::IsSpace(number[i])) {
        ++i;
    }
    if (i == digits || i < number.size()) {
        return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

bool IsHexDigit(char c) {
    return core::HexDigitValue(c) >= 0;
}

// The picture's bytes as the C array writes them, whatever its line lengths: each 0x and the one
// or two hex digits after it. The text ends at its first NUL. Between two bytes at most
// kMostFillerBytes are looked through, so no file of filler takes long to refuse.
class XbmBytes {
  public:
    enum class Next { Byte, End, NoHexNumber, TooMuchFiller };

    explicit XbmBytes(std::string_view text) : text_(text) {}

    Next Take(int* value) {
        const std::string_view window = text_.substr(at_, kMostFillerBytes + 2);
        const std::size_t hex = window.find("0x");
        if (window.substr(0, hex).find('\0') != std::string_view::npos) {
            return Next::End;
        }
        if (hex == std::string_view::npos) {
            return window.size() < text_.size() - at_ ? Next::TooMuchFiller : Next::End;
        }
        const std::size_t digits = at_ + hex + 2;
        const auto digitAt = [this, digits](std::size_t i) {
            return digits + i < text_.size() ? text_[digits + i] : '\0';
        };
        if (!IsHexDigit(digitAt(0))) {
            return Next::NoHexNumber;
        }
        const bool twoDigits = IsHexDigit(digitAt(1));
        *value = twoDigits ? core::HexDigitValue(digitAt(0)) << 4 | core::HexDigitValue(digitAt(1))
                           : core::HexDigitValue(digitAt(0));
        at_ = digits + (twoDigits ? 2 : 1);
        return Next::Byte;
    }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

bool IsXbm(std::string_view bytes) {
    return bytes.starts_with("#define");
}

core::Outcome<ArgbImage> ReadXbmTopLeft(std::string_view bytes, int keptWidth, int keptHeight) {
    const auto refuse = [](std::string reason) { return core::Refusal{std::move(reason)}; };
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
    // White where no byte reaches; a set bit is black.
    constexpr core::Argb kWhite = Rgb(255, 255, 255);
    constexpr core::Argb kBlack = Rgb(0, 0, 0);
    ArgbImage picture(std::min(width, keptWidth), std::min(height, keptHeight), kWhite);
    const int rowBytes = (width + 7) / 8;
    XbmBytes data(lines.Rest());
    for (int at = 0; at / rowBytes < picture.Height(); ++at) {
        int bits = 0;
        const XbmBytes::Next next = data.Take(&bits);
        if (next == XbmBytes::Next::NoHexNumber) {
            return refuse("the XBM file holds a byte that is no hex number");
        }
        if (next == XbmBytes::Next::TooMuchFiller) {
            return refuse("the XBM file has more than " + std::to_string(kMostFillerBytes >> 20) +
                          " MiB of text between two bytes");
        }
        if (next == XbmBytes::Next::End) {
            if (at == 0) {
                return refuse("the XBM file holds no bytes");
            }
            break;
        }
        const int y = at / rowBytes;
        for (int bit = 0; bit < 8; ++bit) {
            const int x = 8 * (at % rowBytes) + bit;
            if (x < picture.Width()) {
                picture.At(x, y) = (bits >> bit & 1) != 0 ? kBlack : kWhite;
            }
        }
    }
    picture.SetWholeSize(width, height);
    return picture;
}

} // namespace tilvane::picture
