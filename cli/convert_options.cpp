#include "cli/convert_options.h"

#include "core/array_name.h"
#include "core/char_map_writer.h"
#include "core/tile_map.h"
#include "picture/area_image.h"
#include "tilvane_version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace tilvane::cli {

namespace {

using core::kGridColumns;
using core::kGridRows;
using core::TileSelection;

const QString kProgram = QStringLiteral("tilvane-convert");

const QString kDescription = QStringLiteral(
    "Turns the top-left 256 x 128 pixels of a picture into C tile data, exactly as the Tilvane\n"
    "window does: every pixel becomes one of four shades, each 8-pixel tile row a 16-bit value,\n"
    "one line of eight values per 8 x 8 tile.");

const QString kExitCodes = QStringLiteral("\nExit codes:\n"
                                          "  0  the text was written\n"
                                          "  1  the picture could not be read or decoded, or "
                                          "an output could not be written\n"
                                          "  2  the command line is wrong\n");

// The widest picture --reverse draws, in tiles: as wide as the largest picture Tilvane takes.
constexpr int kMostColumns = 16384 / core::kTileEdge;

// X, Y, W and H in the order --tiles takes them.
constexpr core::FieldRange kTileRanges[] = {core::kXRange, core::kYRange, core::kWidthRange,
                                            core::kHeightRange};

QString UsageError(const QString& what) {
    return what + QStringLiteral(" Try '%1 --help'.").arg(kProgram);
}

std::optional<TileSelection> ParseTiles(const QString& text, QString* error) {
    const QStringList parts = text.split(QLatin1Char(','));
    QString accepted = QStringLiteral("--tiles takes X,Y,W,H in tiles:");
    for (std::size_t i = 0; i < std::size(kTileRanges); ++i) {
        accepted += QStringLiteral(" %1 %2-%3%4")
                        .arg(QLatin1Char("XYWH"[i]))
                        .arg(kTileRanges[i].lowest)
                        .arg(kTileRanges[i].highest)
                        .arg(i + 1 < std::size(kTileRanges) ? QStringLiteral(",") : QString());
    }
    accepted += QStringLiteral(", not '%1'.").arg(text);
    if (parts.size() != 4) {
        *error = accepted;
        return std::nullopt;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool isNumber = false;
        values[i] = parts[i].trimmed().toInt(&isNumber);
        if (!isNumber || !kTileRanges[i].Contains(values[i])) {
            *error = accepted;
            return std::nullopt;
        }
    }
    TileSelection selection;
    selection.SetX(values[0]);
    selection.SetY(values[1]);
    selection.SetWidth(values[2]);
    selection.SetHeight(values[3]);
    return selection;
}

// The notices for a selection the keep-inside rule shrank.
QStringList ShrinkNotices(const QString& tiles, const TileSelection& selection) {
    const QStringList parts = tiles.split(QLatin1Char(','));
    QStringList notices;
    if (const int asked = parts[2].trimmed().toInt(); asked != selection.SelWidth) {
        notices << QStringLiteral("the selection passes the grid's right edge: width %1 shrinks "
                                  "to %2.")
                       .arg(asked)
                       .arg(selection.SelWidth);
    }
    if (const int asked = parts[3].trimmed().toInt(); asked != selection.SelHeight) {
        notices << QStringLiteral("the selection passes the grid's bottom edge: height %1 shrinks "
                                  "to %2.")
                       .arg(asked)
                       .arg(selection.SelHeight);
    }
    return notices;
}

std::optional<QColor> ParseBackground(QString text) {
    if (text.startsWith(QLatin1Char('#'))) {
        text.remove(0, 1);
    }
    static const QRegularExpression kSixHexDigits(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!kSixHexDigits.match(text).hasMatch()) {
        return std::nullopt;
    }
    return QColor::fromRgb(text.toUInt(nullptr, 16));
}

std::optional<int> WholeNumberIn(const QString& text, int lowest, int highest) {
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    if (!isNumber || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// A value that starts with a dash was most likely meant as an option; "./-name" names such a
// file plainly.
bool LooksLikeAnOption(const QString& value) {
    return value.startsWith(QLatin1Char('-'));
}

} // namespace

#ifdef Q_OS_WIN
// Windows hands programs their arguments as UTF-16 text; file names go on as UTF-8.
QStringList ArgumentsAsGiven(int, char*[]) {
    return QCoreApplication::arguments();
}

QByteArray BytesOf(const QString& text) {
    return text.toUtf8();
}
#else
QStringList ArgumentsAsGiven(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLatin1(argv[i]);
    }
    return arguments;
}

QByteArray BytesOf(const QString& text) {
    return text.toLatin1();
}
#endif

namespace {

// Every option tilvane-convert takes, with its help text.
struct CommandLineOptions {
    const QCommandLineOption tiles{
        {QStringLiteral("t"), QStringLiteral("tiles")},
        QStringLiteral("The selection in tiles (default 0,0,32,16). A rectangle passing the "
                       "right or bottom edge shrinks to fit, as in the window."),
        QStringLiteral("X,Y,W,H")};
    const QCommandLineOption noComments{
        QStringLiteral("no-comments"),
        QStringLiteral("Leave out the \" // Char N\" comments (default: with them, as the "
                       "window starts).")};
    const QCommandLineOption background{
        {QStringLiteral("b"), QStringLiteral("background")},
        QStringLiteral("The colour where the picture does not reach and under its "
                       "transparency (default %1, the classic desktop teal, on every system: "
                       "the output never depends on the machine's colour settings).")
            .arg(QColor::fromRgb(picture::kDesktopTeal).name().mid(1).toUpper()),
        QStringLiteral("RRGGBB")};
    const QCommandLineOption lineFeeds{
        QStringLiteral("lf"),
        QStringLiteral("LF line breaks (default CR LF, as the window copies).")};
    const QCommandLineOption name{
        {QStringLiteral("n"), QStringLiteral("name")},
        QStringLiteral("The array's name, a C identifier (default %1).")
            .arg(QLatin1String(core::kCharMapName.data(), core::kCharMapName.size())),
        QStringLiteral("IDENT")};
    const QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the text to FILE instead of standard output; a failed run leaves "
                       "FILE as it was."),
        QStringLiteral("FILE")};
    const QCommandLineOption preview{
        {QStringLiteral("p"), QStringLiteral("preview")},
        QStringLiteral("Also write a PNG of the picture area as the window shows it after "
                       "converting: the picture over the background, previews in the four reds."),
        QStringLiteral("FILE")};
    const QCommandLineOption unique{
        {QStringLiteral("u"), QStringLiteral("unique")},
        QStringLiteral("Write each distinct tile once, in the order first met.")};
    const QCommandLineOption flips{
        QStringLiteral("flips"),
        QStringLiteral("With --unique: a tile equal to a written one mirrored horizontally, "
                       "vertically or both is not written again either.")};
    const QCommandLineOption map{{QStringLiteral("m"), QStringLiteral("map")},
                                 QStringLiteral("Also write the map to FILE: one 16-bit entry a "
                                                "selected tile, in the order they are visited "
                                                "(char number in bits 0-10, vertical flip bit 12, "
                                                "horizontal flip bit 13, palette bits 14-15). "
                                                "With --reverse: the map to draw by."),
                                 QStringLiteral("FILE")};
    const QCommandLineOption mapName{
        QStringLiteral("map-name"),
        QStringLiteral("The map array's name, a C identifier (default %1).")
            .arg(QLatin1String(core::kMapName.data(), core::kMapName.size())),
        QStringLiteral("IDENT")};
    const QCommandLineOption base{
        QStringLiteral("base"),
        QStringLiteral("Add N (0-%1) to every char number in the map (default 0).")
            .arg(core::kHighestCharNumber),
        QStringLiteral("N")};
    const QCommandLineOption palette{
        QStringLiteral("palette"),
        QStringLiteral("The palette number 0-%1 in every map entry (default 0).")
            .arg(core::kHighestPalette),
        QStringLiteral("N")};
    const QCommandLineOption format{
        QStringLiteral("format"),
        QStringLiteral("c: the C text (default); bin: the row values as little-endian 16-bit "
                       "words, 16 bytes a tile, and the map likewise, 2 bytes an entry."),
        QStringLiteral("c|bin")};
    const QCommandLineOption reverse{
        QStringLiteral("reverse"),
        QStringLiteral("The way back: draw the chars in CHARS (C text or, with --format bin, "
                       "words), or with --map the map's tiles, into the PNG named by -o."),
        QStringLiteral("CHARS")};
    const QCommandLineOption columns{
        QStringLiteral("columns"),
        QStringLiteral("With --reverse: tiles a row of the picture (default %1).")
            .arg(core::kGridColumns),
        QStringLiteral("N")};
    const QCommandLineOption greys{
        QStringLiteral("greys"),
        QStringLiteral("With --reverse: draw in the greys 000000, 555555, AAAAAA and FFFFFF, "
                       "which convert back to shades 0-3, instead of the preview reds.")};
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit.")};
};

// The options of a conversion from a picture to its text; the reason when one is wrong.
QString ReadConversionOptions(const QCommandLineParser& parser, const CommandLineOptions& o,
                              ConvertOptions& options, QStringList& notices) {
    if (parser.isSet(o.tiles)) {
        QString error;
        const std::optional<TileSelection> selection = ParseTiles(parser.value(o.tiles), &error);
        if (!selection) {
            return (error);
        }
        options.selection = *selection;
        notices = ShrinkNotices(parser.value(o.tiles), *selection);
    }
    options.comments = !parser.isSet(o.noComments);
    options.background = QColor::fromRgb(picture::kDesktopTeal);
    if (parser.isSet(o.background)) {
        const std::optional<QColor> colour = ParseBackground(parser.value(o.background));
        if (!colour) {
            return (QStringLiteral("--background takes six hexadecimal digits RRGGBB, "
                                   "e.g. 008080, not '%1'.")
                        .arg(parser.value(o.background)));
        }
        options.background = *colour;
    }
    options.lineFeeds = parser.isSet(o.lineFeeds);
    options.arrayName = QLatin1String(core::kCharMapName.data(), core::kCharMapName.size());
    if (parser.isSet(o.name)) {
        if (!core::IsUsableArrayName(BytesOf(parser.value(o.name)).toStdString())) {
            return (QStringLiteral("--name takes a C identifier (letters, digits and _, "
                                   "not starting with a digit) that is no C or C++ "
                                   "keyword and not %1, not '%2'.")
                        .arg(QLatin1String(core::kElementType.data(), core::kElementType.size()),
                             parser.value(o.name)));
        }
        options.arrayName = parser.value(o.name);
    }
    for (const QCommandLineOption* file : {&o.output, &o.preview}) {
        if (LooksLikeAnOption(parser.value(*file))) {
            return (
                QStringLiteral("--%1 takes a file name, not the option-like '%2' (write ./%2 for "
                               "a file of that name).")
                    .arg(file->names().back(), parser.value(*file)));
        }
    }
    options.output = parser.value(o.output);
    options.preview = parser.value(o.preview);

    return {};
}

// The options for whole screens and for the way back; the reason when one is wrong or lacks its
// partner.
QString ReadScreenOptions(const QCommandLineParser& parser, const CommandLineOptions& o,
                          ConvertOptions& options) {
    // Options that need a partner, or that a run of the other way cannot take.
    const auto needs = [&parser](const QCommandLineOption& option,
                                 const QCommandLineOption& partner) -> QString {
        return parser.isSet(option) && !parser.isSet(partner)
                   ? QStringLiteral("--%1 goes with --%2.")
                         .arg(option.names().back(), partner.names().back())
                   : QString();
    };
    for (const QString& missing :
         {needs(o.flips, o.unique), needs(o.mapName, o.map), needs(o.base, o.map),
          needs(o.palette, o.map), needs(o.columns, o.reverse), needs(o.greys, o.reverse)}) {
        if (!missing.isEmpty()) {
            return (missing);
        }
    }
    if (options.reverse) {
        for (const QCommandLineOption* forwardOnly :
             {&o.tiles, &o.noComments, &o.background, &o.name, &o.preview, &o.unique, &o.flips,
              &o.mapName, &o.palette, &o.lineFeeds}) {
            if (parser.isSet(*forwardOnly)) {
                return (QStringLiteral("--%1 does not go with --reverse.")
                            .arg(forwardOnly->names().back()));
            }
        }
        if (options.output.isEmpty()) {
            return (QStringLiteral("--reverse writes a PNG: name it with -o FILE."));
        }
    }
    options.unique = parser.isSet(o.unique);
    options.flips = parser.isSet(o.flips);
    options.map = parser.value(o.map);
    // The chars --reverse reads may come from standard input, "-"; the map is a file.
    const bool charsLikeAnOption = options.reverse && LooksLikeAnOption(options.picture) &&
                                   options.picture != QLatin1String("-");
    if (LooksLikeAnOption(options.map) || charsLikeAnOption) {
        const QString value = charsLikeAnOption ? options.picture : options.map;
        return (
            QStringLiteral("--%1 takes a file name, not the option-like '%2' "
                           "(write ./%2 for a file of that name).")
                .arg(charsLikeAnOption ? QStringLiteral("reverse") : QStringLiteral("map"), value));
    }
    options.mapName = parser.isSet(o.mapName)
                          ? parser.value(o.mapName)
                          : QLatin1String(core::kMapName.data(), core::kMapName.size());
    if (!core::IsUsableArrayName(BytesOf(options.mapName).toStdString())) {
        return (QStringLiteral("--map-name takes a C identifier that is no C or C++ "
                               "keyword and not %1, not '%2'.")
                    .arg(QLatin1String(core::kElementType.data(), core::kElementType.size()),
                         options.mapName));
    }
    const struct {
        const QCommandLineOption& option;
        int lowest;
        int highest;
        int* value;
    } numbers[] = {{o.base, 0, core::kHighestCharNumber, &options.base},
                   {o.palette, 0, core::kHighestPalette, &options.palette},
                   {o.columns, 1, kMostColumns, &options.columns}};
    for (const auto& number : numbers) {
        if (!parser.isSet(number.option)) {
            continue;
        }
        const std::optional<int> value =
            WholeNumberIn(parser.value(number.option), number.lowest, number.highest);
        if (!value) {
            return (QStringLiteral("--%1 takes a whole number from %2 to %3, not '%4'.")
                        .arg(number.option.names().back())
                        .arg(number.lowest)
                        .arg(number.highest)
                        .arg(parser.value(number.option)));
        }
        *number.value = *value;
    }
    if (parser.isSet(o.format) && parser.value(o.format) != QLatin1String("c") &&
        parser.value(o.format) != QLatin1String("bin")) {
        return (QStringLiteral("--format takes c or bin, not '%1'.").arg(parser.value(o.format)));
    }
    options.binary = parser.value(o.format) == QLatin1String("bin");
    options.greys = parser.isSet(o.greys);
    return {};
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const CommandLineOptions o;
    parser.addOptions({o.tiles, o.noComments, o.background, o.lineFeeds, o.name, o.output,
                       o.preview, o.unique, o.flips, o.map, o.mapName, o.base, o.palette, o.format,
                       o.reverse, o.columns, o.greys, o.help, o.version});
    parser.addPositionalArgument(QStringLiteral("PICTURE"),
                                 QStringLiteral("The picture file, or - for standard input."));

    ParsedCommandLine parsed;
    const auto usageError = [&parsed](const QString& what) {
        parsed.error = UsageError(what);
        parsed.exitCode = kExitUsage;
        return parsed;
    };
    if (!parser.parse(arguments)) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(o.help)) {
        // Qt names the program by the path it was started with; the help names it plainly.
        QString text = parser.helpText();
        text.replace(
            0, text.indexOf(QLatin1Char('\n')),
            QStringLiteral("Usage: %1 [options] PICTURE\n       %1 --reverse CHARS [--map MAP] "
                           "[--base N] [--columns N] [--greys] [--format c|bin] "
                           "-o PICTURE.png")
                .arg(kProgram));
        parsed.standardOutput = text + kExitCodes;
        return parsed;
    }
    if (parser.isSet(o.version)) {
        parsed.standardOutput = QStringLiteral("%1 %2\n").arg(kProgram, QLatin1String(kVersion));
        return parsed;
    }
    const QStringList pictures = parser.positionalArguments();
    if (parser.isSet(o.reverse) && !pictures.isEmpty()) {
        return usageError(QStringLiteral("--reverse draws the chars it names; no picture goes "
                                         "with it, not '%1'.")
                              .arg(pictures.front()));
    }
    if (!parser.isSet(o.reverse) && pictures.size() != 1) {
        return usageError(
            pictures.isEmpty()
                ? QStringLiteral("No picture given: name a file, or - for "
                                 "standard input.")
                : QStringLiteral("One picture at a time, not %1.").arg(pictures.size()));
    }

    ConvertOptions options;
    options.reverse = parser.isSet(o.reverse);
    options.picture = options.reverse ? parser.value(o.reverse) : pictures.front();
    if (const QString error = ReadConversionOptions(parser, o, options, parsed.notices);
        !error.isEmpty()) {
        return usageError(error);
    }
    if (const QString error = ReadScreenOptions(parser, o, options); !error.isEmpty()) {
        return usageError(error);
    }
    parsed.options = options;
    return parsed;
}

} // namespace tilvane::cli
