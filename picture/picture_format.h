#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tilvane::picture {

// The most bytes a picture file may take: a 16384 x 16384 picture, the largest Tilvane takes,
// stored uncompressed at four bytes a pixel, with room for its headers.
inline constexpr std::int64_t kLargestPictureBytes =
    (std::int64_t{16384} * 16384 * 4) + (std::int64_t{1} << 20);

// The most a picture decoded whole may take, at four bytes a pixel whatever its depth: where a
// format is decoded whole, a picture past this is refused before decoding, as the readers the
// window's pictures were first read by refuse it.
inline constexpr std::int64_t kMostWholePictureBytes = std::int64_t{128} << 20;

// Whether a picture decoded whole would take more than kMostWholePictureBytes.
[[nodiscard]] constexpr bool PastWholePictureLimit(std::int64_t width, std::int64_t height) {
    return width * height * 4 > kMostWholePictureBytes;
}

// The most white space, comments or other text a picture written as text (XBM, plain PBM, PGM
// and PPM) may hold between two of its values: far more than any writer puts there, and little
// enough that a file of nothing else is refused as soon as it is read that far.
inline constexpr std::size_t kMostFillerBytes = std::size_t{1} << 20;

// How many of its first bytes tell a picture's format.
inline constexpr std::size_t kFormatSignatureBytes = 12;

// Whether the first bytes of some data begin a picture in a format Tilvane reads (PNG, JPEG,
// GIF, BMP, ICO and CUR, TIFF, WebP, PBM/PGM/PPM, XPM, XBM), by the signature each format
// starts with. Anything else is no picture, whatever follows.
[[nodiscard]] bool StartsLikeAPicture(std::string_view firstBytes);

// How many first bytes hold every header that HeaderRefusal reads: a GIF's screen descriptor,
// its largest colour table and the byte after it.
inline constexpr std::size_t kHeaderBytes = 1024;

// Why the headers at the start of a picture's bytes already show that it cannot be decoded,
// where they are enough to tell (a PNG whose first chunk is no header of a picture with width
// and height, a GIF whose first block is none that GIF has, a BMP of no width or height); empty
// when they show nothing wrong or end too soon. Data refused here need not be read further.
[[nodiscard]] std::string HeaderRefusal(std::string_view firstBytes);

} // namespace tilvane::picture
