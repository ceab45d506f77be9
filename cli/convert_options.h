#pragma once

#include "core/tile_selection.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace tilvane::cli {

// Exit codes, as --help lists them.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Arguments are carried as the bytes the system gave, one character a byte, so a file name
// that is no valid UTF-8 reaches the file system unchanged and shows in messages as given. On
// Windows, whose arguments are UTF-16 text, they are that text, and their bytes UTF-8.
[[nodiscard]] QStringList ArgumentsAsGiven(int argc, char* argv[]);
// The bytes of an argument, or of a line made of arguments and the program's own ASCII text.
[[nodiscard]] QByteArray BytesOf(const QString& text);

// What one run of tilvane-convert is asked to do.
struct ConvertOptions {
    QString picture; // a path, or "-" for standard input
    core::TileSelection selection{0, 0, core::kGridColumns, core::kGridRows};
    bool comments = true;
    QColor background;
    bool lineFeeds = false;
    QString arrayName;
    QString output;  // empty: standard output
    QString preview; // empty: no preview

    // Whole screens: each distinct tile written once (mirrors too, with flips), a map placing
    // them, and raw little-endian words instead of C text.
    bool unique = false;
    bool flips = false;
    QString map;     // empty: no map
    QString mapName; // the map array's name
    int base = 0;    // added to every char number in the map
    int palette = 0;
    bool binary = false;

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
    QString standardOutput;
    QString error;
    int exitCode = kExitSuccess;
    QStringList notices;
};

// Reads the arguments, program name first. Checks every value as the window's controls would:
// the selection's ranges, then its keep-inside rule, which shrinks a rectangle passing the
// grid's right or bottom edge and says so in a notice.
[[nodiscard]] ParsedCommandLine ParseCommandLine(const QStringList& arguments);

} // namespace tilvane::cli
