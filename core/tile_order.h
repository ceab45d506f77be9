#pragma once

#include <cstddef>

namespace tilvane::core {

// The order in which the tiles of a rectangle are visited, converted and placed: row by row, or
// in objects (a sprite of 2 x 2 tiles, 1 x 2 for 8 x 16 pixels) visited row by row with their
// own tiles row by row; column by column instead with `columnMajor`, objects and the tiles in
// them alike.
struct TileOrder {
    int objectWidth = 1;
    int objectHeight = 1;
    bool columnMajor = false;

    [[nodiscard]] bool IsRows() const {
        return objectWidth == 1 && objectHeight == 1 && !columnMajor;
    }
    // How many tiles a line of a map holds in this order: an object's, a column's, or a row's.
    [[nodiscard]] int LineLength(int columns, int rows) const;

    friend bool operator==(const TileOrder&, const TileOrder&) = default;
};

// Where the n-th visit lands in a rectangle of `columns` x `rows` tiles, whose sides are
// multiples of the object's: the index, counted row by row, of the tile visited n-th.
[[nodiscard]] std::size_t VisitedTile(int columns, int rows, TileOrder order, std::size_t n);

} // namespace tilvane::core
