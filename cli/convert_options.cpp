#include "cli/convert_options.h"

#include "cli/command_line.h"
#include "cli/output_file.h"
#include "core/array_name.h"
#include "core/char_map_writer.h"
#include "core/tile_map.h"
#include "picture/area_image.h"
#include "tilvane_version.h"

#include <array>
#include <charconv>
#include <cstdio>

#ifdef _WIN32
#include "cli/windows_text.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#endif

namespace tilvane::cli {

namespace {

using core::TileSelection;

// Every value the command line gives, as the checks read them in turn; the run's own options are
// made from them once all are checked.
struct ConvertOptions {
    std::string picture;
    TileSelection selection{0, 0, core::kGridColumns, core::kGridRows};
    bool comments = true;
    core::Argb background = 0;
    bool lineFeeds = false;
    std::string arrayName;
    std::string output;
    std::string preview;
    bool unique = false;
    bool flips = false;
    std::string map;
    std::string mapName;
    int base = 0;
    int palette = 0;
    core::Syntax syntax = core::Syntax::C;
    std::string declarationWords;
    bool reverse = false;
    int columns = core::kGridColumns;
    bool greys = false;
};

// The options of the mode the values ask for: the way back, whole screens (unique tiles or a
// map), or one picture's chars.
RunOptions OptionsOfTheMode(const ConvertOptions& values) {
    if (values.reverse) {
        return ReverseOptions{
            values.picture, values.map,     values.output, values.syntax == core::Syntax::Words,
            values.base,    values.columns, values.greys};
    }
    CharsOptions chars{values.picture,   values.selection,       values.comments, values.background,
                       values.lineFeeds, values.arrayName,       values.output,   values.preview,
                       values.syntax,    values.declarationWords};
    if (values.unique || !values.map.empty()) {
        return ScreenOptions{std::move(chars), values.unique, values.flips,  values.map,
                             values.mapName,   values.base,   values.palette};
    }
    return chars;
}

const std::string kProgram = "tilvane-convert";

const std::string kDescription =
    "Turns the top-left 256 x 128 pixels of a picture into C tile data, exactly as the Tilvane\n"
    "window does: every pixel becomes one of four shades, each 8-pixel tile row a 16-bit value,\n"
    "one line of eight values per 8 x 8 tile.";

const std::string kExitCodes = "\nExit codes:\n"
                               "  0  the text was written\n"
                               "  1  the picture could not be read or decoded, or "
                               "an output could not be written\n"
                               "  2  the command line is wrong\n";

// The widest picture --reverse draws, in tiles: as wide as the largest picture Tilvane takes.
constexpr int kMostColumns = 16384 / core::kTileEdge;

// X, Y, W and H in the order --tiles takes them.
constexpr core::FieldRange kTileRanges[] = {core::kXRange, core::kYRange, core::kWidthRange,
                                            core::kHeightRange};

std::string UsageError(const std::string& what) {
    return what + " Try '" + kProgram + " --help'.";
}

std::string Text(std::string_view text) {
    return std::string(text);
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// A whole number written in decimal, with white space around it and a sign allowed; none for
// anything else or past an int.
std::optional<int> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    if (text.starts_with('+') && text.size() > 1 && text[1] != '-') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<TileSelection> ParseTiles(const std::string& text, std::string* error) {
    const std::vector<std::string> parts = SplitAtCommas(text);
    std::string accepted = "--tiles takes X,Y,W,H in tiles:";
    for (std::size_t i = 0; i < std::size(kTileRanges); ++i) {
        accepted += std::string(" ") + "XYWH"[i] + " " + std::to_string(kTileRanges[i].lowest) +
                    "-" + std::to_string(kTileRanges[i].highest) +
                    (i + 1 < std::size(kTileRanges) ? "," : "");
    }
    accepted += ", not '" + text + "'.";
    if (parts.size() != 4) {
        *error = accepted;
        return std::nullopt;
    }
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<int> value = WholeNumber(parts[i]);
        if (!value || !kTileRanges[i].Contains(*value)) {
            *error = accepted;
            return std::nullopt;
        }
        values[i] = *value;
    }
    TileSelection selection;
    selection.SetX(values[0]);
    selection.SetY(values[1]);
    selection.SetWidth(values[2]);
    selection.SetHeight(values[3]);
    return selection;
}

// The notices for a selection the keep-inside rule shrank.
std::vector<std::string> ShrinkNotices(const std::string& tiles, const TileSelection& selection) {
    const std::vector<std::string> parts = SplitAtCommas(tiles);
    std::vector<std::string> notices;
    if (const int asked = WholeNumber(parts[2]).value_or(0); asked != selection.SelWidth) {
        notices.push_back("the selection passes the grid's right edge: width " +
                          std::to_string(asked) + " shrinks to " +
                          std::to_string(selection.SelWidth) + ".");
    }
    if (const int asked = WholeNumber(parts[3]).value_or(0); asked != selection.SelHeight) {
        notices.push_back("the selection passes the grid's bottom edge: height " +
                          std::to_string(asked) + " shrinks to " +
                          std::to_string(selection.SelHeight) + ".");
    }
    return notices;
}

std::optional<core::Argb> ParseBackground(std::string_view text) {
    if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() != 6 || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return 0xFF000000u | value;
}

std::string HexOf(core::Argb colour) {
    char digits[7];
    std::snprintf(digits, sizeof digits, "%06X", colour & 0xFFFFFFu);
    return digits;
}

std::optional<int> WholeNumberIn(const std::string& text, int lowest, int highest) {
    const std::optional<int> value = WholeNumber(text);
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return value;
}

// A value that starts with a dash was most likely meant as an option; "./-name" names such a
// file plainly.
bool LooksLikeAnOption(const std::string& value) {
    return value.starts_with('-');
}

const std::string& LongName(const CommandLineOption& option) {
    return option.names.back();
}

// Every option tilvane-convert takes, with its help text.
struct CommandLineOptions {
    const CommandLineOption tiles{
        {"t", "tiles"},
        "The selection in tiles (default 0,0,32,16). A rectangle passing the right or bottom "
        "edge shrinks to fit, as in the window.",
        "X,Y,W,H"};
    const CommandLineOption noComments{
        {"no-comments"},
        "Leave out the \" // Char N\" comments (default: with them, as the window starts).",
        ""};
    const CommandLineOption background{
        {"b", "background"},
        "The colour where the picture does not reach and under its transparency (default " +
            HexOf(picture::kDesktopTeal) +
            ", the classic desktop teal, on every system: the output never depends on the "
            "machine's colour settings).",
        "RRGGBB"};
    const CommandLineOption lineFeeds{
        {"lf"}, "LF line breaks (default CR LF, as the window copies).", ""};
    const CommandLineOption name{{"n", "name"},
                                 "The array's name, a C identifier (default " +
                                     Text(core::kCharMapName) + ").",
                                 "IDENT"};
    const CommandLineOption output{{"o", "output"},
                                   "Write the text to FILE instead of standard output; a failed "
                                   "run leaves FILE as it was.",
                                   "FILE"};
    const CommandLineOption preview{
        {"p", "preview"},
        "Also write a PNG of the picture area as the window shows it after converting: the "
        "picture over the background, previews in the four reds.",
        "FILE"};
    const CommandLineOption unique{
        {"u", "unique"}, "Write each distinct tile once, in the order first met.", ""};
    const CommandLineOption flips{{"flips"},
                                  "With --unique: a tile equal to a written one mirrored "
                                  "horizontally, vertically or both is not written again either.",
                                  ""};
    const CommandLineOption map{
        {"m", "map"},
        "Also write the map to FILE: one 16-bit entry a selected tile, in the order they are "
        "visited (char number in bits 0-10, vertical flip bit 12, horizontal flip bit 13, "
        "palette bits 14-15). With --reverse: the map to draw by.",
        "FILE"};
    const CommandLineOption mapName{{"map-name"},
                                    "The map array's name, a C identifier (default " +
                                        Text(core::kMapName) + ").",
                                    "IDENT"};
    const CommandLineOption base{{"base"},
                                 "Add N (0-" + std::to_string(core::kHighestCharNumber) +
                                     ") to every char number in the map (default 0).",
                                 "N"};
    const CommandLineOption palette{{"palette"},
                                    "The palette number 0-" +
                                        std::to_string(core::kHighestPalette) +
                                        " in every map entry (default 0).",
                                    "N"};
    const CommandLineOption format{
        {"format"},
        "c: the C text (default); asm: the same values as GNU assembler text, .hword lines in a "
        "read-only section under a global label, for the assembler of any target; bin: the row "
        "values as little-endian 16-bit words, 16 bytes a tile, and the map likewise, 2 bytes an "
        "entry.",
        "c|asm|bin"};
    const CommandLineOption type{
        {"type"},
        "The words before the array's name, for the char map and the map alike (default \"" +
            Text(core::kDeclarationWords) +
            "\"): C identifiers or keywords separated by single spaces, such as \"static const "
            "uint16_t\". With --format c only.",
        "WORDS"};
    const CommandLineOption reverse{
        {"reverse"},
        "The way back: draw the chars in CHARS (C or assembler text, told apart by itself, or "
        "with --format bin words), or with --map the map's tiles, into the PNG named by -o.",
        "CHARS"};
    const CommandLineOption columns{{"columns"},
                                    "With --reverse: tiles a row of the picture (default " +
                                        std::to_string(core::kGridColumns) + ").",
                                    "N"};
    const CommandLineOption greys{{"greys"},
                                  "With --reverse: draw in the greys 000000, 555555, AAAAAA and "
                                  "FFFFFF, which convert back to shades 0-3, instead of the "
                                  "preview reds.",
                                  ""};
    const CommandLineOption help{{"h", "help"}, "Show this help and exit.", ""};
    const CommandLineOption version{{"v", "version"}, "Show the version and exit.", ""};

    [[nodiscard]] std::vector<const CommandLineOption*> All() const {
        return {&tiles,  &noComments, &background, &lineFeeds, &name, &output,  &preview,
                &unique, &flips,      &map,        &mapName,   &base, &palette, &format,
                &type,   &reverse,    &columns,    &greys,     &help, &version};
    }
};

// The options of a conversion from a picture to its text; the reason when one is wrong.
std::string ReadConversionOptions(const CommandLine& line, const CommandLineOptions& o,
                                  ConvertOptions& options, std::vector<std::string>& notices) {
    if (line.IsSet(o.tiles)) {
        std::string error;
        const std::optional<TileSelection> selection = ParseTiles(line.Value(o.tiles), &error);
        if (!selection) {
            return error;
        }
        options.selection = *selection;
        notices = ShrinkNotices(line.Value(o.tiles), *selection);
    }
    options.comments = !line.IsSet(o.noComments);
    options.background = picture::kDesktopTeal;
    if (line.IsSet(o.background)) {
        const std::optional<core::Argb> colour = ParseBackground(line.Value(o.background));
        if (!colour) {
            return "--background takes six hexadecimal digits RRGGBB, e.g. 008080, not '" +
                   line.Value(o.background) + "'.";
        }
        options.background = *colour;
    }
    options.lineFeeds = line.IsSet(o.lineFeeds);
    options.arrayName = Text(core::kCharMapName);
    if (line.IsSet(o.name)) {
        if (!core::IsUsableArrayName(line.Value(o.name))) {
            return "--name takes a C identifier (letters, digits and _, not starting with a "
                   "digit) that is no C or C++ keyword and not " +
                   Text(core::kElementType) + ", not '" + line.Value(o.name) + "'.";
        }
        options.arrayName = line.Value(o.name);
    }
    for (const CommandLineOption* file : {&o.output, &o.preview}) {
        if (LooksLikeAnOption(line.Value(*file))) {
            return "--" + LongName(*file) + " takes a file name, not the option-like '" +
                   line.Value(*file) + "' (write ./" + line.Value(*file) +
                   " for a file of that name).";
        }
    }
    options.output = line.Value(o.output);
    options.preview = line.Value(o.preview);
    return {};
}

// The options for whole screens and for the way back; the reason when one is wrong or lacks its
// partner.
std::string ReadScreenOptions(const CommandLine& line, const CommandLineOptions& o,
                              ConvertOptions& options) {
    // Options that need a partner, or that a run of the other way cannot take.
    const auto needs = [&line](const CommandLineOption& option,
                               const CommandLineOption& partner) -> std::string {
        return line.IsSet(option) && !line.IsSet(partner)
                   ? "--" + LongName(option) + " goes with --" + LongName(partner) + "."
                   : std::string();
    };
    for (const std::string& missing :
         {needs(o.flips, o.unique), needs(o.mapName, o.map), needs(o.base, o.map),
          needs(o.palette, o.map), needs(o.columns, o.reverse), needs(o.greys, o.reverse)}) {
        if (!missing.empty()) {
            return missing;
        }
    }
    if (options.reverse) {
        for (const CommandLineOption* forwardOnly :
             {&o.tiles, &o.noComments, &o.background, &o.name, &o.preview, &o.unique, &o.flips,
              &o.mapName, &o.palette, &o.lineFeeds, &o.type}) {
            if (line.IsSet(*forwardOnly)) {
                return "--" + LongName(*forwardOnly) + " does not go with --reverse.";
            }
        }
        if (options.output.empty()) {
            return "--reverse writes a PNG: name it with -o FILE.";
        }
    }
    options.unique = line.IsSet(o.unique);
    options.flips = line.IsSet(o.flips);
    options.map = line.Value(o.map);
    // The chars --reverse reads may come from standard input, "-"; the map is a file.
    const bool charsLikeAnOption =
        options.reverse && LooksLikeAnOption(options.picture) && options.picture != "-";
    if (LooksLikeAnOption(options.map) || charsLikeAnOption) {
        const std::string& value = charsLikeAnOption ? options.picture : options.map;
        return std::string("--") + (charsLikeAnOption ? "reverse" : "map") +
               " takes a file name, not the option-like '" + value + "' (write ./" + value +
               " for a file of that name).";
    }
    options.mapName = line.IsSet(o.mapName) ? line.Value(o.mapName) : Text(core::kMapName);
    if (!core::IsUsableArrayName(options.mapName)) {
        return "--map-name takes a C identifier that is no C or C++ keyword and not " +
               Text(core::kElementType) + ", not '" + options.mapName + "'.";
    }
    const struct {
        const CommandLineOption& option;
        int lowest;
        int highest;
        int* value;
    } numbers[] = {{o.base, 0, core::kHighestCharNumber, &options.base},
                   {o.palette, 0, core::kHighestPalette, &options.palette},
                   {o.columns, 1, kMostColumns, &options.columns}};
    for (const auto& number : numbers) {
        if (!line.IsSet(number.option)) {
            continue;
        }
        const std::optional<int> value =
            WholeNumberIn(line.Value(number.option), number.lowest, number.highest);
        if (!value) {
            return "--" + LongName(number.option) + " takes a whole number from " +
                   std::to_string(number.lowest) + " to " + std::to_string(number.highest) +
                   ", not '" + line.Value(number.option) + "'.";
        }
        *number.value = *value;
    }
    const std::string format = line.IsSet(o.format) ? line.Value(o.format) : "c";
    if (format != "c" && format != "asm" && format != "bin") {
        return "--format takes c, asm or bin, not '" + format + "'.";
    }
    options.syntax = format == "asm"   ? core::Syntax::GnuAssembler
                     : format == "bin" ? core::Syntax::Words
                                       : core::Syntax::C;
    options.declarationWords = Text(core::kDeclarationWords);
    if (line.IsSet(o.type)) {
        if (format != "c") {
            return "--type goes with --format c: its words are C's.";
        }
        if (!core::AreUsableDeclarationWords(line.Value(o.type))) {
            return "--type takes C identifiers or keywords separated by single spaces, such as "
                   "\"static const uint16_t\", not " +
                   Quoted(line.Value(o.type)) + ".";
        }
        options.declarationWords = line.Value(o.type);
    }
    options.greys = line.IsSet(o.greys);
    return {};
}

std::string HelpText(const CommandLine& line) {
    return "Usage: " + kProgram + " [options] PICTURE\n       " + kProgram +
           " --reverse CHARS [--map MAP] [--base N] [--columns N] [--greys] [--format c|bin] -o "
           "PICTURE.png\n" +
           kDescription + "\n\n" +
           line.OptionsHelp("PICTURE", "The picture file, or - for standard input.") + kExitCodes;
}

} // namespace

#ifdef _WIN32
// Windows hands programs their arguments as UTF-16 text; file names go on as UTF-8.
std::vector<std::string> ArgumentsAsGiven(int, char*[]) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8FromWide(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}
#else
std::vector<std::string> ArgumentsAsGiven(int argc, char* argv[]) {
    return {argv, argv + argc};
}
#endif

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    const CommandLineOptions o;
    CommandLine line(o.All());
    ParsedCommandLine parsed;
    const auto usageError = [&parsed](const std::string& what) {
        parsed.error = UsageError(what);
        parsed.exitCode = kExitUsage;
        return parsed;
    };
    if (!line.Parse(arguments)) {
        return usageError(line.ErrorText());
    }
    if (line.IsSet(o.help)) {
        parsed.standardOutput = HelpText(line);
        return parsed;
    }
    if (line.IsSet(o.version)) {
        parsed.standardOutput = kProgram + " " + kVersion + "\n";
        return parsed;
    }
    const std::vector<std::string>& pictures = line.Positional();
    if (line.IsSet(o.reverse) && !pictures.empty()) {
        return usageError("--reverse draws the chars it names; no picture goes with it, not '" +
                          pictures.front() + "'.");
    }
    if (!line.IsSet(o.reverse) && pictures.size() != 1) {
        return usageError(pictures.empty()
                              ? "No picture given: name a file, or - for standard input."
                              : "One picture at a time, not " + std::to_string(pictures.size()) +
                                    ".");
    }

    ConvertOptions options;
    options.reverse = line.IsSet(o.reverse);
    options.picture = options.reverse ? line.Value(o.reverse) : pictures.front();
    if (const std::string error = ReadConversionOptions(line, o, options, parsed.notices);
        !error.empty()) {
        return usageError(error);
    }
    if (const std::string error = ReadScreenOptions(line, o, options); !error.empty()) {
        return usageError(error);
    }
    parsed.options = OptionsOfTheMode(options);
    return parsed;
}

} // namespace tilvane::cli
