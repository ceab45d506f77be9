#pragma once

#include "core/output_syntax.h"
#include "core/tile_set.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::core {

// A map entry, 16 bits: the char number in bits 0-10, bit 11 clear, the vertical flip in bit 12,
// the horizontal flip in bit 13 and the palette in bits 14-15.
inline constexpr int kHighestCharNumber = 2047;
inline constexpr int kHighestPalette = 3;
inline constexpr std::uint16_t kCharNumberBits = 0x07FF;
inline constexpr int kVerticalFlipBit = 12;
inline constexpr int kHorizontalFlipBit = 13;
inline constexpr int kPaletteShift = 14;

inline constexpr std::string_view kMapName = "chBgMap";

// What an entry says, read back: palette bits and bit 11 are not needed to draw it.
struct MapEntry {
    int charNumber = 0;
    bool horizontalFlip = false;
    bool verticalFlip = false;
};

[[nodiscard]] constexpr std::uint16_t PackMapEntry(int charNumber, const Placement& placement,
                                                   int palette) {
    return static_cast<std::uint16_t>(
        (charNumber & kCharNumberBits) | int{placement.verticalFlip} << kVerticalFlipBit |
        int{placement.horizontalFlip} << kHorizontalFlipBit | palette << kPaletteShift);
}

[[nodiscard]] constexpr MapEntry UnpackMapEntry(std::uint16_t entry) {
    return {entry & kCharNumberBits, ((entry >> kHorizontalFlipBit) & 1) != 0,
            ((entry >> kVerticalFlipBit) & 1) != 0};
}

// The map of placed tiles, each char number counted from `base`.
[[nodiscard]] std::vector<std::uint16_t> MapEntries(const std::vector<Placement>& placements,
                                                    int base, int palette);

// The map as `format` says: in C "static HWORD <name>[] = {", a line break, one line of
// `rowLength` entries a row of tiles, indented as the char map's lines, then "};"; in assembler
// the char map's section, alignment, global and label lines, then a ".hword" line a row of tiles;
// as words two bytes an entry. Line breaks and declaration words as `format` says; comments never.
[[nodiscard]] std::string WriteMap(std::span<const std::uint16_t> entries, int rowLength,
                                   TextFormat format);

} // namespace tilvane::core
