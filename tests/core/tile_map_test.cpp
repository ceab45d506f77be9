/*
 * Checks, against values worked by hand, how placements pack into 16-bit map entries and how lists
 * of entries are written out as C source, GNU assembler or little-endian bytes.
 */
#include "core/tile_map.h"

#include <gtest/gtest.h>

namespace tilvane::core {
namespace {

TEST(MapEntry, BitsWorkedByHand) {
    // char 5: 0x0005; vertical flip 0x1000; horizontal flip 0x2000; palette 2: 0x8000.
    EXPECT_EQ(PackMapEntry(5, {0, false, false}, 0), 0x0005);
    EXPECT_EQ(PackMapEntry(5, {0, false, true}, 0), 0x1005);
    EXPECT_EQ(PackMapEntry(5, {0, true, false}, 0), 0x2005);
    // 2047 = 0x7FF fills the char bits, both flips add 0x3000 and palette 3 adds 0xC000, giving
    // 0xF7FF.
    EXPECT_EQ(PackMapEntry(2047, {0, true, true}, 3), 0xF7FF);
    EXPECT_EQ(PackMapEntry(0, {}, 2), 0x8000);
    const MapEntry read = UnpackMapEntry(0xF7FF);
    EXPECT_EQ(read.charNumber, 2047);
    EXPECT_TRUE(read.horizontalFlip);
    EXPECT_TRUE(read.verticalFlip);
    // Bit 11 and the palette are not part of what an entry draws.
    EXPECT_EQ(UnpackMapEntry(0xC805).charNumber, 5);
}

TEST(MapEntries, CountCharsFromTheBaseWithThePalette) {
    const std::vector<Placement> placements{{0, false, false}, {1, true, false}, {0, false, true}};
    // Each entry's char is the base plus the placement's char. For the second placement, 0x100 + 1
    // = 0x101, palette 1 adds 0x4000 and the horizontal flip 0x2000, giving 0x6101.
    EXPECT_EQ(MapEntries(placements, 0x100, 1),
              (std::vector<std::uint16_t>{0x4100, 0x6101, 0x5100}));
}

using Entries = std::vector<std::uint16_t>;

// The second argument is the number of entries on a line, so five entries at two a line leave one
// on the last line.
TEST(WriteMap, OneLineARowOfTilesNoCommentsNoCommaAtTheEnd) {
    EXPECT_EQ(
        WriteMap(Entries{0x0000, 0x0001, 0x2000, 0x0002, 0x0003}, 2, {.arrayName = "chBgMap"}),
        "static HWORD chBgMap[] = {\r\n"
        "    0x0000, 0x0001,\r\n"
        "    0x2000, 0x0002,\r\n"
        "    0x0003\r\n"
        "};");
    // A lineBreak of kLineFeed replaces the default carriage return and line feed.
    EXPECT_EQ(WriteMap(Entries{7}, 32, {.arrayName = "m", .lineBreak = kLineFeed}),
              "static HWORD m[] = {\n    0x0007\n};");
}

TEST(WriteMap, AssemblerHasALineOfItsOwnARowOfTiles) {
    EXPECT_EQ(WriteMap(Entries{1, 2, 0x3001}, 2,
                       {.arrayName = "m", .lineBreak = "\n", .syntax = Syntax::GnuAssembler}),
              "    .section .rodata\n    .balign 2\n    .global m\nm:\n"
              "    .hword 0x0001, 0x0002\n"
              "    .hword 0x3001\n");
}

TEST(LittleEndianWords, TwoBytesAWordLowFirst) {
    EXPECT_EQ(LittleEndianWords(std::vector<std::uint16_t>{0x1234, 0xABCD}),
              std::string("\x34\x12\xCD\xAB", 4));
}

} // namespace
} // namespace tilvane::core
