/*
 * Tests BuildCharMap and ConvertTiles. They read each selected 8-by-8 tile from a surface and turn
 * every pixel into one of four shades, packed two bits per pixel into one 16-bit word per row.
 * Each pixel read gets a preview shade drawn back onto it. The words are written as a C array or
 * as GNU assembler. The test surfaces offer only Read and Draw: RecordingSurface logs the order of
 * accesses, and UnreadableSurface answers kUnreadablePixel. A build overwrites the pixels it
 * reads, which one test checks outright. ReferenceCharMap restates the text format in the plainest
 * form and is compared with the writer on random pictures.
 */
#include "core/char_map_writer.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tilvane::core {
namespace {

constexpr PackedColour kBlack = PackColour(0, 0, 0);
constexpr PackedColour kWhite = PackColour(255, 255, 255);
// The whole grid is 32 by 16 tiles, or 512, whose last tile, (31, 15), covers pixels 248 to 255 by
// 120 to 127.
constexpr TileSelection kWholeGrid{0, 0, 32, 16};

// Splits on CR LF only, the writer's default break; the piece after the last break is always kept,
// so the closing "};" becomes the final line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

// Remembers every read and draw in order; reads answer from a memory surface.
struct RecordingSurface {
    // One logged access: kind 'r' for a read or 'd' for a draw, at pixel (x, y); the defaulted
    // equality lets a whole log be compared with an expected vector.
    struct Access {
        char kind;
        int x;
        int y;
        friend bool operator==(const Access&, const Access&) = default;
    };

    MemorySurface pixels;
    std::vector<Access> accesses;

    PackedColour Read(int x, int y) {
        accesses.push_back({'r', x, y});
        return pixels.Read(x, y);
    }
    void Draw(int x, int y, PackedColour colour) {
        accesses.push_back({'d', x, y});
        pixels.Draw(x, y, colour);
    }
};

// A picture area none of whose pixels can be read.
struct UnreadableSurface {
    int draws = 0;
    PackedColour Read(int, int) const { return kUnreadablePixel; }
    void Draw(int, int, PackedColour) { ++draws; }
};

// With one tile the only value is the last, so it has no comma; with comments, two spaces stand
// before "//" in its place.
constexpr const char* kOneBlackTileWithComments = "static HWORD chCharMap[] = {\r\n"
                                                  "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000,"
                                                  " 0x0000, 0x0000, 0x0000  // Char 0\r\n"
                                                  "};";
constexpr const char* kOneBlackTileWithoutComments = "static HWORD chCharMap[] = {\r\n"
                                                     "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000,"
                                                     " 0x0000, 0x0000, 0x0000\r\n"
                                                     "};";

TEST(BuildCharMap, OneBlackTileMatchesTheWorkedExample) {
    for (const bool comments : {true, false}) {
        MemorySurface surface(kBlack);
        EXPECT_EQ(BuildCharMap({0, 0, 1, 1}, surface, {.comments = comments}),
                  comments ? kOneBlackTileWithComments : kOneBlackTileWithoutComments);
    }
}

TEST(BuildCharMap, PacksTheLeftmostPixelIntoTheLowestBits) {
    const PackedColour greyOfLevel[] = {PackColour(0, 0, 0), PackColour(100, 100, 100),
                                        PackColour(180, 180, 180), kWhite};
    // Levels 1, 2, 3, 0, 0, 0, 0, 3 pack column c into bits 2c and 2c+1: 1 + 2·4 + 3·16 = 0x39,
    // plus 3 << 14 = 0xC000, giving 0xC039.
    const int levels[] = {1, 2, 3, 0, 0, 0, 0, 3};
    MemorySurface surface;
    for (int c = 0; c < kTileEdge; ++c) {
        surface.Draw(c, 0, greyOfLevel[levels[c]]);
    }
    // The first index is the tile and the second its pixel row, here the top row of the only tile.
    EXPECT_EQ(ConvertTiles({0, 0, 1, 1}, surface)[0][0], 0xC039);
}

TEST(BuildCharMap, WholeGridNumbersEveryTileAndEndsWithoutLineBreak) {
    MemorySurface surface(kWhite);
    const std::string text = BuildCharMap(kWholeGrid, surface, {.comments = true});
    const std::vector<std::string> lines = SplitLines(text);

    // The header line, one line for each of the 512 tiles, and the closing line.
    ASSERT_EQ(lines.size(), 1u + 512u + 1u);
    EXPECT_EQ(lines.front(), "static HWORD chCharMap[] = {");
    const std::string values = "    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF";
    for (int tile = 0; tile < 511; ++tile) {
        ASSERT_EQ(lines[1 + tile], values + ", // Char " + std::to_string(tile)) << tile;
    }
    // The last tile's line has two spaces where the other lines have ", ".
    EXPECT_EQ(lines[512], values + "  // Char 511");
    EXPECT_EQ(lines.back(), "};");
    // The text ends at "};" with no line break after it.
    EXPECT_TRUE(text.ends_with("// Char 511\r\n};"));
}

TEST(BuildCharMap, WithoutCommentsOnlyTheLastValueLosesItsComma) {
    MemorySurface surface(kBlack);
    const std::vector<std::string> lines =
        SplitLines(BuildCharMap({3, 4, 2, 1}, surface, {.comments = false}));
    const std::string values = "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000";
    EXPECT_EQ(lines, (std::vector<std::string>{"static HWORD chCharMap[] = {", values + ",", values,
                                               "};"}));
}

TEST(BuildCharMap, VisitsTheTilePixelsRowByRowDrawingEachAfterItsRead) {
    RecordingSurface surface;
    BuildCharMap({31, 15, 1, 1}, surface, {.comments = true});

    std::vector<RecordingSurface::Access> expected;
    // The tile at (31, 15) is visited row by row, left to right, and each pixel is drawn right
    // after it is read, before the next read.
    for (int y = 120; y < 128; ++y) {
        for (int x = 248; x < 256; ++x) {
            expected.push_back({'r', x, y});
            expected.push_back({'d', x, y});
        }
    }
    EXPECT_EQ(surface.accesses, expected);
}

// Unreadable pixels add no bits, so the text equals that of an all-black surface, and nothing is
// drawn.
TEST(BuildCharMap, UnreadablePixelsGiveZeroesAndNoPreview) {
    UnreadableSurface surface;
    const std::string text = BuildCharMap(kWholeGrid, surface, {.comments = true});
    EXPECT_EQ(surface.draws, 0);
    MemorySurface black(kBlack);
    EXPECT_EQ(text, BuildCharMap(kWholeGrid, black, {.comments = true}));
}

// Grey 200 is 0xC8C8C8, shade 2 in every pixel, so every word is 0xAAAA and the preview drawn is
// 0xC0. The second build reads 0xC0, which is shade 0, writes zeros and draws 0x40, the same
// packed value as PackColour(64, 0, 0).
TEST(BuildCharMap, SecondBuildOverTheSameSurfaceReadsOnlyPreviews) {
    MemorySurface surface(PackColour(200, 200, 200));
    const std::string first = BuildCharMap(kWholeGrid, surface, {.comments = false});
    const std::string second = BuildCharMap(kWholeGrid, surface, {.comments = false});

    EXPECT_NE(first.find("0xAAAA"), std::string::npos);
    EXPECT_EQ(second.find("0xAAAA"), std::string::npos);
    MemorySurface black(kBlack);
    EXPECT_EQ(second, BuildCharMap(kWholeGrid, black, {.comments = false}));
    for (int y = 0; y < MemorySurface::kHeight; ++y) {
        for (int x = 0; x < MemorySurface::kWidth; ++x) {
            ASSERT_EQ(surface.Read(x, y), PackColour(64, 0, 0)) << x << ", " << y;
        }
    }
}

// A width or height of zero or less gives no tiles, so the declaration is empty and the surface is
// never touched.
TEST(BuildCharMap, SelectionsWithoutTilesGiveAnEmptyDeclaration) {
    const TileSelection empty[] = {{0, 0, 0, 0}, {5, 5, 3, 0}, {4, 4, -1, 2}, {40, 40, -5, -5}};
    for (const TileSelection& selection : empty) {
        for (const bool comments : {true, false}) {
            RecordingSurface surface;
            EXPECT_EQ(BuildCharMap(selection, surface, {.comments = comments}),
                      "static HWORD chCharMap[] = {\r\n};");
            EXPECT_TRUE(surface.accesses.empty());
        }
    }
}

// Every selected tile gets its line. A pixel off the picture area cannot be read: it adds no bits
// and gets no preview, while the pixels on the area convert as usual.
TEST(BuildCharMap, TilesOffTheGridWriteZeroRowsAndDrawNothing) {
    const struct {
        const char* name;
        TileSelection selection;
        int tilesOnGrid;
    } cases[] = {
        {"past the right edge", {31, 0, 3, 1}, 1},
        {"past the bottom edge", {0, 15, 1, 2}, 1},
        {"left of and above the grid", {-1, -1, 2, 2}, 1},
        {"wholly off the grid", {32, 16, 2, 1}, 0},
        {"far off the grid", {-40, -40, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        RecordingSurface surface;
        surface.pixels = MemorySurface(kWhite);
        const std::vector<std::string> lines =
            SplitLines(BuildCharMap(c.selection, surface, {.comments = false}));
        // TileCount counts tiles off the grid too: {-1, -1, 2, 2} gives four lines, of which only
        // tile (0, 0) is white.
        const long long tiles = c.selection.TileCount();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(tiles + 2)) << c.name;
        int whiteTiles = 0;
        int zeroTiles = 0;
        for (long long tile = 0; tile < tiles; ++tile) {
            const std::string& line = lines[static_cast<std::size_t>(1 + tile)];
            whiteTiles += line.starts_with("    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, "
                                           "0xFFFF, 0xFFFF");
            zeroTiles += line.starts_with("    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, "
                                          "0x0000, 0x0000");
        }
        EXPECT_EQ(whiteTiles, c.tilesOnGrid) << c.name;
        EXPECT_EQ(zeroTiles, tiles - c.tilesOnGrid) << c.name;
        const auto draws = std::count_if(surface.accesses.begin(), surface.accesses.end(),
                                         [](const auto& access) { return access.kind == 'd'; });
        // Only pixels on the grid are drawn, 64 for each tile on the grid.
        EXPECT_EQ(draws, c.tilesOnGrid * 64) << c.name;
        // Every pixel of every selected tile is read, on the grid or off it.
        EXPECT_EQ(surface.accesses.size(), static_cast<std::size_t>(tiles * 64 + draws)) << c.name;
    }
}

TEST(BuildCharMap, WritesTheArrayNameAndLineBreakItIsGiven) {
    MemorySurface surface(kBlack);
    // Options left unset keep their defaults: the name chCharMap, CR LF breaks and comments on.
    EXPECT_EQ(BuildCharMap({0, 0, 1, 1}, surface, {.arrayName = "tiles_2"}),
              "static HWORD tiles_2[] = {\r\n"
              "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000  // Char 0\r\n"
              "};");
    EXPECT_EQ(BuildCharMap({0, 0, 1, 1}, surface, {.lineBreak = kLineFeed}),
              "static HWORD chCharMap[] = {\n"
              "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,"
              " 0x0000, 0x0000  // Char 0\n"
              "};");
    EXPECT_EQ(BuildCharMap({0, 0, 2, 1}, surface,
                           {.arrayName = "t", .lineBreak = kLineFeed, .comments = false}),
              "static HWORD t[] = {\n"
              "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,\n"
              "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000\n"
              "};");
}

// Worked by hand from the directives GNU as takes on every target.
TEST(BuildCharMap, WritesGnuAssemblerAndOtherDeclarationWords) {
    MemorySurface surface(kBlack);
    EXPECT_EQ(BuildCharMap(
                  {0, 0, 2, 1}, surface,
                  {.arrayName = "tiles", .lineBreak = kLineFeed, .syntax = Syntax::GnuAssembler}),
              "    .section .rodata\n"
              "    .balign 2\n"
              "    .global tiles\n"
              "tiles:\n"
              "    .hword 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000"
              " /* Char 0 */\n"
              "    .hword 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000"
              " /* Char 1 */\n");
    EXPECT_EQ(
        BuildCharMap({0, 0, 1, 1}, surface, {.comments = false, .syntax = Syntax::GnuAssembler}),
        "    .section .rodata\r\n    .balign 2\r\n    .global chCharMap\r\nchCharMap:\r\n"
        "    .hword 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000\r\n");
    // The declaration words replace "static HWORD" and leave the rest of the C layout unchanged.
    EXPECT_EQ(BuildCharMap({0, 0, 1, 1}, surface,
                           {.comments = false, .declarationWords = "static const uint16_t"}),
              "static const uint16_t chCharMap[] = {\r\n"
              "    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000\r\n"
              "};");
}

// A selection starting at tile (5, 3) still numbers its four tiles from 0 to 3.
TEST(BuildCharMap, CommentNumbersCountFromZeroWhereverTheSelectionStarts) {
    MemorySurface surface;
    const std::vector<std::string> lines =
        SplitLines(BuildCharMap({5, 3, 2, 2}, surface, {.comments = true}));
    ASSERT_EQ(lines.size(), 6u);
    for (int tile = 0; tile < 4; ++tile) {
        EXPECT_TRUE(lines[1 + tile].ends_with("// Char " + std::to_string(tile)))
            << lines[1 + tile];
    }
}

// Written the slow and plain way, straight from the text format, to check the fast writer on
// random pictures and selections.
std::string ReferenceCharMap(const TileSelection& s, MemorySurface& surface, bool comments) {
    std::string text = "static HWORD chCharMap[] = {\r\n";
    int tile = -1;
    for (int ty = s.SelY; ty < s.SelY + s.SelHeight; ++ty) {
        for (int tx = s.SelX; tx < s.SelX + s.SelWidth; ++tx) {
            ++tile;
            text += "   ";
            for (int r = 0; r < 8; ++r) {
                int row = 0;
                for (int c = 0; c < 8; ++c) {
                    const PackedColour colour = surface.Read(8 * tx + c, 8 * ty + r);
                    int level = -1;
                    PackedColour preview = 0;
                    // The four shade ranges meet at 0x464646/0x464647, 0x8C8C8C/0x8C8C8D and
                    // 0xD2D2D2/0xD2D2D3; each has its own preview colour.
                    if (colour >= 0 && colour <= 0x464646) {
                        level = 0, preview = 0x40;
                    } else if (colour >= 0x464647 && colour <= 0x8C8C8C) {
                        level = 1, preview = 0x80;
                    } else if (colour >= 0x8C8C8D && colour <= 0xD2D2D2) {
                        level = 2, preview = 0xC0;
                    } else if (colour >= 0xD2D2D3 && colour <= 0xFFFFFF) {
                        level = 3, preview = 0xFF;
                    }
                    // A colour below 0 or above 0xFFFFFF gets no level, so it adds no bits and
                    // gets no preview drawn.
                    if (level >= 0) {
                        surface.Draw(8 * tx + c, 8 * ty + r, preview);
                        int weight = 1;
                        // The weight is 4 to the power c, so column c lands in bits 2c and 2c+1;
                        // the largest row, all shade 3, is 0xFFFF.
                        for (int i = 0; i < c; ++i) {
                            weight *= 4;
                        }
                        row += level * weight;
                    }
                }
                char hex[16];
                std::snprintf(hex, sizeof hex, "%X", row);
                // The row is padded to four upper-case hex digits, for example 0x39 becomes
                // "0x0039".
                text += " 0x" + std::string(4 - std::string(hex).size(), '0') + hex + ",";
            }
            text += comments ? " // Char " + std::to_string(tile) + "\r\n" : "\r\n";
        }
    }
    if (const auto comma = text.rfind(','); comma != std::string::npos) {
        text.replace(comma, 1, comments ? " " : "");
    }
    return text + "};";
}

TEST(BuildCharMap, AgreesWithThePlainReferenceOnRandomPictures) {
    // The fixed seed makes every round the same from run to run, so a failing round can be rerun.
    std::mt19937 random(20021212);
    // Both sides of every range boundary, plus values outside 0..0xFFFFFF that neither writer may
    // give a shade.
    const PackedColour edges[] = {0,        0x464646, 0x464647, 0x8C8C8C,  0x8C8C8D, 0xD2D2D2,
                                  0xD2D2D3, 0xFFFFFF, -1,       0x1000000, INT32_MIN};
    // The pick covers 0 to 22 inclusive; 11 of those 23 values index the edges, so about half the
    // pixels are edge colours.
    std::uniform_int_distribution<int> pick(0, 2 * std::size(edges));
    std::uniform_int_distribution<PackedColour> anyColour(0, 0xFFFFFF);
    for (int round = 0; round < 40; ++round) {
        MemorySurface fast;
        for (int y = 0; y < MemorySurface::kHeight; ++y) {
            for (int x = 0; x < MemorySurface::kWidth; ++x) {
                const auto k = static_cast<std::size_t>(pick(random));
                fast.Draw(x, y, k < std::size(edges) ? edges[k] : anyColour(random));
            }
        }
        // Each writer draws previews over what it reads, so each gets its own copy of the same
        // pixels.
        MemorySurface slow = fast;
        const auto x = static_cast<int>(random() % 32);
        const auto y = static_cast<int>(random() % 16);
        // With x in 0..31 and a width from 1 to 32 − x (and the same for y over 16 rows), every
        // random selection lies wholly on the grid.
        const auto w = static_cast<int>(1 + random() % static_cast<unsigned>(32 - x));
        const auto h = static_cast<int>(1 + random() % static_cast<unsigned>(16 - y));
        const TileSelection selection{x, y, w, h};
        const bool comments = round % 2 == 0;

        ASSERT_EQ(BuildCharMap(selection, fast, {.comments = comments}),
                  ReferenceCharMap(selection, slow, comments))
            << "round " << round;
        // The previews must match too, pixel for pixel, not just the text.
        for (int py = 0; py < MemorySurface::kHeight; ++py) {
            for (int px = 0; px < MemorySurface::kWidth; ++px) {
                ASSERT_EQ(fast.Read(px, py), slow.Read(px, py))
                    << "round " << round << " pixel " << px << ", " << py;
            }
        }
    }
}

} // namespace
} // namespace tilvane::core
