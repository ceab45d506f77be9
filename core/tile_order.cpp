/*
 * Maps a visit number to the row-by-row index of the tile it lands on. VisitedTile splits the
 * number into an object number and a tile within that object. Place positions each part in the
 * order's direction, and the two positions are then combined. LineLength gives how many tiles one
 * line of a map holds.
 */
#include "core/tile_order.h"

namespace tilvane::core {

namespace {

// The column and row of the n-th of things laid `across` wide and `down` tall, in the order's
// direction.
void Place(std::size_t n, int across, int down, bool columnMajor, int* column, int* row) {
    // Column by column, the n-th item fills each column of `down` first: with down 3, n 4 lands at
    // column 1, row 1.
    if (columnMajor) {
        *column = static_cast<int>(n / static_cast<std::size_t>(down));
        *row = static_cast<int>(n % static_cast<std::size_t>(down));
    } else {
        *column = static_cast<int>(n % static_cast<std::size_t>(across));
        *row = static_cast<int>(n / static_cast<std::size_t>(across));
    }
}

} // namespace

int TileOrder::LineLength(int columns, int rows) const {
    // Any object bigger than one tile makes a line one object's tiles, whatever the direction.
    if (objectWidth > 1 || objectHeight > 1) {
        return objectWidth * objectHeight;
    }
    return columnMajor ? rows : columns;
}

std::size_t VisitedTile(int columns, int rows, TileOrder order, std::size_t n) {
    const auto objectTiles = static_cast<std::size_t>(order.objectWidth * order.objectHeight);
    int objectColumn = 0;
    int objectRow = 0;
    Place(n / objectTiles, columns / order.objectWidth, rows / order.objectHeight,
          order.columnMajor, &objectColumn, &objectRow);
    int column = 0;
    int row = 0;
    Place(n % objectTiles, order.objectWidth, order.objectHeight, order.columnMajor, &column, &row);
    // Example with a 4 x 2 area, 2 x 2 objects, rows, and n 5: the object is 1 at (1, 0) and the
    // tile within it is 1 at (1, 0), so the index is 0 * 4 + 3 = 3.
    return static_cast<std::size_t>(objectRow * order.objectHeight + row) *
               static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(objectColumn * order.objectWidth + column);
}

} // namespace tilvane::core
