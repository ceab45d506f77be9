#include "tile_selection.h"

#include <algorithm>

namespace tilvane {

namespace {

// The sums are taken in int: with 16-bit fields they cannot overflow, and a width past the edge
// only arises when the position is above -32735, so the clamped value fits 16 bits again.
bool Passes(std::int16_t position, std::int16_t size, int gridSize) {
    return int{position} + int{size} > gridSize;
}

std::int16_t SizeToEdge(std::int16_t position, int gridSize) {
    return static_cast<std::int16_t>(gridSize - int{position});
}

TileSpan SpanOnGrid(std::int16_t position, std::int16_t size, int gridSize) {
    const int first = std::clamp(int{position}, 0, gridSize);
    const int last = std::clamp(int{position} + int{size}, first, gridSize);
    return {first, last};
}

} // namespace

void TileSelection::SetX(std::int16_t value) {
    SelX = value;
    if (PassesRightEdge()) {
        SelWidth = WidthToRightEdge();
    }
}

void TileSelection::SetY(std::int16_t value) {
    SelY = value;
    if (PassesBottomEdge()) {
        SelHeight = HeightToBottomEdge();
    }
}

void TileSelection::SetWidth(std::int16_t value) {
    SelWidth = value;
    if (PassesRightEdge()) {
        SelWidth = WidthToRightEdge();
    }
}

void TileSelection::SetHeight(std::int16_t value) {
    SelHeight = value;
    if (PassesBottomEdge()) {
        SelHeight = HeightToBottomEdge();
    }
}

bool TileSelection::PassesRightEdge() const {
    return Passes(SelX, SelWidth, kGridColumns);
}

bool TileSelection::PassesBottomEdge() const {
    return Passes(SelY, SelHeight, kGridRows);
}

std::int16_t TileSelection::WidthToRightEdge() const {
    return SizeToEdge(SelX, kGridColumns);
}

std::int16_t TileSelection::HeightToBottomEdge() const {
    return SizeToEdge(SelY, kGridRows);
}

MarqueeRect TileSelection::Marquee() const {
    return {SelX * kTileEdge, SelY * kTileEdge, SelWidth * kTileEdge + 1,
            SelHeight * kTileEdge + 1};
}

TileSpan TileSelection::ColumnsOnGrid() const {
    return SpanOnGrid(SelX, SelWidth, kGridColumns);
}

TileSpan TileSelection::RowsOnGrid() const {
    return SpanOnGrid(SelY, SelHeight, kGridRows);
}

} // namespace tilvane
