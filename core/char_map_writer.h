#pragma once

#include "core/pixel_surface.h"
#include "core/shade_classifier.h"
#include "core/tile_selection.h"
#include "core/tile_set.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::core {

// The declaration reads "static HWORD <name>[] = {", a line break, one line a tile, then "};".
inline constexpr std::string_view kDeclarationWords = "static HWORD";
inline constexpr std::string_view kElementType = kDeclarationWords.substr(7);
inline constexpr std::string_view kArrayOpening = "[] = {";
inline constexpr std::string_view kCharMapFooter = "};";
inline constexpr std::string_view kCharMapName = "chCharMap";
inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kLineFeed = "\n";

// How chars and maps are written: as a C array declaration; as GNU assembler directives that the
// assembler of every target reads (a read-only section, 2-byte alignment, a global label, then
// ".hword" lines); or as the bare 16-bit values, little-endian, two bytes each, no text at all.
enum class Syntax { C, GnuAssembler, Words };

// How the char map text is written. The defaults are the window's: the array chCharMap, CR LF
// line breaks, each tile's number as a comment, in C declared "static HWORD". The name must be a
// C identifier, and the declaration words C words separated by single spaces; the caller checks
// both.
struct CharMapFormat {
    std::string_view arrayName = kCharMapName;
    std::string_view lineBreak = kLineBreak;
    bool comments = true;
    Syntax syntax = Syntax::C;
    std::string_view declarationWords = kDeclarationWords;
};

// The text up to the first tile's line (C or assembler): "static HWORD <name>[] = {" and the line
// break, or the assembler's section, alignment, global and label lines.
[[nodiscard]] std::string CharMapHeader(const CharMapFormat& format);

// What a line of values starts with: the C text's indent, or the assembler's ".hword".
[[nodiscard]] std::string_view TileIndent(Syntax syntax);

// Two bits a pixel; the leftmost pixel of a row sits in the least significant bits.
constexpr int PackLevel(int rowValue, int column, ShadeLevel level) {
    return rowValue | (static_cast<int>(level) << (2 * column));
}

// What a syntax writes around the row values (char_map_writer.cpp).
struct SyntaxPieces;

// The char map text as it is written, a line a tile. Writes into a buffer sized once for the
// whole selection, so no row value costs an allocation or a formatting call.
class CharMapText {
  public:
    CharMapText(long long tileCount, const CharMapFormat& format);

    // The tile's line: the indent (in assembler the ".hword" directive), its eight row values,
    // the comment with its number and the line break.
    void AppendTile(const Tile& tile);
    // C: drops the comma after the very last value (a space stands in its place with comments
    // on, so the comment keeps its column) and closes the declaration, with no line break after
    // it. Assembler: every line is whole already, its line break included.
    [[nodiscard]] std::string Finish() &&;

  private:
    // " 0xHHHH," for every row value.
    static constexpr std::size_t kRowLength = 8;

    template <const SyntaxPieces& Pieces> char* AppendTileIn(const Tile& tile);

    [[nodiscard]] std::size_t LongestTileLine() const;

    std::string text_;
    std::size_t used_ = 0;
    int tileNumber_ = -1;
    CharMapFormat format_;
    std::array<char, 2> lineBreak_{};
};

// Pixel c of a row is read, classified and its preview drawn before pixel c + 1 is read: every
// pixel is read exactly once, and a surface that shows what it draws sees the previews appear in
// reading order. A pixel without a level adds nothing and gets no preview. `OnArea`: every pixel
// of the row is known to lie on the picture area, and the surface's unchecked access is used.
template <bool OnArea, PixelSurface Surface>
int ConvertRowOfPixels(Surface& surface, int left, int y) {
    int rowValue = 0;
    for (int column = 0; column < kTileEdge; ++column) {
        const int x = left + column;
        PackedColour colour = kUnreadablePixel;
        if constexpr (OnArea) {
            colour = surface.ReadOnArea(x, y);
        } else {
            colour = surface.Read(x, y);
        }
        if (const Shade shade = ClassifyShade(colour); shade.level != ShadeLevel::None) {
            if constexpr (OnArea) {
                surface.DrawOnArea(x, y, shade.preview);
            } else {
                surface.Draw(x, y, shade.preview);
            }
            rowValue = PackLevel(rowValue, column, shade.level);
        }
    }
    return rowValue;
}

// Whether every pixel of the selection lies on the picture area, so that a surface's unchecked
// access may be used throughout.
constexpr bool LiesOnArea(const TileSelection& selection) {
    return selection.SelX >= 0 && selection.SelY >= 0 &&
           selection.SelWidth <= kGridColumns - selection.SelX &&
           selection.SelHeight <= kGridRows - selection.SelY;
}

// Converts the selected tiles in the writer's order, tile rows top to bottom and tiles left to
// right within a row of tiles, handing each tile's row values to `use`.
template <bool OnArea, PixelSurface Surface, typename UseTile>
void ConvertEachTile(const TileSelection& selection, Surface& surface, UseTile& use) {
    for (int ty = selection.SelY; ty < selection.SelY + selection.SelHeight; ++ty) {
        for (int tx = selection.SelX; tx < selection.SelX + selection.SelWidth; ++tx) {
            Tile tile{};
            for (int r = 0; r < kTileEdge; ++r) {
                tile[r] = static_cast<std::uint16_t>(
                    ConvertRowOfPixels<OnArea>(surface, tx * kTileEdge, ty * kTileEdge + r));
            }
            use(tile);
        }
    }
}

// The bounds are checked once for the whole selection where the surface can skip its own
// checks, and pixel by pixel otherwise.
template <PixelSurface Surface, typename UseTile>
void ConvertSelectedTiles(const TileSelection& selection, Surface& surface, UseTile use) {
    if constexpr (UncheckedPixelSurface<Surface>) {
        if (LiesOnArea(selection)) {
            ConvertEachTile<true>(selection, surface, use);
            return;
        }
    }
    ConvertEachTile<false>(selection, surface, use);
}

// The selected tiles' row values, in the writer's order, reading and drawing exactly as
// BuildCharMap does: the one road from a picture to its tiles, whatever is written of them.
template <PixelSurface Surface>
std::vector<Tile> ConvertTiles(const TileSelection& selection, Surface& surface) {
    std::vector<Tile> tiles;
    tiles.reserve(static_cast<std::size_t>(std::max(selection.TileCount(), 0LL)));
    ConvertSelectedTiles(selection, surface, [&tiles](const Tile& tile) { tiles.push_back(tile); });
    return tiles;
}

// The given tiles written as `format` says: in C or assembler one line of eight row values a
// tile, as words 16 bytes a tile.
[[nodiscard]] std::string WriteCharMap(const std::vector<Tile>& tiles, const CharMapFormat& format);

// The window's char map: the selected tiles converted (ConvertTiles) and written (WriteCharMap).
// Every selected tile gets its line, on the grid or not: the surface answers for its own bounds,
// and a pixel it cannot read has no level, so a tile off the picture area writes 0x0000 rows and
// draws nothing.
template <PixelSurface Surface>
std::string BuildCharMap(const TileSelection& selection, Surface& surface,
                         const CharMapFormat& format) {
    return WriteCharMap(ConvertTiles(selection, surface), format);
}

} // namespace tilvane::core
