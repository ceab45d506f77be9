#pragma once

#include "core/outcome.h"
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

// What a request makes of an area: the selection, and the notes for the shrinking the
// keep-inside rule did.
struct ResolvedSelection {
    core::TileSelection selection;
    std::vector<std::string> notes;
};

// The one rule for every area, fixed or a picture's own: X and Y on the grid, W and H from 1 up
// to the grid's width and height, else refused; a rectangle passing the right or bottom edge
// shrinks to fit, as in the window, with a note; the result must be whole objects of `order`,
// else refused. No request selects the whole grid.
[[nodiscard]] core::Outcome<ResolvedSelection>
ResolveSelection(const std::optional<TileRequest>& request, core::TileGrid grid,
                 core::TileOrder order);

} // namespace tilvane::cli
