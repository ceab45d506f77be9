#pragma once

#include "core/tile_selection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tilvane::core {

// A tile as the char map holds it: its eight row values, two bits a pixel, the leftmost pixel in
// the lowest bits.
using Tile = std::array<std::uint16_t, kTileEdge>;

// The tile mirrored left to right: the eight 2-bit fields of each row in reverse order.
[[nodiscard]] Tile MirroredHorizontally(const Tile& tile);
// The tile mirrored top to bottom: its rows in reverse order.
[[nodiscard]] Tile MirroredVertically(const Tile& tile);

// The row values of the tiles, one after another.
[[nodiscard]] std::vector<std::uint16_t> RowValues(const std::vector<Tile>& tiles);

// The tiles whose row values these are, eight a tile; the caller checks the count.
[[nodiscard]] std::vector<Tile> TilesOf(const std::vector<std::uint16_t>& rowValues);

// The shade level 0-3 of pixel (x, y) of the tile drawn with the mirrors given.
[[nodiscard]] constexpr int LevelAt(const Tile& tile, int x, int y, bool horizontalFlip,
                                    bool verticalFlip) {
    const int row = verticalFlip ? kTileEdge - 1 - y : y;
    const int column = horizontalFlip ? kTileEdge - 1 - x : x;
    return (tile[static_cast<std::size_t>(row)] >> (2 * column)) & 3;
}

// Where a tile of the screen finds its char: the char's index among the written ones and the
// mirrors that make the char into the tile.
struct Placement {
    int charIndex = 0;
    bool horizontalFlip = false;
    bool verticalFlip = false;

    friend bool operator==(const Placement&, const Placement&) = default;
};

// A screen's tiles written once each, and where each tile of the screen finds its char.
struct UniqueTiles {
    std::vector<Tile> chars;           // in the order first met
    std::vector<Placement> placements; // one a tile of the screen, in its order
};

// A char set built a tile at a time, so a screen of any size need not be held to be placed: a
// tile takes the lowest-numbered char it matches (as it is, or with `flips` mirrored, the
// orientations in the order below), or becomes a new char after the others. The chars given
// first keep their numbers, repeats among them too.
class CharSet {
  public:
    CharSet(std::vector<Tile> given, bool flips);
    CharSet(const CharSet&) = delete;
    CharSet& operator=(const CharSet&) = delete;
    ~CharSet();

    Placement Place(const Tile& tile);
    [[nodiscard]] const std::vector<Tile>& Chars() const { return chars_; }
    [[nodiscard]] std::vector<Tile> TakeChars() && { return std::move(chars_); }

  private:
    struct Written;
    std::vector<Tile> chars_;
    std::size_t givenCount_;
    bool flips_;
    std::unique_ptr<Written> written_;
};

// Each distinct tile once, in the order first met. With `flips`, a tile equal to a written one
// mirrored horizontally, vertically or both is not written again either; when several mirrors
// match, no mirror is preferred, then horizontal, then vertical, then both.
[[nodiscard]] UniqueTiles Deduplicate(const std::vector<Tile>& tiles, bool flips);

// The same onto a char set given first: its chars keep their numbers, repeats among them too,
// and the tiles that match none of them follow. A tile takes the lowest-numbered char it matches
// in any orientation (as it is, or with `flips` mirrored), and for that char the orientations in
// the order above.
[[nodiscard]] UniqueTiles Deduplicate(const std::vector<Tile>& given,
                                      const std::vector<Tile>& tiles, bool flips);

// Every tile as its own char, placed as it is: the placements of a screen written whole.
[[nodiscard]] UniqueTiles EveryTile(const std::vector<Tile>& tiles);

} // namespace tilvane::core
