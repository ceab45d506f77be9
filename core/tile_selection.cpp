/*
 * Keeps selections from passing the grid's right and bottom edges, turns them into pixel outlines
 * and counts their tiles. The setters store their value and then shrink the matching size against
 * the window grid. KeptInside applies the same rule to any grid without changing the record.
 */
#include "core/tile_selection.h"

namespace tilvane::core {

namespace {

// The size that keeps [position, position + size) from passing the grid's edge.
int SizeKeptInside(int position, int size, int gridSize) {
    // Position 30, size 5 on 32 columns gives 2. A position past the grid gives a negative size.
    return position + size > gridSize ? gridSize - position : size;
}

} // namespace

void TileSelection::SetX(int value) {
    SelX = value;
    // A new X can push the old width past the edge, so the width is checked again.
    SelWidth = SizeKeptInside(SelX, SelWidth, kGridColumns);
}

void TileSelection::SetY(int value) {
    SelY = value;
    SelHeight = SizeKeptInside(SelY, SelHeight, kGridRows);
}

void TileSelection::SetWidth(int value) {
    SelWidth = SizeKeptInside(SelX, value, kGridColumns);
}

void TileSelection::SetHeight(int value) {
    SelHeight = SizeKeptInside(SelY, value, kGridRows);
}

TileSelection TileSelection::KeptInside(TileGrid grid) const {
    return {SelX, SelY, SizeKeptInside(SelX, SelWidth, grid.columns),
            SizeKeptInside(SelY, SelHeight, grid.rows)};
}

MarqueeRect TileSelection::Marquee() const {
    // Two tiles from tile 1 give left 8 and width 17, covering pixels 8 to 24.
    return {SelX * kTileEdge, SelY * kTileEdge, SelWidth * kTileEdge + 1,
            SelHeight * kTileEdge + 1};
}

long long TileSelection::TileCount() const {
    if (SelWidth <= 0 || SelHeight <= 0) {
        return 0;
    }
    // Widened before multiplying, so large sizes cannot overflow int.
    return static_cast<long long>(SelWidth) * SelHeight;
}

} // namespace tilvane::core
