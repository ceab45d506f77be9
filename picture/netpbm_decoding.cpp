#include "picture/netpbm_decoding.h"

#include "picture/colour_conversion.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <string_view>

namespace tilvane::picture {

namespace {

// Qt's reader takes no edge past this.
constexpr int kLongestEdge = 32767;
constexpr int kLargestMaxValue = 0xFFFF;
constexpr const char* kEndsEarly = "the PBM, PGM or PPM picture ends before its last row";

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
    // text has none, or has more than kMostFillerBytes of white space and comments before it
    // (TooMuchFiller tells). A number too large for an int reads as INT_MAX. The byte that ends
    // a number is used up, and a comment it starts with it.
    int Number(bool* ok) {
        int value = -1;
        unsigned char c = 0;
        const std::size_t start = at_;
        while (Next(&c)) {
            const bool digit = std::isdigit(c) != 0;
            if (value != -1) {
                if (digit) {
                    const int added = c - '0';
                    value = value <= (INT_MAX - added) / 10 ? 10 * value + added : INT_MAX;
                    continue;
                }
                if (c == '#') {
                    SkipLine(start);
                }
                break;
            }
            if (at_ - start > kMostFillerBytes) {
                tooMuchFiller_ = true;
                break;
            }
            if (digit) {
                value = c - '0';
            } else if (std::isspace(c) != 0) {
                continue;
            } else if (c == '#') {
                SkipLine(start);
            } else {
                break;
            }
        }
        if (value < 0) {
            *ok = false;
        }
        return value;
    }

    [[nodiscard]] bool TooMuchFiller() const { return tooMuchFiller_; }

  private:
    // Up to the comment's line break, or as far as the filler may reach from `start`.
    void SkipLine(std::size_t start) {
        unsigned char c = 0;
        while (at_ - start <= kMostFillerBytes && Next(&c) && c != '\n') {
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool tooMuchFiller_ = false;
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

core::Argb BitmapPixel(int bit) {
    return bit != 0 ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
}

// A grey or colour pixel from its samples, each at most the header's largest value.
core::Argb PixelOf(const NetpbmHeader& header, const std::array<int, 3>& samples) {
    const int maxValue = header.maxValue;
    if (header.kind == '2' || header.kind == '5') {
        const int level = maxValue == 255 ? samples[0] : samples[0] * 255 / maxValue;
        return Rgb(level, level, level);
    }
    if (maxValue == 255) {
        return Rgb(samples[0], samples[1], samples[2]);
    }
    if (maxValue == 0xFFFF) {
        return Rgb(EightBitsOf16(static_cast<std::uint32_t>(samples[0])),
                   EightBitsOf16(static_cast<std::uint32_t>(samples[1])),
                   EightBitsOf16(static_cast<std::uint32_t>(samples[2])));
    }
    return Scaled(maxValue, static_cast<std::uint16_t>(samples[0]),
                  static_cast<std::uint16_t>(samples[1]), static_cast<std::uint16_t>(samples[2]));
}

int SamplesPerPixel(const NetpbmHeader& header) {
    return header.kind == '3' || header.kind == '6' ? 3 : 1;
}

std::string TooMuchFiller() {
    return "the PBM, PGM or PPM file has more than " + std::to_string(kMostFillerBytes >> 20) +
           " MiB of spaces or comments between two numbers";
}

// Why the pixels cannot be read, where they cannot: a sample past the header's largest value
// belongs to a damaged file, whose colours could only be guessed.
std::string SampleTooLarge(const NetpbmHeader& header, int x, int y) {
    return "the PGM or PPM picture has a sample larger than its largest value " +
           std::to_string(header.maxValue) + " at row " + std::to_string(y + 1) + ", column " +
           std::to_string(x + 1);
}

core::Outcome<> PlainPixel(NetpbmCursor& cursor, const NetpbmHeader& header, int x, int y,
                           core::Argb* pixel, bool* ok) {
    if (header.kind == '1') {
        *pixel = BitmapPixel(cursor.Number(ok) & 1);
        return {};
    }
    std::array<int, 3> samples{};
    for (int i = 0; i < SamplesPerPixel(header); ++i) {
        samples[static_cast<std::size_t>(i)] = cursor.Number(ok);
    }
    if (!*ok) {
        return {};
    }
    if (std::any_of(samples.begin(), samples.end(),
                    [&header](int sample) { return sample > header.maxValue; })) {
        return core::Refusal{SampleTooLarge(header, x, y)};
    }
    *pixel = PixelOf(header, samples);
    return {};
}

// The rows down to the last the area shows, or why they cannot be read.
core::Outcome<> ReadPlainRows(NetpbmCursor& cursor, const NetpbmHeader& header, int keptWidth,
                              int keptHeight, PictureRows& rows) {
    bool ok = true;
    for (int y = 0; y < keptHeight; ++y) {
        core::Argb* row = rows.Row(y);
        if (row == nullptr) {
            return {};
        }
        for (int x = 0; x < header.width; ++x) {
            core::Argb pixel = 0;
            if (core::Outcome<> read = PlainPixel(cursor, header, x, y, &pixel, &ok); !read) {
                return read;
            }
            if (cursor.TooMuchFiller()) {
                return core::Refusal{TooMuchFiller()};
            }
            if (!ok) {
                return core::Refusal{kEndsEarly};
            }
            if (x < keptWidth) {
                row[x] = pixel;
            }
        }
    }
    return {};
}

std::int64_t RawRowBytes(const NetpbmHeader& header) {
    const std::int64_t sampleBytes = header.maxValue > 255 ? 2 : 1;
    return header.kind == '4' ? (std::int64_t{header.width} + 7) / 8
                              : std::int64_t{header.width} * SamplesPerPixel(header) * sampleBytes;
}

// The rows the area shows, each where the raw data keeps it, or why they cannot be read.
core::Outcome<> ReadRawRows(NetpbmCursor& cursor, const NetpbmHeader& header, int keptWidth,
                            int keptHeight, PictureRows& rows) {
    const auto rowBytes = static_cast<std::size_t>(RawRowBytes(header));
    const std::size_t start = cursor.At();
    if ((cursor.Size() - start) / rowBytes < static_cast<std::size_t>(header.height)) {
        return core::Refusal{kEndsEarly};
    }
    const bool wide = header.maxValue > 255;
    const int samples = SamplesPerPixel(header);
    for (int y = 0; y < keptHeight; ++y) {
        core::Argb* row = rows.Row(y);
        if (row == nullptr) {
            return {};
        }
        const std::size_t at = start + static_cast<std::size_t>(y) * rowBytes;
        const auto sample = [&](std::size_t i) {
            return wide ? cursor.ByteAt(at + 2 * i) << 8 | cursor.ByteAt(at + 2 * i + 1)
                        : int{cursor.ByteAt(at + i)};
        };
        for (int x = 0; x < keptWidth; ++x) {
            if (header.kind == '4') {
                row[x] = BitmapPixel((cursor.ByteAt(at + x / 8) >> (7 - x % 8)) & 1);
                continue;
            }
            std::array<int, 3> pixel{};
            for (int i = 0; i < samples; ++i) {
                pixel[static_cast<std::size_t>(i)] =
                    sample(static_cast<std::size_t>(x * samples + i));
            }
            if (std::any_of(pixel.begin(), pixel.end(),
                            [&header](int value) { return value > header.maxValue; })) {
                return core::Refusal{SampleTooLarge(header, x, y)};
            }
            row[x] = PixelOf(header, pixel);
        }
    }
    return {};
}

} // namespace

bool IsNetpbm(std::string_view bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
}

core::Outcome<> ReadNetpbmRows(std::string_view bytes, int width, int height, PictureRows& rows) {
    NetpbmCursor cursor(bytes);
    NetpbmHeader header;
    if (!ReadHeader(cursor, &header)) {
        return core::Refusal{cursor.TooMuchFiller() ? TooMuchFiller()
                                                    : "the PBM, PGM or PPM header is damaged"};
    }
    const int keptWidth = std::min(header.width, width);
    const int keptHeight = std::min(header.height, height);
    rows.Begin(header.width, header.height, keptWidth, keptHeight);
    const bool plain = header.kind <= '3';
    if (core::Outcome<> read = plain ? ReadPlainRows(cursor, header, keptWidth, keptHeight, rows)
                                     : ReadRawRows(cursor, header, keptWidth, keptHeight, rows);
        !read) {
        return read;
    }
    rows.End();
    return {};
}

core::Outcome<ArgbImage> ReadNetpbmTopLeft(std::string_view bytes, int width, int height) {
    // The readers the window's pictures were first read by refused what they could not hold
    // whole; the window refuses it too.
    NetpbmCursor cursor(bytes);
    NetpbmHeader header;
    if (ReadHeader(cursor, &header) && PastWholePictureLimit(header.width, header.height)) {
        return core::Refusal{"a PBM, PGM or PPM picture of " + std::to_string(header.width) +
                             " x " + std::to_string(header.height) +
                             " pixels is larger than Tilvane decodes"};
    }
    return ImageOfRows(
        [&](PictureRows& rows) { return ReadNetpbmRows(bytes, width, height, rows); });
}

} // namespace tilvane::picture
