/*
 * Reads a BMP's headers into BmpHeaders and works out where its rows begin. ReadBmpHeaders picks
 * the layout from the information header's size: the four known sizes are read as 32-bit fields,
 * and any other size is read in the old 16-bit layout with no compression or colour count.
 * BmpRowsStart then adds the file header, the information header, any trailing colour masks and
 * the palette, and takes the pixel offset instead when that lies further on.
 */
#include "picture/bmp_header.h"

#include <algorithm>

namespace tilvane::picture {

namespace {

// The old layout: 16-bit width and height, then the planes and the depth.
constexpr std::size_t kBmpOldWidthAt = 18;
constexpr std::size_t kBmpOldHeightAt = 20;
constexpr std::size_t kBmpOldPlanesAt = 22;
constexpr std::size_t kBmpOldBitCountAt = 24;
constexpr std::size_t kBmpOldHeadersEnd = 26;
constexpr std::uint32_t kBmpOldInfoHeaderSize = 12;
// The information headers of 32-bit fields: Windows' first, OS/2's second, and Windows' fourth
// and fifth versions, which carry the colour masks themselves.
constexpr std::uint32_t kBmpOs2InfoHeaderSize = 64;
constexpr std::uint32_t kBmpVersion4InfoHeaderSize = 108;
constexpr std::uint32_t kBmpVersion5InfoHeaderSize = 124;

// Only these four sizes are read with 32-bit fields; any other, 12 included, falls to the old
// layout.
bool HasFullLayout(std::uint32_t infoSize) {
    return infoSize == kBmpInfoHeaderSize || infoSize == kBmpOs2InfoHeaderSize ||
           infoSize == kBmpVersion4InfoHeaderSize || infoSize == kBmpVersion5InfoHeaderSize;
}

// The palette's entries, three bytes each in the old 12-byte header and four otherwise. Depths
// above 8 bits have none.
std::int64_t PaletteSize(const BmpHeaders& headers) {
    if (headers.bitCount > 8) {
        return 0;
    }
    // No colour count means a full palette: 8 bits give 256 entries, which is 1024 bytes, or 768
    // after a 12-byte header.
    const std::int64_t entries = headers.coloursUsed != 0 ? std::int64_t{headers.coloursUsed}
                                                          : std::int64_t{1} << headers.bitCount;
    return entries * (headers.infoSize == kBmpOldInfoHeaderSize ? 3 : 4);
}

} // namespace

bool HasColourMasks(const BmpHeaders& headers) {
    return headers.compression == kBmpBitFields &&
           (headers.bitCount == 16 || headers.bitCount == 32);
}

std::optional<BmpHeaders> ReadBmpHeaders(std::string_view bmp) {
    // 26 bytes cover the old layout's fields; the longer layout is checked against kBmpHeadersEnd
    // once its size is known.
    if (!bmp.starts_with("BM") || bmp.size() < kBmpOldHeadersEnd) {
        return std::nullopt;
    }
    const auto infoSize = BmpField<std::uint32_t>(bmp, kBmpInfoSizeAt);
    const auto pixelOffset = BmpField<std::uint32_t>(bmp, kBmpPixelOffsetAt);
    if (!HasFullLayout(infoSize)) {
        return BmpHeaders{infoSize,
                          true,
                          BmpField<std::int16_t>(bmp, kBmpOldWidthAt),
                          BmpField<std::int16_t>(bmp, kBmpOldHeightAt),
                          BmpField<std::uint16_t>(bmp, kBmpOldPlanesAt),
                          BmpField<std::uint16_t>(bmp, kBmpOldBitCountAt),
                          kBmpUncompressed,
                          0,
                          0,
                          pixelOffset};
    }
    if (bmp.size() < kBmpHeadersEnd) {
        return std::nullopt;
    }
    return BmpHeaders{infoSize,
                      false,
                      BmpField<std::int32_t>(bmp, kBmpWidthAt),
                      BmpField<std::int32_t>(bmp, kBmpHeightAt),
                      BmpField<std::uint16_t>(bmp, kBmpPlanesAt),
                      BmpField<std::uint16_t>(bmp, kBmpBitCountAt),
                      BmpField<std::uint32_t>(bmp, kBmpCompressionAt),
                      BmpField<std::uint32_t>(bmp, kBmpColoursUsedAt),
                      BmpField<std::uint32_t>(bmp, kBmpImageSizeAt),
                      pixelOffset};
}

std::int64_t BmpRowsStart(const BmpHeaders& headers) {
    // Headers of 108 bytes and more hold the masks themselves, so only shorter ones have 12 mask
    // bytes after them.
    const bool masksFollow =
        HasColourMasks(headers) && headers.infoSize < kBmpVersion4InfoHeaderSize;
    // For example, an 8-bit picture with a 40-byte header and no colour count gives 14 + 40 + 1024
    // = 1078, unless the pixel offset is larger.
    return std::max(std::int64_t{headers.pixelOffset},
                    static_cast<std::int64_t>(kBmpFileHeaderSize) + headers.infoSize +
                        (masksFollow ? kBmpColourMasksSize : 0) + PaletteSize(headers));
}

} // namespace tilvane::picture
