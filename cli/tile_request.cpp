/*
 * Reads the --tiles text once, then checks it against each grid it is taken on. ReadTileRequest
 * keeps the written text and fills the rectangle only when the text is exactly four whole numbers.
 * ResolveSelection refuses a missing or out-of-range rectangle with a message giving each field's
 * range. It clips the rest to the grid and notes what shrank, then refuses any selection that is
 * not whole objects of the tile order.
 */
#include "cli/tile_request.h"

#include "cli/option_values.h"

#include <array>
#include <iterator>

namespace tilvane::cli {

namespace {

// What --tiles takes on the grid: each field's range, and the text that did not fit them.
std::string TakenOn(core::TileGrid grid, const std::string& written) {
    // X, Y, W and H in the order --tiles takes them.
    const core::FieldRange ranges[] = {core::XRangeOf(grid), core::YRangeOf(grid),
                                       core::WidthRangeOf(grid), core::HeightRangeOf(grid)};
    std::string accepted = "--tiles takes X,Y,W,H in tiles:";
    for (std::size_t i = 0; i < std::size(ranges); ++i) {
        // "XYWH"[i] picks the field's letter; each range reads as lowest-highest, with a comma
        // after every range but the last.
        accepted += std::string(" ") + "XYWH"[i] + " " + std::to_string(ranges[i].lowest) + "-" +
                    std::to_string(ranges[i].highest) + (i + 1 < std::size(ranges) ? "," : "");
    }
    return accepted + ", not '" + written + "'.";
}

bool FitsRanges(const core::TileSelection& asked, core::TileGrid grid) {
    return core::XRangeOf(grid).Contains(asked.SelX) && core::YRangeOf(grid).Contains(asked.SelY) &&
           core::WidthRangeOf(grid).Contains(asked.SelWidth) &&
           core::HeightRangeOf(grid).Contains(asked.SelHeight);
}

// Only width and height are compared, since the shrink notes speak only of the right and bottom
// edges.
std::vector<std::string> ShrinkNotes(const core::TileSelection& asked,
                                     const core::TileSelection& kept) {
    std::vector<std::string> notes;
    if (asked.SelWidth != kept.SelWidth) {
        notes.push_back("the selection passes the grid's right edge: width " +
                        std::to_string(asked.SelWidth) + " shrinks to " +
                        std::to_string(kept.SelWidth) + ".");
    }
    if (asked.SelHeight != kept.SelHeight) {
        notes.push_back("the selection passes the grid's bottom edge: height " +
                        std::to_string(asked.SelHeight) + " shrinks to " +
                        std::to_string(kept.SelHeight) + ".");
    }
    return notes;
}

// Refused when a selection cannot be cut into the order's objects: its width or height is no
// multiple of theirs.
core::Outcome<> WholeObjects(const core::TileSelection& selection, core::TileOrder order) {
    // A 6 x 4 selection with 2 x 2 objects passes; 5 x 4 is refused, since 5 % 2 is 1.
    if (selection.SelWidth % order.objectWidth == 0 &&
        selection.SelHeight % order.objectHeight == 0) {
        return {};
    }
    return core::Refusal{
        "the selection of " + std::to_string(selection.SelWidth) + " x " +
        std::to_string(selection.SelHeight) + " tiles is no whole number of objects of " +
        std::to_string(order.objectWidth) + " x " + std::to_string(order.objectHeight) + " tiles."};
}

} // namespace

TileRequest ReadTileRequest(const std::string& text) {
    TileRequest request{text, std::nullopt};
    const std::vector<std::string_view> parts = SplitAtCommas(text);
    // Text such as "1,2,3" or "1,2,3,4,5" leaves the rectangle empty, which ResolveSelection
    // refuses with the ranges message.
    if (parts.size() != 4) {
        return request;
    }
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<int> value = WholeNumber(parts[i]);
        if (!value) {
            return request;
        }
        values[i] = *value;
    }
    request.rectangle = core::TileSelection{values[0], values[1], values[2], values[3]};
    return request;
}

core::Outcome<ResolvedSelection> ResolveSelection(const std::optional<TileRequest>& request,
                                                  core::TileGrid grid, core::TileOrder order) {
    // With no request the selection is the whole grid, from 0,0 across all columns and rows.
    ResolvedSelection resolved{{0, 0, grid.columns, grid.rows}, {}};
    if (request) {
        // The ranges are checked before clipping, so a field outside its range is refused, while a
        // width or height that only passes the edge is shrunk by KeptInside.
        if (!request->rectangle || !FitsRanges(*request->rectangle, grid)) {
            return core::Refusal{TakenOn(grid, request->written)};
        }
        resolved.selection = request->rectangle->KeptInside(grid);
        resolved.notes = ShrinkNotes(*request->rectangle, resolved.selection);
    }
    // The object check runs on the clipped selection, and on the whole grid when there is no
    // request, so such a grid is refused even without --tiles.
    if (const core::Outcome<> whole = WholeObjects(resolved.selection, order); !whole) {
        return core::Refusal{whole.Reason()};
    }
    return resolved;
}

} // namespace tilvane::cli
