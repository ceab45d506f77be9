#pragma once

#include "cli/shade_colours.h"
#include "cli/tile_request.h"
#include "core/char_map_writer.h"
#include "core/compositing.h"
#include "core/tile_order.h"
#include "core/tile_selection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tilvane::cli {

// Exit codes, as --help lists them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Arguments are carried as the bytes the system gave, so a file name that is no valid UTF-8
// reaches the file system unchanged and shows in messages as given. On Windows, whose arguments
// are UTF-16 text, they are that text in UTF-8.
[[nodiscard]] std::vector<std::string> ArgumentsAsGiven(int argc, char* argv[]);

// The three things a run of tilvane-convert does, each with its own options.

// The largest area, in tiles a side: 16384 pixels, as large as the largest picture Tilvane takes.
inline constexpr int kLargestAreaTiles = 16384 / core::kTileEdge;
inline constexpr core::TileGrid kLargestArea{kLargestAreaTiles, kLargestAreaTiles};

// How the tiles of a conversion from a picture are chosen and written.
struct WritingOptions {
    // The area the picture is laid on: the window's 32 x 16 tiles unless --area says otherwise;
    // none for each picture's own size, rounded up to whole tiles.
    std::optional<core::TileGrid> area = core::TileGrid{};
    // The rectangle --tiles asks for; none for the whole area.
    std::optional<TileRequest> tiles;
    // On an area of fixed size, the selection the request makes of it.
    core::TileSelection selection;
    bool comments = true;
    core::Argb background = 0;
    bool lineFeeds = false;
    std::string arrayName;
    std::string output;  // empty: standard output
    std::string preview; // empty: no preview
    std::string depfile; // empty: none
    std::string header;  // empty: none; the arrays' sizes and declarations (--header)
    // The colour of each shade, which the pixels of the selected tiles must be; none: the shade
    // rule decides, or with `coloursByBrightness` the selected tiles' own few colours by their
    // brightness (--colours auto).
    std::optional<ShadeColours> colours;
    bool coloursByBrightness = false;
    bool coloursByIndex = false; // a palette picture's index is the shade (--colours indexed)
    bool colourReport = false;   // every colour of the selected tiles told on standard error
    // Sprites on transparency: a see-through pixel is shade 0, an opaque one must not read as it.
    bool sprites = false;
    core::TileOrder order; // rows, columns or objects
    // C (with the words before the array's name), assembler, or bare words.
    core::Syntax syntax = core::Syntax::C;
    std::string declarationWords;
};

// A picture of a whole-screens run, and the map written of it.
struct ScreenPicture {
    std::string picture; // a path, or "-" for standard input
    std::string map;     // empty: no map
    std::string mapName; // the map array's name
};

// A conversion from pictures: the pictures' chars, each distinct tile once over all of them with
// `unique` (mirrors too, with `flips`), in order of first appearance, and a map of each picture
// placing them, written as the chars are. One picture's chars, as the window converts it, are
// its every selected tile, a line each, with no map.
struct ScreenOptions {
    std::vector<ScreenPicture> pictures;
    WritingOptions writing;
    bool unique = false;
    bool flips = false;
    // A char set given first, its chars keeping their numbers (empty: none); with `noNewChars`
    // a tile that matches none of them is an error.
    std::string charsIn;
    bool noNewChars = false;
    int base = 0; // added to every char number in the maps
    int palette = 0;
    // The char budget: the most chars the run may write (0: any number), the pixels within
    // which a char is told as near an earlier one (none: not told), and a line of sizes.
    int maxChars = 0;
    std::optional<int> nearPixels;
    bool summary = false;
};

// The way back: char data, and a map if given, drawn into the PNG `output`, `columns` tiles
// wide, in the four greys or the preview reds. Text is told C or assembler by itself.
struct ReverseOptions {
    std::string chars; // a path, or "-" for standard input
    std::string map;   // empty: the chars in order
    std::string output;
    std::string depfile; // empty: none
    // Bare words, or text of either syntax: the way back tells C from assembler by itself.
    core::Syntax syntax = core::Syntax::C;
    int base = 0;
    int columns = core::kGridColumns;
    ShadeColours colours = PreviewReds(); // what each shade is drawn in
    core::TileOrder order;                // the cells filled in the order the tiles were visited
};

using RunOptions = std::variant<ScreenOptions, ReverseOptions>;

// The outcome of reading the command line: options to run with, or text to print and an exit
// code (help, version, or a usage error in one line). Notices go to standard error either way.
struct ParsedCommandLine {
    std::optional<RunOptions> options;
    std::string standardOutput;
    std::string error;
    int exitCode = kExitSuccess;
    std::vector<std::string> notices;
};

// Reads the arguments, program name first. Checks every value as the window's controls would:
// the selection's ranges, then its keep-inside rule, which shrinks a rectangle passing the
// grid's right or bottom edge and says so in a notice.
[[nodiscard]] ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace tilvane::cli
