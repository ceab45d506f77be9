#include "core/near_chars.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tilvane::core {

namespace {

// A tile's eight rows as two 64-bit words, the first four rows in the first.
struct PackedTile {
    std::uint64_t top = 0;
    std::uint64_t bottom = 0;
};

PackedTile Packed(const Tile& tile) {
    PackedTile packed;
    std::memcpy(&packed.top, tile.data(), sizeof packed.top);
    std::memcpy(&packed.bottom, tile.data() + 4, sizeof packed.bottom);
    return packed;
}

// The ones of a word whose ones lie at even places only, summed in each byte (at most 4).
std::uint64_t OnesInEachByte(std::uint64_t evenOnes) {
    constexpr std::uint64_t kPairs = 0x3333333333333333u;
    constexpr std::uint64_t kNibbles = 0x0F0F0F0F0F0F0F0Fu;
    const std::uint64_t pairs = (evenOnes & kPairs) + (evenOnes >> 2 & kPairs);
    return (pairs & kNibbles) + (pairs >> 4 & kNibbles);
}

// The 2-bit fields that differ, counted without the processor's population count, which the
// baseline x86-64 the program is built for lacks: each field's two bits folded into its low
// bit, the ones summed in each byte, then the bytes summed.
int Apart(const PackedTile& a, const PackedTile& b) {
    constexpr std::uint64_t kLowBits = 0x5555555555555555u;
    constexpr std::uint64_t kBytes = 0x0101010101010101u;
    const std::uint64_t top = a.top ^ b.top;
    const std::uint64_t bottom = a.bottom ^ b.bottom;
    const std::uint64_t bytes = OnesInEachByte((top | top >> 1) & kLowBits) +
                                OnesInEachByte((bottom | bottom >> 1) & kLowBits);
    return static_cast<int>((bytes * kBytes) >> 56);
}

} // namespace

int PixelsApart(const Tile& a, const Tile& b) {
    return Apart(Packed(a), Packed(b));
}

NearChars FindNearChars(std::span<const Tile> chars, std::size_t firstLater, int most, bool flips,
                        std::uint64_t budget) {
    NearChars found;
    // The chars packed as far as they are compared, so a comparison stopped early holds only
    // the chars it reached.
    std::vector<PackedTile> packed;
    for (std::size_t earlier = 0; earlier < std::min(firstLater, chars.size()); ++earlier) {
        packed.push_back(Packed(chars[earlier]));
    }
    // A later char is compared with an earlier char's mirrors as its own mirrors are compared
    // with the earlier char: the pixels apart are the same.
    const std::size_t orientations = flips ? 4 : 1;
    std::uint64_t spent = 0;
    for (std::size_t later = firstLater; later < chars.size() && most > 0; ++later) {
        if (budget - spent < later * orientations) {
            found.stoppedAt = later;
            break;
        }
        spent += later * orientations;
        const Tile& tile = chars[later];
        const Tile horizontal = MirroredHorizontally(tile);
        const std::array<PackedTile, 4> mirrors = {Packed(tile), Packed(horizontal),
                                                   Packed(MirroredVertically(tile)),
                                                   Packed(MirroredVertically(horizontal))};
        NearChar nearest{later, 0, most + 1};
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            int pixels = Apart(mirrors[0], packed[earlier]);
            for (std::size_t m = 1; m < orientations; ++m) {
                pixels = std::min(pixels, Apart(mirrors[m], packed[earlier]));
            }
            if (pixels > 0 && pixels < nearest.pixels) {
                nearest.pixels = pixels;
                nearest.earlier = earlier;
            }
        }
        if (nearest.pixels <= most) {
            found.found.push_back(nearest);
        }
        packed.push_back(mirrors[0]);
    }
    std::stable_sort(found.found.begin(), found.found.end(),
                     [](const NearChar& a, const NearChar& b) { return a.pixels < b.pixels; });
    return found;
}

} // namespace tilvane::core
