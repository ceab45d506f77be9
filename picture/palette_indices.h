#pragma once

#include "core/outcome.h"

#include <cstddef>
#include <cstdint>

namespace tilvane::picture {

// A palette picture stores each pixel as an index into its palette. Rows of 1, 2 or 4 bits a
// pixel pack several into a byte, the leftmost pixel in the top bits, as BMP files, icons and
// TIFF files all store them.
[[nodiscard]] constexpr unsigned PackedIndexAt(const unsigned char* row, int x, int bits) {
    if (bits == 8) {
        return row[x];
    }
    const int perByte = 8 / bits;
    const int shift = 8 - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}

// Refused at the first of `count` indices that lies past a palette of `colours` entries: a
// damaged picture names no colour there, and its index is no shade either.
[[nodiscard]] core::Outcome<> IndicesWithin(const std::uint8_t* indices, int count,
                                            std::size_t colours);

} // namespace tilvane::picture
