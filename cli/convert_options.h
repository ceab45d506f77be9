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
// that is no valid UTF-8 reaches the file system unchanged and shows in messages as given.
[[nodiscard]] QStringList ArgumentsAsGiven(int argc, char* argv[]);
// The bytes of an argument, or of a line made of arguments and the program's own ASCII text.
[[nodiscard]] QByteArray BytesOf(const QString& text);
// Text with bytes carried as ArgumentsAsGiven carries them.
[[nodiscard]] QString FromBytes(const QByteArray& bytes);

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
