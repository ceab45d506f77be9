#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether the bytes are a BMP whose headers say its pixels are run-length encoded (RLE8 or RLE4).
[[nodiscard]] bool IsRunLengthBmp(std::string_view bytes);

// A run-length encoded BMP (RLE8 or RLE4) as an uncompressed 8-bit BMP of its top rows, at most
// `keptRows` of them, with every pixel the runs skip (an early end of line or of the picture, a
// delta jump, data that ends early) at colour index 0. Qt's reader leaves such pixels as
// whatever memory held, a different picture each time. Every run is walked, but only the kept
// rows take memory. None when the data is no RLE BMP with sane headers.
[[nodiscard]] std::optional<std::string> UncompressedFromRle(std::string_view bmp, int keptRows);

} // namespace tilvane::picture
