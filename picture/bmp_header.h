#pragma once

#include "picture/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tilvane::picture {

// Where the fields of a BMP's file header (14 bytes) and information header (40 bytes and more,
// or 12 in the old layout) lie, and the compressions Tilvane tells apart.
inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
inline constexpr std::size_t kBmpFileSizeAt = 2;
inline constexpr std::size_t kBmpPixelOffsetAt = 10;
inline constexpr std::size_t kBmpInfoSizeAt = 14;
inline constexpr std::size_t kBmpWidthAt = 18;
inline constexpr std::size_t kBmpHeightAt = 22;
inline constexpr std::size_t kBmpPlanesAt = 26;
inline constexpr std::size_t kBmpBitCountAt = 28;
inline constexpr std::size_t kBmpCompressionAt = 30;
inline constexpr std::size_t kBmpImageSizeAt = 34;
inline constexpr std::size_t kBmpColoursUsedAt = 46;
inline constexpr std::size_t kBmpHeadersEnd = kBmpFileHeaderSize + kBmpInfoHeaderSize;

inline constexpr std::uint32_t kBmpUncompressed = 0;
inline constexpr std::uint32_t kBmpRle8 = 1;
inline constexpr std::uint32_t kBmpRle4 = 2;
inline constexpr std::uint32_t kBmpBitFields = 3;

// A header field; the caller has checked the bytes hold the headers.
template <typename T> T BmpField(std::string_view bmp, std::size_t at) {
    return LittleEndianAt<T>(bmp, at);
}

template <typename T> void SetBmpField(std::string& bmp, std::size_t at, T value) {
    SetLittleEndianAt<T>(bmp, at, value);
}

// The fields of a BMP's headers that say where and how its pixels are stored, as Qt's reader
// takes them: an information header of 40, 64, 108 or 124 bytes holds 32-bit fields; one of any
// other size is read in the old layout, with 16-bit width and height, no compression and no
// colour count.
struct BmpHeaders {
    std::uint32_t infoSize = 0;
    bool oldLayout = false;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: the top row first
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t pixelOffset = 0;
};

// Whether three colour masks of 4 bytes each say where the channels lie in a pixel (16 and 32
// bits a pixel); the information headers of 108 bytes and more hold them, a shorter one is
// followed by them.
inline constexpr std::int64_t kBmpColourMasksSize = 3 * 4;
[[nodiscard]] bool HasColourMasks(const BmpHeaders& headers);

// The headers of a BMP, or none when the bytes are no BMP or too short for its headers.
[[nodiscard]] std::optional<BmpHeaders> ReadBmpHeaders(std::string_view bmp);

// Where Qt's reader starts on the rows: after the information header, the colour masks that
// follow a header without them and the palette, or at the pixel offset when that lies further.
[[nodiscard]] std::int64_t BmpRowsStart(const BmpHeaders& headers);

} // namespace tilvane::picture
