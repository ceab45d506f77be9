#include "picture/netpbm_decoding.h"

#include "picture/colour_conversion.h"
#include "picture/picture_format.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace tilvane::picture {

namespace {

// Qt's reader takes no edge past this.
constexpr int kLongestEdge = 32767;
constexpr int kLargestMaxValue = 0xFFFF;

// Reads the file as Qt's reader does, a byte at a time from the start.
class NetpbmCursor {
  public:
    explicit NetpbmCursor(std::string_view bytes) : bytes_(bytes) {}

    std::size_t At() const { return at_; }
    void MoveTo(std::size_t at) { at_ = at; }
    std::size_t Size() const { return bytes_.size(); }
    unsigned char ByteAt(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }

    bool Next(unsigned char* c) {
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
        unsigned char c = 0;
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
        unsigned char c = 0;
        while (Next(&c) && c != '\n') {
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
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
core::Argb Scaled(int maxValue, std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    const auto scale = [maxValue](std::uint16_t value) {
        return static_cast<std::uint16_t>((value * 0xFFFFu) / static_cast<unsigned>(maxValue));
    };
    return Rgb(EightBitsOf16(scale(red)), EightBitsOf16(scale(green)), EightBitsOf16(scale(blue)));
}

core::Argb Grey(unsigned char level) {
    return Rgb(level, level, level);
}

core::Argb BitmapPixel(int bit) {
    return bit != 0 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
}

// A plain pixel as Qt stores it: the numbers cut to the bits its picture holds.
core::Argb PlainPixel(NetpbmCursor& cursor, const NetpbmHeader& header, bool* ok) {
    switch (header.kind) {
    case '1':
        return BitmapPixel(cursor.Number(ok) & 1);
    case '2': {
        const int value = cursor.Number(ok);
        return Grey(static_cast<unsigned char>(
            header.maxValue == 255 ? value : (value & 0xFFFF) * 255 / header.maxValue));
    }
    default: {
        const int red = cursor.Number(ok);
        const int green = cursor.Number(ok);
        const int blue = cursor.Number(ok);
        return header.maxValue == 255
                   ? Rgb(red, green, blue)
                   : Scaled(header.maxValue, static_cast<std::uint16_t>(red),
                            static_cast<std::uint16_t>(green), static_cast<std::uint16_t>(blue));
    }
    }
}

bool ReadPlainRows(NetpbmCursor& cursor, const NetpbmHeader& header, ArgbImage& area) {
    bool ok = true;
    for (int y = 0; y < area.Height() && ok; ++y) {
        core::Argb* row = area.Row(y);
        for (int x = 0; x < header.width && ok; ++x) {
            const core::Argb pixel = PlainPixel(cursor, header, &ok);
            if (x < area.Width()) {
                row[x] = pixel;
            }
        }
    }
    return ok;
}

std::int64_t RawRowBytes(const NetpbmHeader& header) {
    const std::int64_t sampleBytes = header.maxValue > 255 ? 2 : 1;
    switch (header.kind) {
    case '4':
        return (std::int64_t{header.width} + 7) / 8;
    case '5':
        return std::int64_t{header.width} * sampleBytes;
    default:
        return std::int64_t{header.width} * 3 * sampleBytes;
    }
}

core::Argb RawPixel(NetpbmCursor& cursor, std::size_t at, const NetpbmHeader& header, int x) {
    const int maxValue = header.maxValue;
    const auto sample = [&](std::size_t i) -> std::uint16_t {
        return maxValue > 255 ? static_cast<std::uint16_t>(cursor.ByteAt(at + 2 * i) << 8 |
                                                           cursor.ByteAt(at + 2 * i + 1))
                              : cursor.ByteAt(at + i);
    };
    switch (header.kind) {
    case '4':
        return BitmapPixel((cursor.ByteAt(at + x / 8) >> (7 - x % 8)) & 1);
    case '5': {
        const std::uint16_t value = sample(x);
        return Grey(maxValue == 255 ? static_cast<unsigned char>(value)
                                    : static_cast<unsigned char>(value * 255 / maxValue));
    }
    default: {
        const std::uint16_t red = sample(3 * static_cast<std::size_t>(x));
        const std::uint16_t green = sample(3 * static_cast<std::size_t>(x) + 1);
        const std::uint16_t blue = sample(3 * static_cast<std::size_t>(x) + 2);
        if (maxValue == 255) {
            return Rgb(red, green, blue);
        }
        if (maxValue == 0xFFFF) {
            return Rgb(EightBitsOf16(red), EightBitsOf16(green), EightBitsOf16(blue));
        }
        return Scaled(maxValue, red, green, blue);
    }
    }
}

bool ReadRawRows(NetpbmCursor& cursor, const NetpbmHeader& header, ArgbImage& area) {
    const auto rowBytes = static_cast<std::size_t>(RawRowBytes(header));
    const std::size_t start = cursor.At();
    if ((cursor.Size() - start) / rowBytes < static_cast<std::size_t>(header.height)) {
        return false;
    }
    for (int y = 0; y < area.Height(); ++y) {
        core::Argb* row = area.Row(y);
        for (int x = 0; x < area.Width(); ++x) {
            row[x] = RawPixel(cursor, start + static_cast<std::size_t>(y) * rowBytes, header, x);
        }
    }
    return true;
}

} // namespace

bool IsNetpbm(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
}

ArgbImage ReadNetpbmTopLeft(std::string_view bytes, int width, int height, std::string* error) {
    NetpbmCursor cursor(bytes);
    NetpbmHeader header;
    if (!ReadHeader(cursor, &header)) {
        *error = "the PBM, PGM or PPM header is damaged";
        return {};
    }
    if (PastWholePictureLimit(header.width, header.height)) {
        *error = "a PBM, PGM or PPM picture of " + std::to_string(header.width) + " x " +
                 std::to_string(header.height) + " pixels is larger than Tilvane decodes";
        return {};
    }
    ArgbImage area(std::min(header.width, width), std::min(header.height, height));
    const bool plain = header.kind <= '3';
    if (!(plain ? ReadPlainRows(cursor, header, area) : ReadRawRows(cursor, header, area))) {
        *error = "the PBM, PGM or PPM picture ends before its last row";
        return {};
    }
    return area;
}

} // namespace tilvane::picture
