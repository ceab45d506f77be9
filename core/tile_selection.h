#pragma once

#include <cstdint>

namespace tilvane {

// The picture area is a fixed grid of square tiles anchored at its top-left pixel.
inline constexpr int kTileEdge = 8;
inline constexpr int kGridColumns = 32;
inline constexpr int kGridRows = 16;
inline constexpr int kGridPixelWidth = kGridColumns * kTileEdge;
inline constexpr int kGridPixelHeight = kGridRows * kTileEdge;

// On-screen outline of a selection, in pixels of the picture area.
struct MarqueeRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const MarqueeRect&, const MarqueeRect&) = default;
};

// A half-open range of tile columns or rows, [first, last).
struct TileSpan {
    int first = 0;
    int last = 0;
};

// A rectangle of whole tiles. The fields are 16-bit because the window's spinners are; the
// record itself enforces no range: the spinners do, and the keep-inside operations below keep
// the rectangle from passing the grid's right and bottom edges.
struct TileSelection {
    std::int16_t SelX = 0;
    std::int16_t SelY = 0;
    std::int16_t SelWidth = 0;
    std::int16_t SelHeight = 0;

    // The keep-inside rule only ever shrinks the size, and only when the rectangle would pass the
    // grid's edge: moving back to the left or up never grows it again.
    void SetX(std::int16_t value);
    void SetY(std::int16_t value);
    void SetWidth(std::int16_t value);
    void SetHeight(std::int16_t value);

    [[nodiscard]] bool PassesRightEdge() const;
    [[nodiscard]] bool PassesBottomEdge() const;
    // The width (height) that puts the right (bottom) edge exactly on the grid's edge.
    [[nodiscard]] std::int16_t WidthToRightEdge() const;
    [[nodiscard]] std::int16_t HeightToBottomEdge() const;

    // One pixel wider and taller than the tiles it outlines, as the marquee has always been drawn.
    [[nodiscard]] MarqueeRect Marquee() const;

    // The selected tile columns and rows that lie on the grid. A selection the window never
    // produces (negative, empty or past the grid) yields fewer or no tiles, never a tile off the
    // grid, so whoever visits them stays inside the picture area.
    [[nodiscard]] TileSpan ColumnsOnGrid() const;
    [[nodiscard]] TileSpan RowsOnGrid() const;

    friend bool operator==(const TileSelection&, const TileSelection&) = default;
};

} // namespace tilvane
