#pragma once

#include "core/char_map_writer.h"
#include "core/compositing.h"
#include "core/tile_selection.h"

#include <optional>
#include <string>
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

// What one run of tilvane-convert is asked to do.
struct ConvertOptions {
    std::string picture; // a path, or "-" for standard input
    core::TileSelection selection{0, 0, core::kGridColumns, core::kGridRows};
    bool comments = true;
    core::Argb background = 0;
    bool lineFeeds = false;
    std::string arrayName;
    std::string output;  // empty: standard output
    std::string preview; // empty: no preview

    // Whole screens: each distinct tile written once (mirrors too, with flips) and a map placing
    // them.
    bool unique = false;
    bool flips = false;
    std::string map;     // empty: no map
    std::string mapName; // the map array's name
    int base = 0;        // added to every char number in the map
    int palette = 0;
    // How chars and maps are written: C (with the words before the array's name), assembler, or
    // bare words; --reverse reads them the same way, telling C from assembler by itself.
    core::Syntax syntax = core::Syntax::C;
    std::string declarationWords;

    // The way back: `picture` names char data, drawn into the PNG `output`, `columns` tiles
    // wide, in the four greys or the preview reds.
    bool reverse = false;
    int columns = core::kGridColumns;
    bool greys = false;
};

// The outcome of reading the command line: options to run with, or text to print and an exit
// code (help, version, or a usage error in one line). Notices go to standard error either way.
struct ParsedCommandLine {
    std::optional<ConvertOptions> options;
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
