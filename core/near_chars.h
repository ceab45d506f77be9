#pragma once

#include "core/tile_set.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tilvane::core {

// Chars a pixel or two apart, a stray pixel or an anti-aliasing leftover, cost a char each of
// the char memory a level shares with its font and sprites; merging them costs those pixels.

// The pixels in which two tiles differ in shade.
[[nodiscard]] int PixelsApart(const Tile& a, const Tile& b);

// A later char and the earlier char nearest it.
struct NearChar {
    std::size_t later = 0;
    std::size_t earlier = 0; // the lowest-numbered of the nearest
    int pixels = 0;          // at least 1: exact repeats are one char already

    friend bool operator==(const NearChar&, const NearChar&) = default;
};

struct NearChars {
    std::vector<NearChar> found; // nearest first, then by the later char's number
    // Where the comparison stopped before the last char, its budget spent: the chars before
    // this number were compared; none when every char was.
    std::optional<std::size_t> stoppedAt;
};

// Each char from `firstLater` on that lies within `most` pixels of an earlier char (with `flips`
// of one of the earlier char's mirrors too), with the nearest. Every later char is compared with
// every earlier one, its mirrors counted as comparisons of their own, until `budget` comparisons
// are spent.
[[nodiscard]] NearChars FindNearChars(std::span<const Tile> chars, std::size_t firstLater, int most,
                                      bool flips, std::uint64_t budget);

} // namespace tilvane::core
