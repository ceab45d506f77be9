#include "cli/convert_options.h"

#include "core/array_name.h"
#include "core/char_map_writer.h"
#include "picture/area_image.h"
#include "tilvane_version.h"

#include <QCommandLineParser>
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

// A value that starts with a dash was most likely meant as an option; "./-name" names such a
// file plainly.
bool LooksLikeAnOption(const QString& value) {
    return value.startsWith(QLatin1Char('-'));
}

} // namespace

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

QString FromBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

ParsedCommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption tiles(
        {QStringLiteral("t"), QStringLiteral("tiles")},
        QStringLiteral("The selection in tiles (default 0,0,32,16). A rectangle passing the "
                       "right or bottom edge shrinks to fit, as in the window."),
        QStringLiteral("X,Y,W,H"));
    const QCommandLineOption noComments(
        QStringLiteral("no-comments"),
        QStringLiteral("Leave out the \" // Char N\" comments (default: with them, as the "
                       "window starts)."));
    const QCommandLineOption background(
        {QStringLiteral("b"), QStringLiteral("background")},
        QStringLiteral("The colour where the picture does not reach and under its "
                       "transparency (default: the window's, %1 here).")
            .arg(picture::AreaBackground().name().mid(1).toUpper()),
        QStringLiteral("RRGGBB"));
    const QCommandLineOption lineFeeds(
        QStringLiteral("lf"),
        QStringLiteral("LF line breaks (default CR LF, as the window copies)."));
    const QCommandLineOption name(
        {QStringLiteral("n"), QStringLiteral("name")},
        QStringLiteral("The array's name, a C identifier (default %1).")
            .arg(QLatin1String(core::kCharMapName.data(), core::kCharMapName.size())),
        QStringLiteral("IDENT"));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Write the text to FILE instead of standard output; a failed run leaves "
                       "FILE as it was."),
        QStringLiteral("FILE"));
    const QCommandLineOption preview(
        {QStringLiteral("p"), QStringLiteral("preview")},
        QStringLiteral("Also write a PNG of the picture area as the window shows it after "
                       "converting: the picture over the background, previews in the four reds."),
        QStringLiteral("FILE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions(
        {tiles, noComments, background, lineFeeds, name, output, preview, help, version});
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
    if (parser.isSet(help)) {
        // Qt names the program by the path it was started with; the help names it plainly.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: %1 [options] PICTURE").arg(kProgram));
        parsed.standardOutput = text + kExitCodes;
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.standardOutput = QStringLiteral("%1 %2\n").arg(kProgram, QLatin1String(kVersion));
        return parsed;
    }
    const QStringList pictures = parser.positionalArguments();
    if (pictures.size() != 1) {
        return usageError(
            pictures.isEmpty()
                ? QStringLiteral("No picture given: name a file, or - for "
                                 "standard input.")
                : QStringLiteral("One picture at a time, not %1.").arg(pictures.size()));
    }

    ConvertOptions options;
    options.picture = pictures.front();
    if (parser.isSet(tiles)) {
        QString error;
        const std::optional<TileSelection> selection = ParseTiles(parser.value(tiles), &error);
        if (!selection) {
            return usageError(error);
        }
        options.selection = *selection;
        parsed.notices = ShrinkNotices(parser.value(tiles), *selection);
    }
    options.comments = !parser.isSet(noComments);
    options.background = picture::AreaBackground();
    if (parser.isSet(background)) {
        const std::optional<QColor> colour = ParseBackground(parser.value(background));
        if (!colour) {
            return usageError(QStringLiteral("--background takes six hexadecimal digits RRGGBB, "
                                             "e.g. 008080, not '%1'.")
                                  .arg(parser.value(background)));
        }
        options.background = *colour;
    }
    options.lineFeeds = parser.isSet(lineFeeds);
    options.arrayName = QLatin1String(core::kCharMapName.data(), core::kCharMapName.size());
    if (parser.isSet(name)) {
        if (!core::IsUsableArrayName(BytesOf(parser.value(name)).toStdString())) {
            return usageError(
                QStringLiteral("--name takes a C identifier (letters, digits and _, "
                               "not starting with a digit) that is no C or C++ "
                               "keyword and not %1, not '%2'.")
                    .arg(QLatin1String(core::kElementType.data(), core::kElementType.size()),
                         parser.value(name)));
        }
        options.arrayName = parser.value(name);
    }
    for (const QCommandLineOption* file : {&output, &preview}) {
        if (LooksLikeAnOption(parser.value(*file))) {
            return usageError(
                QStringLiteral("--%1 takes a file name, not the option-like '%2' (write ./%2 for "
                               "a file of that name).")
                    .arg(file->names().back(), parser.value(*file)));
        }
    }
    options.output = parser.value(output);
    options.preview = parser.value(preview);
    parsed.options = options;
    return parsed;
}

} // namespace tilvane::cli
