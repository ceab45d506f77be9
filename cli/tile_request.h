#pragma once

#include "core/tile_order.h"
#include "core/tile_selection.h"

#include <optional>
#include <string>
#include <vector>

namespace tilvane::cli {

// The rectangle --tiles asks for, read once from the command line, before the area it is taken
// on may be known: with --area picture each picture's own size is that area.
struct TileRequest {
    std::string written; // as given, for messages
    // X, Y, W and H; none when the text is not four whole numbers.
    std::optional<core::TileSelection> rectangle;
};

[[nodiscard]] TileRequest ReadTileRequest(const std::string& text);

// What a request makes of an area: the selection, the notes for the shrinking the keep-inside
// rule did, or the reason it fits no selection of the area.
struct ResolvedSelection {
    core::TileSelection selection;
    std::vector<std::string> notes;
    std::string refusal;
};

// The one rule for every area, fixed or a picture's own: X and Y on the grid, W and H from 1 up
// to the grid's width and height, else refused; a rectangle passing the right or bottom edge
// shrinks to fit, as in the window, with a note; the result must be whole objects of `order`.
// No request selects the whole grid.
[[nodiscard]] ResolvedSelection ResolveSelection(const std::optional<TileRequest>& request,
                                                 core::TileGrid grid, core::TileOrder order);

} // namespace tilvane::cli
