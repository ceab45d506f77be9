#pragma once

#include <cstddef>
#include <cstdint>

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

// The most bytes a picture may hold before the data of its first row: its headers, text,
// colour profiles and chunks or segments of no use. Far more than any writer puts there; past it
// a file that only starts as a picture is refused without being read to its end.
inline constexpr std::size_t kMostBytesBeforeRows = std::size_t{16} << 20;

// The least a reader may decode to give the area its rows, however wide the picture. A reader
// that decodes whole rows (or whole tiles) of a picture wider than the area may decode at most
// this, or twice the part the area shows where that is more: so a picture 2^27 pixels wide is
// refused at once rather than decoded for seconds, while any picture no wider than the area,
// and a wide one on a small area, is read.
inline constexpr std::int64_t kLeastDecodingBudget = std::int64_t{256} << 20;

// Whether decoding `decoded` bytes, to give the area the `shown` bytes of its part of the rows
// (in the same bytes a pixel), is past the budget.
[[nodiscard]] constexpr bool PastDecodingBudget(std::int64_t decoded, std::int64_t shown) {
    return decoded > kLeastDecodingBudget && decoded > 2 * shown;
}

// The most white space, comments or other text a picture written as text (XBM, plain PBM, PGM
// and PPM) may hold between two of its values: far more than any writer puts there, and little
// enough that a file of nothing else is refused as soon as it is read that far.
inline constexpr std::size_t kMostFillerBytes = std::size_t{1} << 20;

// A JPEG decoded whole (progressive, or its colours in separate scans, in a file of its own or
// inside a TIFF) keeps every coefficient of the picture, two bytes a sample, until its last scan:
// past this budget it is refused before decoding.
inline constexpr std::int64_t kMostJpegCoefficientBytes = std::int64_t{200} << 20;

} // namespace tilvane::picture
