#pragma once

namespace tilvane::core {

// The picture area is a fixed grid of square tiles anchored at its top-left pixel.
inline constexpr int kTileEdge = 8;
inline constexpr int kGridColumns = 32;
inline constexpr int kGridRows = 16;
inline constexpr int kGridPixelWidth = kGridColumns * kTileEdge;
inline constexpr int kGridPixelHeight = kGridRows * kTileEdge;

// The values a selection's fields may take, in tiles, as the window's spinners and the command
// line offer them: a position anywhere on the grid, a size of at least one tile and at most the
// grid. The keep-inside rule may shrink a size further.
struct FieldRange {
    int lowest = 0;
    int highest = 0;

    [[nodiscard]] constexpr bool Contains(int value) const {
        return value >= lowest && value <= highest;
    }
};

// The tiles of a picture area: the window's is 32 x 16; the command's may be any size.
struct TileGrid {
    int columns = kGridColumns;
    int rows = kGridRows;

    friend bool operator==(const TileGrid&, const TileGrid&) = default;
};

// The field ranges of a selection on a grid: a position anywhere on it, a size of at least one
// tile and at most the grid.
[[nodiscard]] constexpr FieldRange XRangeOf(TileGrid grid) {
    return {0, grid.columns - 1};
}
[[nodiscard]] constexpr FieldRange YRangeOf(TileGrid grid) {
    return {0, grid.rows - 1};
}
[[nodiscard]] constexpr FieldRange WidthRangeOf(TileGrid grid) {
    return {1, grid.columns};
}
[[nodiscard]] constexpr FieldRange HeightRangeOf(TileGrid grid) {
    return {1, grid.rows};
}

// The window's field ranges.
inline constexpr FieldRange kXRange = XRangeOf({});
inline constexpr FieldRange kYRange = YRangeOf({});
inline constexpr FieldRange kWidthRange = WidthRangeOf({});
inline constexpr FieldRange kHeightRange = HeightRangeOf({});

// On-screen outline of a selection, in pixels of the picture area.
struct MarqueeRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const MarqueeRect&, const MarqueeRect&) = default;
};

// A rectangle of whole tiles. The record itself enforces no range: the controls that edit it
// keep to the field ranges above, and the setters below keep the rectangle from passing the
// grid's right and bottom edges.
struct TileSelection {
    int SelX = 0;
    int SelY = 0;
    int SelWidth = 0;
    int SelHeight = 0;

    // The keep-inside rule only ever shrinks the size, and only when the rectangle would pass the
    // grid's edge: moving back to the left or up never grows it again.
    void SetX(int value);
    void SetY(int value);
    void SetWidth(int value);
    void SetHeight(int value);

    // One pixel wider and taller than the tiles it outlines, reaching the first pixel past the
    // selection on the right and at the bottom.
    [[nodiscard]] MarqueeRect Marquee() const;

    // The keep-inside rule on a grid of any size: the width and height shrink where the
    // rectangle would pass the grid's right or bottom edge.
    [[nodiscard]] TileSelection KeptInside(TileGrid grid) const;

    // How many tiles the selection covers; none when its width or height is not positive.
    [[nodiscard]] long long TileCount() const;

    friend bool operator==(const TileSelection&, const TileSelection&) = default;
};

} // namespace tilvane::core
