#pragma once

#include "picture/bmp_header.h"

#include <optional>
#include <string>
#include <string_view>

namespace tilvane::picture {

// Whether a BMP's headers say its pixels are run-length encoded (RLE8 or RLE4).
[[nodiscard]] bool IsRunLength(const BmpHeaders& headers);

// A run-length encoded BMP (RLE8 or RLE4), its headers read, as an uncompressed 8-bit BMP of its
// top rows, at most `keptRows` of them, with every pixel the runs skip (an early end of line or of
// the picture, a delta jump, data that ends early) at colour index 0. Qt's reader leaves such
// pixels as whatever memory held, a different picture each time. Every run is walked, but only the
// kept rows take memory. None when the data is no RLE BMP with sane headers.
[[nodiscard]] std::optional<std::string>
UncompressedFromRle(std::string_view bmp, const BmpHeaders& headers, int keptRows);

} // namespace tilvane::picture
