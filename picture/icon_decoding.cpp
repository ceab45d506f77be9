#include "picture/icon_decoding.h"

#include "picture/bitmap_rows.h"
#include "picture/byte_order.h"
#include "picture/colour_conversion.h"
#include "picture/palette_indices.h"
#include "picture/png_decoding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tilvane::picture {

namespace {

using namespace std::string_view_literals;

// The icon directory (6 bytes), its first entry (16 bytes) and a bitmap's information header
// (40 bytes), as they lie in the file.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;
constexpr int kLargestIconEdge = 256;

struct IconEntry {
    int width = 0;  // 0 stands for 256, or the bitmap's own width
    int height = 0; // 0 stands for 256, or half the bitmap's own height
    std::uint8_t reserved = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
};

struct BitmapHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t coloursUsed = 0;
};

std::optional<IconEntry> FirstEntry(std::string_view icon) {
    if (icon.size() < kDirectorySize + kEntrySize || LittleEndianAt<std::uint16_t>(icon, 4) == 0) {
        return std::nullopt;
    }
    const std::size_t at = kDirectorySize;
    const auto byteAt = [icon](std::size_t i) { return static_cast<std::uint8_t>(icon[i]); };
    IconEntry entry{byteAt(at),
                    byteAt(at + 1),
                    byteAt(at + 3),
                    LittleEndianAt<std::uint16_t>(icon, at + 4),
                    LittleEndianAt<std::uint16_t>(icon, at + 6),
                    LittleEndianAt<std::uint32_t>(icon, at + 8),
                    LittleEndianAt<std::uint32_t>(icon, at + 12)};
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
    IconCursor(std::string_view bytes, std::uint64_t at) : bytes_(bytes), at_(at) {}

    bool Take(std::uint64_t count, const unsigned char** data) {
        if (at_ > bytes_.size() || count > bytes_.size() - at_) {
            return false;
        }
        *data = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
        at_ += count;
        return true;
    }

  private:
    std::string_view bytes_;
    std::uint64_t at_;
};

// Rows stored bottom up, each `rowBytes` long, handed to `take` top down.
template <typename Take>
bool ReadRowsBottomUp(IconCursor& cursor, int height, std::uint64_t rowBytes, Take take) {
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char* row = nullptr;
        if (!cursor.Take(rowBytes, &row)) {
            return false;
        }
        take(y, row);
    }
    return true;
}

std::optional<std::vector<core::Argb>> ReadColourTable(IconCursor& cursor, int colours) {
    const auto bytes = static_cast<std::size_t>(colours) * 4;
    const unsigned char* table = nullptr;
    if (!cursor.Take(bytes, &table)) {
        return std::nullopt;
    }
    return ReadPalette({reinterpret_cast<const char*>(table), bytes}, 0,
                       static_cast<std::size_t>(colours), 4);
}

// One byte a pixel: a colour index, or a mask bit.
using IndexRows = std::vector<std::vector<std::uint8_t>>;

// The colour indices (or the AND mask's bits): 1 bit a pixel bit by bit, whatever the colour count
// (Qt's reader took a 1-bit picture of another count a byte a pixel, which is garbage); 4 bits
// nibble by nibble; 8 bits a byte a pixel; in rows padded to 32 bits.
bool ReadIndices(IconCursor& cursor, int bits, int width, IndexRows& rows) {
    return ReadRowsBottomUp(cursor, static_cast<int>(rows.size()),
                            static_cast<std::uint64_t>(BitmapStride(width, bits)),
                            [&](int y, const unsigned char* row) {
                                for (int x = 0; x < width; ++x) {
                                    rows[y][x] =
                                        static_cast<std::uint8_t>(PackedIndexAt(row, x, bits));
                                }
                            });
}

// 24 or 32 bits a pixel, blue first, alpha straight as stored. (Qt's reader premultiplied them and
// divided again, by an approximate reciprocal whose last bit depends on the processor.)
bool ReadTrueColour(IconCursor& cursor, int bits, ArgbImage& image) {
    const int width = image.Width();
    const int bytesPerPixel = bits / 8;
    const auto rowBytes = static_cast<std::uint64_t>(BitmapStride(width, bits));
    return ReadRowsBottomUp(cursor, image.Height(), rowBytes, [&](int y, const unsigned char* row) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* in = row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
            image.At(x, y) =
                bits == 24 ? Rgb(in[2], in[1], in[0]) : Rgba(in[2], in[1], in[0], in[3]);
        }
    });
}

// The image with the AND mask that follows its pixels applied: one bit a pixel, set where the
// icon is transparent.
core::Outcome<ArgbImage> Masked(IconCursor& cursor, ArgbImage image) {
    IndexRows mask(static_cast<std::size_t>(image.Height()),
                   std::vector<std::uint8_t>(static_cast<std::size_t>(image.Width())));
    if (!ReadIndices(cursor, 1, image.Width(), mask)) {
        return core::Refusal{"the icon's mask ends early"};
    }
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (mask[y][x] != 0) {
                image.At(x, y) = 0;
            }
        }
    }
    return image;
}

} // namespace

bool IsIcon(std::string_view bytes) {
    return bytes.starts_with("\0\0\1\0"sv) || bytes.starts_with("\0\0\2\0"sv);
}

namespace {

// The PNG an icon's first entry holds, when it holds one: that entry is a PNG file of its own.
std::optional<std::string_view> IconPng(std::string_view icon) {
    const std::optional<IconEntry> entry = FirstEntry(icon);
    if (!entry || entry->offset > icon.size() ||
        !icon.substr(entry->offset).starts_with("\x89PNG\r\n\x1a\n")) {
        return std::nullopt;
    }
    return icon.substr(entry->offset, entry->bytes);
}

// An icon's bitmap: its colours, and for one of 1, 4 or 8 bits a pixel its palette indices as
// stored, the mask aside.
struct IconBitmap {
    ArgbImage colours;
    IndexRows indices;
    std::size_t paletteColours = 0;
};

core::Outcome<IconBitmap> ReadIconBitmap(std::string_view icon) {
    const std::optional<IconEntry> entry = FirstEntry(icon);
    if (!entry) {
        return core::Refusal{"the icon's directory is damaged"};
    }
    IconCursor cursor(icon, entry->offset);
    const unsigned char* headerBytes = nullptr;
    if (!cursor.Take(kBitmapHeaderSize, &headerBytes)) {
        return core::Refusal{"the icon's bitmap lies past its end"};
    }
    const std::string_view header(reinterpret_cast<const char*>(headerBytes), kBitmapHeaderSize);
    const BitmapHeader bitmap{
        LittleEndianAt<std::int32_t>(header, 4), LittleEndianAt<std::int32_t>(header, 8),
        LittleEndianAt<std::uint16_t>(header, 14), LittleEndianAt<std::uint32_t>(header, 32)};
    const int bits = bitmap.bitCount != 0 ? bitmap.bitCount : entry->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return core::Refusal{"an icon of " + std::to_string(bits) + " bits a pixel"};
    }
    const bool trueColour = bits >= 24;
    const std::int64_t colours = trueColour                ? 0
                                 : bitmap.coloursUsed != 0 ? bitmap.coloursUsed
                                                           : std::int64_t{1} << bits;
    if (colours > 256) {
        return core::Refusal{"the icon's bitmap says it uses more than 256 colours"};
    }
    const int width = entry->width != 0 ? entry->width : bitmap.width;
    const int height = entry->height != 0 ? entry->height : bitmap.height / 2;
    if (width <= 0 || height <= 0 || width > kLargestIconEdge || height > kLargestIconEdge) {
        return core::Refusal{"an icon of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels"};
    }
    ArgbImage image(width, height);
    if (trueColour) {
        if (!ReadTrueColour(cursor, bits, image)) {
            return core::Refusal{"the icon's bitmap ends early"};
        }
        // 32 bits carry their own alpha; 24 bits are see-through where the AND mask says, as
        // the other depths are (Qt's reader showed those pixels' colours).
        if (bits == 32) {
            return IconBitmap{std::move(image), {}, 0};
        }
        core::Outcome<ArgbImage> masked = Masked(cursor, std::move(image));
        if (!masked) {
            return core::Refusal{masked.Reason()};
        }
        return IconBitmap{std::move(*masked), {}, 0};
    }
    const std::optional<std::vector<core::Argb>> table =
        ReadColourTable(cursor, static_cast<int>(colours));
    IndexRows indices(static_cast<std::size_t>(height), std::vector<std::uint8_t>(width));
    if (!table || !ReadIndices(cursor, bits, width, indices)) {
        return core::Refusal{"the icon's bitmap ends early"};
    }
    // An index past the colour table is transparent, as Qt's conversion makes it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t index = indices[y][x];
            image.At(x, y) = index < table->size() ? (*table)[index] : 0;
        }
    }
    core::Outcome<ArgbImage> masked = Masked(cursor, std::move(image));
    if (!masked) {
        return core::Refusal{masked.Reason()};
    }
    return IconBitmap{std::move(*masked), std::move(indices), table->size()};
}

// A palette bitmap's indices handed over in place of its colours; transparency leaves an index
// as it is.
core::Outcome<> HandOverIndices(const IconBitmap& bitmap, PictureRows& rows) {
    const ArgbImage& image = bitmap.colours;
    rows.Begin(image.WholeWidth(), image.WholeHeight(), image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        if (rows.Row(y) == nullptr) {
            break;
        }
        const std::vector<std::uint8_t>& row = bitmap.indices[static_cast<std::size_t>(y)];
        if (core::Outcome<> within =
                IndicesWithin(row.data(), image.Width(), bitmap.paletteColours);
            !within) {
            return within;
        }
        std::copy(row.begin(), row.end(), rows.IndexRow(y));
    }
    rows.End();
    return {};
}

} // namespace

core::Outcome<> ReadIconRows(std::string_view icon, int width, int height, PictureRows& rows) {
    if (const std::optional<std::string_view> png = IconPng(icon)) {
        if (const core::Outcome<> header = JudgePngHeader(*png); !header) {
            return header;
        }
        return ReadPngRows(*png, width, height, rows);
    }
    const core::Outcome<IconBitmap> bitmap = ReadIconBitmap(icon);
    if (!bitmap) {
        return core::Refusal{bitmap.Reason()};
    }
    if (rows.WantsIndices() && !bitmap->indices.empty()) {
        return HandOverIndices(*bitmap, rows);
    }
    HandOver(bitmap->colours, rows);
    return {};
}

core::Outcome<ArgbImage> ReadIconTopLeft(std::string_view icon, int width, int height) {
    return ImageOfRows([&](PictureRows& rows) { return ReadIconRows(icon, width, height, rows); });
}

} // namespace tilvane::picture
