#include "core/tile_selection.h"

namespace tilvane::core {

namespace {

// The size that keeps [position, position + size) from passing the grid's edge.
int KeptInside(int position, int size, int gridSize) {
    return position + size > gridSize ? gridSize - position : size;
}

} // namespace

void TileSelection::SetX(int value) {
    SelX = value;
    SelWidth = KeptInside(SelX, SelWidth, kGridColumns);
}

void TileSelection::SetY(int value) {
    SelY = value;
    SelHeight = KeptInside(SelY, SelHeight, kGridRows);
}

void TileSelection::SetWidth(int value) {
    SelWidth = KeptInside(SelX, value, kGridColumns);
}

void TileSelection::SetHeight(int value) {
    SelHeight = KeptInside(SelY, value, kGridRows);
}

MarqueeRect TileSelection::Marquee() const {
    return {SelX * kTileEdge, SelY * kTileEdge, SelWidth * kTileEdge + 1,
            SelHeight * kTileEdge + 1};
}

long long TileSelection::TileCount() const {
    if (SelWidth <= 0 || SelHeight <= 0) {
        return 0;
    }
    return static_cast<long long>(SelWidth) * SelHeight;
}

} // namespace tilvane::core
