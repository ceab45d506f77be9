#pragma once

#include "core/compositing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tilvane::picture {

// The pixels of a device-independent bitmap, as BMP files and icons both store them: rows
// padded to 32 bits; pixels of 1, 2, 4 or 8 bits indexing a palette of blue-green-red entries
// (picture/palette_indices.h), or pixels of 16, 24 or 32 bits.

// The bytes of a stored row `width` pixels wide.
[[nodiscard]] constexpr std::int64_t BitmapStride(std::int64_t width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// `count` palette entries from `at`, each `entryBytes` long (3, or 4 with a byte unused), blue
// first; none when they run past the bytes.
[[nodiscard]] std::optional<std::vector<core::Argb>>
ReadPalette(std::string_view bytes, std::size_t at, std::size_t count, std::size_t entryBytes);

} // namespace tilvane::picture
