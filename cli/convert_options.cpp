/*
 * Turns the program's arguments into the options of one run, or into help text, a version line or
 * a usage error. ParseCommandLine builds the option table, lets CommandLine read the arguments,
 * answers --help and --version at once, and checks the positional pictures. ReadRunOptions then
 * picks one mode: --reverse drawing chars back, whole screens when -u, --chars-in or -m is given,
 * or else one picture's chars. Each reader fills its options or returns the first Refusal it
 * meets. On a refusal no options are kept, and the reason comes back as a usage error with the
 * usage exit code.
 */
#include "cli/convert_options.h"

#include "cli/command_line.h"
#include "cli/option_values.h"
#include "cli/picture_names.h"
#include "cli/syntax_names.h"
#include "cli/tile_request.h"
#include "core/array_name.h"
#include "core/char_map_writer.h"
#include "core/quoted_text.h"
#include "core/tile_map.h"
#include "core/white_space.h"
#include "picture/area_image.h"
#include "tilvane_version.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <unordered_map>

#ifdef _WIN32
#include "cli/windows_text.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#endif

namespace tilvane::cli {

namespace {

// Used in every usage error, the help's usage lines and the version line, so all of them name the
// program the same way.
const std::string kProgram = "tilvane-convert";

const std::string kDescription =
    "Turns pictures into tile data for a program's source code, exactly as the Tilvane window\n"
    "does: every pixel of the selected 8 x 8 tiles becomes one of four shades, each 8-pixel tile\n"
    "row a 16-bit value, written as C, assembler or bare words. The picture is laid on an area\n"
    "(the window's 256 x 128 pixels by default, or any size); screens become their distinct\n"
    "tiles and a map, several pictures share one char set, sprites are taken in objects, and\n"
    "--reverse draws char data back into a picture.\n\n"
    "Colours become shades by the window's shade rule (the packed value red + 256 green +\n"
    "65536 blue against thresholds: greys read as drawn, but most other palettes collapse; the\n"
    "greens 0F380F, 306230, 8BAC0F, 9BBC0F all read as shade 0, and a note says so), or by\n"
    "--colours: four colours named, or auto, the tiles' few colours by brightness; --sprites\n"
    "makes the see-through pixels shade 0.";

// Appended last to the help text, after the options and the positional argument.
const std::string kExitCodes = "\nExit codes:\n"
                               "  0  the text was written\n"
                               "  1  the picture could not be read or decoded, or "
                               "an output could not be written\n"
                               "  2  the command line is wrong\n";

// The widest picture --reverse draws, in tiles, is as wide as the largest area.
constexpr int kLargestAreaEdge = kLargestAreaTiles * core::kTileEdge;
// --colours' words for shades by brightness, and by palette index.
constexpr std::string_view kByBrightness = "auto";
// The value of --colours is compared with this word and with kByBrightness exactly, and before any
// parsing. Only a value matching neither is read as four colours or as a palette name.
constexpr std::string_view kByIndex = "indexed";

// Every error ParseCommandLine returns goes through here, so each one ends with the same pointer
// to --help.
std::string UsageError(const std::string& what) {
    return what + " Try '" + kProgram + " --help'.";
}

// Copies a string_view constant into a std::string so it can be joined with + to the other pieces
// of help and error text.
std::string Text(std::string_view text) {
    return std::string(text);
}

// The area --area names: WxH in pixels, each a multiple of 8, or "picture" (none: each
// picture's own size); refused when it names none.
core::Outcome<> ParseArea(const std::string& text, std::optional<core::TileGrid>* area) {
    // "picture" is matched before any size is read, so it never reaches the size check. Resetting
    // the area means each picture is laid on an area of its own size.
    if (text == "picture") {
        area->reset();
        return {};
    }
    // A side that cannot be read comes back empty and fails `fits` below, just as a side out of
    // range does.
    const auto [width, height] = ReadWxH(text);
    const auto fits = [](std::optional<int> edge) {
        return edge && *edge >= core::kTileEdge && *edge <= kLargestAreaEdge &&
               *edge % core::kTileEdge == 0;
    };
    // For example, "256x128" passes and becomes a grid of 32 x 16 tiles. "100x64" is refused,
    // because 100 % 8 is 4.
    if (!fits(width) || !fits(height)) {
        return core::Refusal{"--area takes WxH in pixels, each a multiple of 8 from 8 to " +
                             std::to_string(kLargestAreaEdge) + ", or picture, not '" + text +
                             "'."};
    }
    *area = core::TileGrid{*width / core::kTileEdge, *height / core::kTileEdge};
    // The divisions above are exact, because `fits` accepted only multiples of kTileEdge.
    return {};
}

// Gives no value both for text that is no number and for a number outside [lowest, highest].
// Callers can therefore answer both with one message.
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
    // This also matches "-" alone. Any file option checked with it therefore refuses standard
    // input, unless the caller exempts "-" beforehand.
    return value.starts_with('-');
}

// Each option lists its long name last; for example {"t", "tiles"} gives "tiles". Callers put "--"
// before it in their messages.
const std::string& LongName(const CommandLineOption& option) {
    return option.names.back();
}

// Every option tilvane-convert takes, with its help text.
struct CommandLineOptions {
    // Each member is one option. An empty value name makes it a flag. All() hands them to
    // CommandLine in its own order, which differs from the order of declaration here.
    const CommandLineOption tiles{
        {"t", "tiles"},
        "The selection in tiles (default the whole area, 0,0,32,16 on the window's): X from 0 "
        "and W from 1 up to the area's width in tiles, Y and H likewise in its height. A "
        "rectangle passing the right or bottom edge shrinks to fit, as in the window.",
        "X,Y,W,H"};
    // The help text is built from kLargestAreaEdge, the same bound ParseArea checks, so the two
    // stay in step.
    const CommandLineOption area{
        {"area"},
        "The area the picture is laid on, its top-left corner on the area's (default 256x128, "
        "the window's): WxH in pixels, each a multiple of 8 up to " +
            std::to_string(kLargestAreaEdge) +
            ", or picture, each picture's own size rounded up to whole tiles.",
        "WxH|picture"};
    const CommandLineOption noComments{
        {"no-comments"},
        "Leave out the \" // Char N\" comments (default: with them, as the window starts).",
        ""};
    // The default named here is the same constant ReadWritingOptions starts from when the option
    // is not given.
    const CommandLineOption background{
        {"b", "background"},
        "The colour where the picture does not reach and under its transparency (default " +
            HexColour(picture::kDesktopTeal) +
            ", the classic desktop teal, on every system: the output never depends on the "
            "machine's colour settings).",
        "RRGGBB"};
    const CommandLineOption lineFeeds{
        {"lf"}, "LF line breaks (default CR LF, as the window copies).", ""};
    // The default shown is core::kCharMapName, the name ReadWritingOptions uses when -n is absent.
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
        {"u", "unique"},
        "Write each distinct tile once, in the order first met; with several pictures, one char "
        "set over all of them, in the order they are named.",
        ""};
    const CommandLineOption charsIn{
        {"chars-in"},
        "Take the chars in FILE (C or assembler text, or with --format bin words) as the char "
        "set's first chars, keeping their numbers; the pictures' tiles that match none of them "
        "follow. Implies --unique.",
        "FILE"};
    const CommandLineOption noNewChars{
        {"no-new-chars"},
        "With --chars-in: a tile that matches no char of the set given is an error, each such "
        "tile named on standard error as PICTURE:COLUMN:ROW (the first 100, then a count), and "
        "the char data written is that set.",
        ""};
    const CommandLineOption flips{{"flips"},
                                  "With --unique: a tile equal to a written one mirrored "
                                  "horizontally, vertically or both is not written again either.",
                                  ""};
    // This option is read two ways. With --reverse, FILE is a map to read. Otherwise it is a name
    // pattern for maps to write, where %s becomes each picture's stem.
    const CommandLineOption map{
        {"m", "map"},
        "Also write the map to FILE: one 16-bit entry a selected tile, in the order they are "
        "visited (char number in bits 0-10, vertical flip bit 12, horizontal flip bit 13, "
        "palette bits 14-15). %s in FILE stands for the picture's name (its file name without "
        "folder and extension), %% for %; with several pictures each gets its map, and FILE must "
        "hold %s. With --reverse: the map to draw by.",
        "FILE"};
    const CommandLineOption mapName{{"map-name"},
                                    "The map array's name, a C identifier (default " +
                                        Text(core::kMapName) +
                                        ", or %sMap with several pictures); %s stands for the "
                                        "picture's name made an identifier.",
                                    "IDENT"};
    // The range in the help is the one ReadScreenOptions and ReadReverseOptions pass to
    // ReadNumber.
    const CommandLineOption base{{"base"},
                                 "Add N (0-" + std::to_string(core::kHighestCharNumber) +
                                     ") to every char number in the map (default 0).",
                                 "N"};
    const CommandLineOption palette{{"palette"},
                                    "The palette number 0-" +
                                        std::to_string(core::kHighestPalette) +
                                        " in every map entry (default 0).",
                                    "N"};
    // Both the help text and the value name come from the syntax names, so they list the same
    // words that ReadFormat accepts.
    const CommandLineOption format{{"format"}, SyntaxHelp(), SyntaxWords("|", "|")};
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
    const CommandLineOption colours{
        {"colours"},
        "The colour of each shade, 0 to 3, as RRGGBB,RRGGBB,RRGGBB,RRGGBB, or reds (the "
        "preview's, what --reverse draws) or greys (what --reverse --greys draws): a pixel of the "
        "selected tiles, laid over the background, must be one of them, or the run fails naming "
        "it. Or auto: the selected tiles' colours, at most four, take shades by brightness, "
        "darkest first (fewer than four, the shades whose greys lie nearest). Or indexed: a "
        "palette picture's (PNG, GIF, BMP, ICO, TIFF, XPM) index is the shade; an index past 3 is "
        "an "
        "error. With --reverse: the colours to draw in.",
        "COLOURS"};
    const CommandLineOption colourReport{
        {"colour-report"},
        "Tell on standard error every colour of the selected tiles, laid over the background, "
        "with its shade (- for none of --colours) and its pixels, most common first (the first "
        "64, then a count), then convert as usual.",
        ""};
    const CommandLineOption sprites{
        {"sprites"},
        "Read the selected tiles as sprites on transparency: a see-through pixel (alpha 0) is "
        "shade 0, whatever the background; an opaque one is read as usual and must not read as "
        "shade 0, which would show as see-through; a pixel of any other alpha is an error. With "
        "--colours auto the opaque colours, at most three, take shades 1 to 3.",
        ""};
    const CommandLineOption object{
        {"object"},
        "Visit the selected tiles in objects of WxH tiles, 1 to 16 each (1x2 for 8 x 16 sprites, "
        "2x2 for 16 x 16): the objects row by row, each object's tiles row by row; the map one "
        "line an object. The selection must be whole objects. With --reverse: fill the picture "
        "so, --columns a whole number of objects.",
        "WxH"};
    const CommandLineOption columnMajor{
        {"column-major"},
        "Visit the tiles column by column, top to bottom, the columns left to right (with "
        "--object, the objects and their tiles alike); the map one line a column of tiles. With "
        "--reverse: fill the picture so.",
        ""};
    const CommandLineOption depfile{
        {"depfile"},
        "Also write a make rule to FILE naming every file the run writes as targets and every "
        "file it reads as prerequisites, as make and ninja read dependency files; a name "
        "either would misread is refused.",
        "FILE"};
    const CommandLineOption header{
        {"header"},
        "Also write a C header to FILE for the arrays the run writes: an extern declaration of "
        "each with its length, with the words of --type less static (which the arrays must then "
        "be written without, or in assembler), and defines of their sizes: NAME_CHARS, and for "
        "each map MAPNAME_WIDTH, MAPNAME_HEIGHT and MAPNAME_BASE; with --format bin the defines "
        "alone, with NAME_BYTES and MAPNAME_BYTES.",
        "FILE"};
    // This option counts chars, so its top is one past the highest char number. ReadBudget checks
    // the same range.
    const CommandLineOption maxChars{
        {"max-chars"},
        "Fail, writing nothing, when the run would write more than N chars (1-" +
            std::to_string(core::kHighestCharNumber + 1) +
            "), --chars-in's counted; with --base, also when the chars' numbers would pass " +
            std::to_string(core::kHighestCharNumber) + ".",
        "N"};
    // The member is called nearTwins, but its long name is "near", so messages and the help say
    // --near.
    const CommandLineOption nearTwins{
        {"near"},
        "Tell on standard error each char within K pixels (0-16) of an earlier char, with "
        "--flips of its mirrors too, nearest first, as PICTURE:COLUMN:ROW where it is first "
        "met (the first 100, then a count): the near-twins to merge to save chars. The output "
        "is written as usual.",
        "K"};
    const CommandLineOption summary{
        {"summary"},
        "Tell on standard error, in one line, the chars written, given and new, and each map's "
        "size.",
        ""};
    // ParseCommandLine answers --help and --version before any rule other than the parse itself.
    // They therefore win over options that would otherwise be refused.
    const CommandLineOption help{{"h", "help"}, "Show this help and exit.", ""};
    const CommandLineOption version{{"v", "version"}, "Show the version and exit.", ""};

    // Lists each of the 33 members once. CommandLine keeps these pointers, so this object must
    // outlive the parser that uses them.
    [[nodiscard]] std::vector<const CommandLineOption*> All() const {
        return {&tiles,       &area,    &noComments, &background, &lineFeeds,    &name,
                &output,      &preview, &unique,     &flips,      &charsIn,      &noNewChars,
                &map,         &mapName, &base,       &palette,    &format,       &type,
                &reverse,     &columns, &greys,      &colours,    &colourReport, &object,
                &columnMajor, &depfile, &header,     &maxChars,   &nearTwins,    &summary,
                &sprites,     &help,    &version};
    }
};

// The option a run names a file with must not look like an option: "./-name" names such a file
// plainly; refused when it does.
core::Outcome<> OptionLikeFile(const std::string& option, const std::string& value) {
    // An option that was not given has an empty value. An empty value does not start with a dash,
    // so it passes.
    if (!LooksLikeAnOption(value)) {
        return {};
    }
    // For example, "-o -x" is refused with a message suggesting ./-x instead.
    return core::Refusal{"--" + option + " takes a file name, not the option-like '" + value +
                         "' (write ./" + value + " for a file of that name)."};
}

// The number an option gives, within its range, into `value`; refused when it is none.
core::Outcome<> ReadNumber(const CommandLine& line, const CommandLineOption& option, int lowest,
                           int highest, int* value) {
    // When the option is absent, *value keeps whatever default the caller put there.
    if (!line.IsSet(option)) {
        return {};
    }
    const std::optional<int> number = WholeNumberIn(line.Value(option), lowest, highest);
    if (!number) {
        // For example, "--near 17" with the range 0 to 16 is refused as "--near takes a whole
        // number from 0 to 16, not '17'."
        return core::Refusal{"--" + LongName(option) + " takes a whole number from " +
                             std::to_string(lowest) + " to " + std::to_string(highest) + ", not '" +
                             line.Value(option) + "'."};
    }
    *value = *number;
    return {};
}

// The syntax --format names, C when it is not given; refused when its word names none.
core::Outcome<> ReadFormat(const CommandLine& line, const CommandLineOptions& o,
                           core::Syntax* syntax) {
    // The default "c" goes through SyntaxNamed just like a word that was given.
    const std::string word = line.IsSet(o.format) ? line.Value(o.format) : "c";
    const std::optional<core::Syntax> named = SyntaxNamed(word);
    if (!named) {
        return core::Refusal{"--format takes " + SyntaxWords(", ", " or ") + ", not '" + word +
                             "'."};
    }
    *syntax = *named;
    return {};
}

// Whether each distinct tile is kept once: -u, or a set given by --chars-in, whose chars the
// pictures' tiles are matched against.
bool UniqueTiles(const CommandLine& line, const CommandLineOptions& o) {
    // This is how --chars-in implies --unique everywhere the code asks whether tiles are kept
    // once.
    return line.IsSet(o.unique) || line.IsSet(o.charsIn);
}

// Options that need a partner to mean anything; refused when one stands alone.
core::Outcome<> PartnerMissing(const CommandLine& line, const CommandLineOptions& o) {
    // Each row pairs an option with the option it needs. The first row, in table order, whose
    // option is set but whose partner is not gives the error.
    const struct {
        const CommandLineOption& option;
        const CommandLineOption& partner;
    } pairs[] = {{o.flips, o.unique},      {o.mapName, o.map},     {o.base, o.map},
                 {o.palette, o.map},       {o.columns, o.reverse}, {o.greys, o.reverse},
                 {o.noNewChars, o.charsIn}};
    for (const auto& [option, partner] : pairs) {
        // When the partner is --unique, --chars-in also counts. So "--flips --chars-in F" passes
        // without -u.
        const bool partnered = &partner == &o.unique ? UniqueTiles(line, o) : line.IsSet(partner);
        if (line.IsSet(option) && !partnered) {
            return core::Refusal{"--" + LongName(option) + " goes with --" + LongName(partner) +
                                 "."};
        }
    }
    return {};
}

// The order --object and --column-major name; refused when --object's size is none.
core::Outcome<> ReadOrder(const CommandLine& line, const CommandLineOptions& o,
                          core::TileOrder* order) {
    // --column-major is read even without --object, and then applies to single tiles.
    order->columnMajor = line.IsSet(o.columnMajor);
    if (!line.IsSet(o.object)) {
        return {};
    }
    const std::string& text = line.Value(o.object);
    const auto [width, height] = ReadWxH(text);
    constexpr int kLargestObject = 16;
    const auto fits = [](std::optional<int> edge) {
        return edge && *edge >= 1 && *edge <= kLargestObject;
    };
    // Each side is taken from 1 to 16 tiles. For example, "1x2" passes and "0x2" or "17x1" is
    // refused.
    if (!fits(width) || !fits(height)) {
        return core::Refusal{"--object takes WxH in tiles, each from 1 to " +
                             std::to_string(kLargestObject) + ", not '" + text + "'."};
    }
    order->objectWidth = *width;
    order->objectHeight = *height;
    return {};
}

// How the tiles of a conversion from a picture are chosen and written; refused when an option
// is wrong.
core::Outcome<> ReadWritingOptions(const CommandLine& line, const CommandLineOptions& o,
                                   WritingOptions& options, std::vector<std::string>& notices) {
    // The area and the order are read first, because ResolveSelection below needs both of them.
    if (line.IsSet(o.area)) {
        if (core::Outcome<> read = ParseArea(line.Value(o.area), &options.area); !read) {
            return read;
        }
    }
    if (line.IsSet(o.tiles)) {
        // The request is kept as read; ResolveSelection is the step that judges it against the
        // area.
        options.tiles = ReadTileRequest(line.Value(o.tiles));
    }
    if (core::Outcome<> read = ReadOrder(line, o, &options.order); !read) {
        return read;
    }
    // On an area of fixed size the selection is known now; with each picture's own size, --tiles
    // must still fit the largest area.
    core::Outcome<ResolvedSelection> resolved =
        ResolveSelection(options.tiles, options.area.value_or(kLargestArea),
                         options.area ? options.order : core::TileOrder{});
    if (!resolved) {
        return core::Refusal{resolved.Reason()};
    }
    // The selection and its notes are kept only for a fixed area. Otherwise they are left to be
    // worked out once each picture's size is known.
    if (options.area) {
        options.selection = resolved->selection;
        notices = std::move(resolved->notes);
    }
    options.comments = !line.IsSet(o.noComments);
    // The default is set first, so an absent --background leaves the teal in place.
    options.background = picture::kDesktopTeal;
    if (line.IsSet(o.background)) {
        const std::optional<core::Argb> colour = ParseRrggbb(line.Value(o.background));
        if (!colour) {
            return core::Refusal{
                "--background takes six hexadecimal digits RRGGBB, e.g. 008080, not '" +
                line.Value(o.background) + "'."};
        }
        options.background = *colour;
    }
    options.lineFeeds = line.IsSet(o.lineFeeds);
    options.arrayName = Text(core::kCharMapName);
    if (line.IsSet(o.name)) {
        if (!core::IsUsableArrayName(line.Value(o.name))) {
            return core::Refusal{
                "--name takes a C identifier (letters, digits and _, not starting with a "
                "digit) that is no C or C++ keyword and not " +
                Text(core::kElementType) + ", not '" + line.Value(o.name) + "'."};
        }
        options.arrayName = line.Value(o.name);
    }
    // All four file options are checked before any of them is stored. Because "-" looks like an
    // option, standard output is chosen only by leaving -o out.
    for (const CommandLineOption* file : {&o.output, &o.preview, &o.depfile, &o.header}) {
        if (core::Outcome<> read = OptionLikeFile(LongName(*file), line.Value(*file)); !read) {
            return read;
        }
    }
    options.output = line.Value(o.output);
    options.preview = line.Value(o.preview);
    options.depfile = line.Value(o.depfile);
    options.header = line.Value(o.header);
    options.colourReport = line.IsSet(o.colourReport);
    options.sprites = line.IsSet(o.sprites);
    // --colours auto and --colours indexed only set these two flags. Every other value of
    // --colours is parsed as colours at the check below.
    options.coloursByBrightness = line.IsSet(o.colours) && line.Value(o.colours) == kByBrightness;
    options.coloursByIndex = line.IsSet(o.colours) && line.Value(o.colours) == kByIndex;
    // This is refused because with --colours indexed, index 0 is already the see-through shade.
    if (options.coloursByIndex && options.sprites) {
        return core::Refusal{"--sprites goes with colours, not with --colours indexed: the "
                             "palette's index 0 is already see-through."};
    }
    if (line.IsSet(o.colours) && !options.coloursByBrightness && !options.coloursByIndex) {
        ShadeColours colours{};
        if (core::Outcome<> read = ParseShadeColours(line.Value(o.colours), &colours); !read) {
            return read;
        }
        options.colours = colours;
    }
    if (core::Outcome<> read = ReadFormat(line, o, &options.syntax); !read) {
        return read;
    }
    options.declarationWords = Text(core::kDeclarationWords);
    // Assembler text has no type, but the header declaring its arrays to C has.
    const bool declaredInHeader =
        !options.header.empty() && options.syntax == core::Syntax::GnuAssembler;
    if (line.IsSet(o.type)) {
        if (!core::TakesDeclarationWords(options.syntax) && !declaredInHeader) {
            return core::Refusal{"--type goes with --format c, or with --header for --format "
                                 "asm: its words are C's."};
        }
        if (!core::AreUsableDeclarationWords(line.Value(o.type))) {
            return core::Refusal{
                "--type takes C identifiers or keywords separated by single spaces, such as "
                "\"static const uint16_t\", not " +
                core::QuotedText(line.Value(o.type)) + "."};
        }
        options.declarationWords = line.Value(o.type);
    }
    // With a C header, the words must be unchanged once static is taken out. For example, "static
    // const uint16_t" is refused here, and "const uint16_t" passes.
    if (!options.header.empty() && options.syntax == core::Syntax::C &&
        core::WordsWithoutStatic(options.declarationWords) != options.declarationWords) {
        return core::Refusal{"--header declares the arrays for other files to use, which a "
                             "static array cannot be: give --type without static, such as "
                             "\"const uint16_t\"."};
    }
    return {};
}

// Each picture of a whole-screens run with its map and map array's names, "%s" in them made the
// picture's stem; refused when the names do not tell the pictures' maps apart.
core::Outcome<> NamePictureMaps(const CommandLine& line, const CommandLineOptions& o,
                                const std::vector<std::string>& pictures,
                                std::vector<ScreenPicture>& named) {
    // With several pictures, the map file and the map array name both need %s, so that each
    // picture gets its own.
    const bool several = pictures.size() > 1;
    const std::string map = line.Value(o.map);
    if (core::Outcome<> read = OptionLikeFile("map", map); !read) {
        return read;
    }
    if (several && !map.empty() && !HoldsStem(map)) {
        return core::Refusal{
            "-m names each picture's map when there are several: put %s in it, the "
            "picture's name, not '" +
            map + "'."};
    }
    if (several && line.IsSet(o.mapName) && !HoldsStem(line.Value(o.mapName))) {
        return core::Refusal{
            "--map-name names each picture's map array when there are several: put %s in "
            "it, not '" +
            line.Value(o.mapName) + "'."};
    }
    // The array name comes from --map-name when it is given. Otherwise it is "%sMap" for several
    // pictures, or core::kMapName for one.
    const std::string mapName = line.IsSet(o.mapName) ? line.Value(o.mapName)
                                : several             ? "%sMap"
                                                      : Text(core::kMapName);
    // The stem is only judged when %s actually appears in one of the two names.
    const bool stemUsed = HoldsStem(map) || HoldsStem(mapName);
    // The picture named by each map file and map array so far.
    std::unordered_map<std::string, std::string_view> byFile;
    std::unordered_map<std::string, std::string_view> byArray;
    for (const std::string& picture : pictures) {
        const std::string stem = PictureStem(picture);
        // An empty stem, or . or .., would name no file of the picture's own, or one in
        // another folder than the one named.
        if (stemUsed && (stem.empty() || stem == "." || stem == "..")) {
            return core::Refusal{core::QuotedText(picture) + " gives %s the name " +
                                 core::QuotedText(stem) +
                                 ", which names no map of its own: rename the picture."};
        }
        // %s becomes the stem in the file name, and the stem made an identifier in the array name.
        // For example, pictures a.png and b.png with "-m maps/%s.map" give maps/a.map and
        // maps/b.map.
        ScreenPicture screen{picture, WithStem(map, stem), WithStem(mapName, IdentifierOf(stem))};
        // The array name is judged after %s is replaced, because a stem can turn an acceptable
        // pattern into an unusable name.
        if (!core::IsUsableArrayName(screen.mapName)) {
            return core::Refusal{
                "--map-name takes a C identifier that is no C or C++ keyword and not " +
                Text(core::kElementType) + ", not '" + screen.mapName + "'."};
        }
        // Clashes are looked for only among pictures that write a map. The string_views point into
        // `pictures`, which outlives both tables.
        if (!screen.map.empty()) {
            // try_emplace keeps the first picture for each name. For example, x/a.png and y/a.png
            // share the stem "a", so with "-m %s.map" the second one is refused, naming the first.
            if (const auto [other, fresh] = byFile.try_emplace(screen.map, picture); !fresh) {
                return core::Refusal{core::QuotedText(other->second) + " and " +
                                     core::QuotedText(picture) + " give the same map file " +
                                     core::QuotedText(screen.map) + "."};
            }
            if (const auto [other, fresh] = byArray.try_emplace(screen.mapName, picture); !fresh) {
                return core::Refusal{core::QuotedText(other->second) + " and " +
                                     core::QuotedText(picture) + " give the same map array " +
                                     screen.mapName + "."};
            }
        }
        named.push_back(std::move(screen));
    }
    return {};
}

// The char budget's options: the most chars, the near-twins told, the summary; and with
// --header, arrays of names of their own, which it declares side by side.
core::Outcome<> ReadBudget(const CommandLine& line, const CommandLineOptions& o,
                           ScreenOptions& options) {
    // --max-chars counts chars, so it takes 1 up to kHighestCharNumber + 1.
    if (core::Outcome<> read =
            ReadNumber(line, o.maxChars, 1, core::kHighestCharNumber + 1, &options.maxChars);
        !read) {
        return read;
    }
    // Read only when --near is given. Otherwise nearPixels keeps the value it had.
    if (line.IsSet(o.nearTwins)) {
        constexpr int kMostPixelsNear = 16;
        int pixels = 0;
        if (core::Outcome<> read = ReadNumber(line, o.nearTwins, 0, kMostPixelsNear, &pixels);
            !read) {
            return read;
        }
        options.nearPixels = pixels;
    }
    options.summary = line.IsSet(o.summary);
    // The name check below matters only when a header declares the arrays side by side.
    if (options.writing.header.empty()) {
        return {};
    }
    for (const ScreenPicture& screen : options.pictures) {
        // For example, "--name Tiles --map-name Tiles -m m.c --header h.h" would declare Tiles
        // twice, so it is refused.
        if (!screen.map.empty() && screen.mapName == options.writing.arrayName) {
            return core::Refusal{"--header declares each array once, and the chars and the map "
                                 "of " +
                                 core::QuotedText(screen.picture) + " are both named " +
                                 screen.mapName + ": give --name or --map-name."};
        }
    }
    return {};
}

// The options of whole screens: the writing's own, then the pictures' maps, the unique tiles' and
// the map entries'.
core::Outcome<> ReadScreenOptions(const CommandLine& line, const CommandLineOptions& o,
                                  const std::vector<std::string>& pictures, ScreenOptions& options,
                                  std::vector<std::string>& notices) {
    // The writing options are read first, so their errors are reported before any error from the
    // screen options.
    if (core::Outcome<> read = ReadWritingOptions(line, o, options.writing, notices); !read) {
        return read;
    }
    // A preview shows the area of one picture, so it is refused when there are several pictures.
    if (pictures.size() > 1 && !options.writing.preview.empty()) {
        return core::Refusal{"--preview shows the area of one picture, not of several."};
    }
    // An absent --chars-in gives an empty value, which the check below lets through.
    options.charsIn = line.Value(o.charsIn);
    if (core::Outcome<> read = OptionLikeFile("chars-in", options.charsIn); !read) {
        return read;
    }
    options.noNewChars = line.IsSet(o.noNewChars);
    options.unique = UniqueTiles(line, o);
    options.flips = line.IsSet(o.flips);
    // The maps are named after the unique-tile options are read. The picture list of these options
    // is filled only here.
    if (core::Outcome<> read = NamePictureMaps(line, o, pictures, options.pictures); !read) {
        return read;
    }
    if (core::Outcome<> read = ReadNumber(line, o.base, 0, core::kHighestCharNumber, &options.base);
        !read) {
        return read;
    }
    if (core::Outcome<> read = ReadBudget(line, o, options); !read) {
        return read;
    }
    // --palette is read last, and its outcome is the outcome of the whole screen reading.
    return ReadNumber(line, o.palette, 0, core::kHighestPalette, &options.palette);
}

// The options of the way back; the options of a conversion from a picture are refused.
core::Outcome<> ReadReverseOptions(const CommandLine& line, const CommandLineOptions& o,
                                   ReverseOptions& options) {
    // The first of these options found set is the one named in the error. --map, --base,
    // --columns, --greys, --colours, --format, --object, --column-major, -o and --depfile are
    // allowed with --reverse.
    for (const CommandLineOption* forwardOnly :
         {&o.tiles,   &o.area,      &o.colourReport, &o.noComments, &o.background,
          &o.name,    &o.preview,   &o.unique,       &o.flips,      &o.mapName,
          &o.palette, &o.lineFeeds, &o.type,         &o.charsIn,    &o.noNewChars,
          &o.sprites, &o.header,    &o.maxChars,     &o.nearTwins,  &o.summary}) {
        if (line.IsSet(*forwardOnly)) {
            return core::Refusal{"--" + LongName(*forwardOnly) + " does not go with --reverse."};
        }
    }
    options.output = line.Value(o.output);
    options.depfile = line.Value(o.depfile);
    for (const CommandLineOption* file : {&o.output, &o.depfile}) {
        if (core::Outcome<> read = OptionLikeFile(LongName(*file), line.Value(*file)); !read) {
            return read;
        }
    }
    // --reverse always writes a PNG to a named file, never to standard output.
    if (options.output.empty()) {
        return core::Refusal{"--reverse writes a PNG: name it with -o FILE."};
    }
    // The chars may come from standard input, "-"; the map is a file.
    options.chars = line.Value(o.reverse);
    // "-" means the chars come from standard input. It is exempted here because OptionLikeFile
    // would refuse it.
    if (options.chars != "-") {
        if (core::Outcome<> read = OptionLikeFile("reverse", options.chars); !read) {
            return read;
        }
    }
    // An empty map value means no map is given, and the chars alone are drawn.
    options.map = line.Value(o.map);
    if (core::Outcome<> read = OptionLikeFile("map", options.map); !read) {
        return read;
    }
    if (core::Outcome<> read = ReadNumber(line, o.base, 0, core::kHighestCharNumber, &options.base);
        !read) {
        return read;
    }
    if (core::Outcome<> read = ReadNumber(line, o.columns, 1, kLargestAreaTiles, &options.columns);
        !read) {
        return read;
    }
    if (core::Outcome<> read = ReadOrder(line, o, &options.order); !read) {
        return read;
    }
    // For example, "--columns 5 --object 2x2" is refused, because 5 % 2 is 1.
    if (options.columns % options.order.objectWidth != 0) {
        return core::Refusal{"--columns " + std::to_string(options.columns) +
                             " is no whole number of objects " +
                             std::to_string(options.order.objectWidth) + " tiles wide."};
    }
    if (core::Outcome<> read = ReadFormat(line, o, &options.syntax); !read) {
        return read;
    }
    if (line.IsSet(o.greys) && line.IsSet(o.colours)) {
        return core::Refusal{"--greys and --colours both name the colours to draw in: give one."};
    }
    // The reds are the default and --greys swaps them. Colours given with --colours then replace
    // either one.
    options.colours = line.IsSet(o.greys) ? Greys() : PreviewReds();
    // These two words describe how to read a picture's colours. They name no colours to draw in,
    // so they are refused here.
    if (line.IsSet(o.colours) &&
        (line.Value(o.colours) == kByBrightness || line.Value(o.colours) == kByIndex)) {
        return core::Refusal{"--colours " + line.Value(o.colours) +
                             " reads a picture's colours; --reverse draws in reds, greys or four "
                             "colours given."};
    }
    if (line.IsSet(o.colours)) {
        if (core::Outcome<> read = ParseShadeColours(line.Value(o.colours), &options.colours);
            !read) {
            return read;
        }
    }
    return {};
}

// The options of the mode the command line asks for, each checked by its mode: the way back,
// whole screens (unique tiles or maps, for one picture or several), or one picture's chars.
core::Outcome<> ReadRunOptions(const CommandLine& line, const CommandLineOptions& o,
                               const std::vector<std::string>& pictures,
                               ParsedCommandLine& parsed) {
    // Partners are checked before the mode is chosen. So, for example, --greys without --reverse
    // is refused whatever else is given.
    if (core::Outcome<> read = PartnerMissing(line, o); !read) {
        return read;
    }
    core::Outcome<> read;
    // --reverse takes precedence, then -u, --chars-in or -m. Anything else converts one picture
    // with every tile and no map.
    if (line.IsSet(o.reverse)) {
        ReverseOptions options;
        read = ReadReverseOptions(line, o, options);
        parsed.options = options;
    } else if (UniqueTiles(line, o) || line.IsSet(o.map)) {
        ScreenOptions options;
        read = ReadScreenOptions(line, o, pictures, options, parsed.notices);
        parsed.options = options;
    } else {
        // One picture's chars: whole screens of that picture alone, every tile, no map.
        ScreenOptions options;
        // There is always exactly one picture here. ParseCommandLine has refused an empty list
        // when --reverse is absent, and several pictures without unique tiles.
        options.pictures = {{pictures.front(), {}, {}}};
        read = ReadWritingOptions(line, o, options.writing, parsed.notices);
        if (read) {
            // The budget is read only after the writing options succeed, so --max-chars, --near
            // and --summary also apply to a plain run.
            read = ReadBudget(line, o, options);
        }
        parsed.options = options;
    }
    // A refused run keeps no half-filled options; only the reason is kept.
    if (!read) {
        parsed.options.reset();
    }
    return read;
}

// The help is built in this order: the usage lines, the description, each option with the
// positional argument, and then the exit codes.
std::string HelpText(const CommandLine& line) {
    return "Usage: " + kProgram + " [options] PICTURE\n       " + kProgram +
           " -u [options] PICTURE...\n       " + kProgram +
           " --reverse CHARS [--map MAP] [--base N] [--columns N] [--greys|--colours COLOURS] "
           "[--format c|bin] -o "
           "PICTURE.png\n" +
           kDescription + "\n\n" +
           line.OptionsHelp("PICTURE",
                            "The picture file, or - for standard input; with -u, several.") +
           kExitCodes;
}

} // namespace

#ifdef _WIN32
// Windows hands programs their arguments as UTF-16 text; file names go on as UTF-8.
std::vector<std::string> ArgumentsAsGiven(int, char*[]) {
    int count = 0;
    // argc and argv are not used. The whole command line is split again from its wide form, and
    // the program name stays first, as Parse expects.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Utf8FromWide(wide[i]));
    }
    // The array that CommandLineToArgvW returns is one block, freed with LocalFree once every
    // argument has been copied.
    LocalFree(wide);
    return arguments;
}
#else
std::vector<std::string> ArgumentsAsGiven(int argc, char* argv[]) {
    // The arguments are copied as given, with the program name first, as Parse expects.
    return {argv, argv + argc};
}
#endif

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // `o` is declared before `line` because the parser keeps pointers to its members.
    const CommandLineOptions o;
    CommandLine line(o.All());
    ParsedCommandLine parsed;
    // Sets the error text and the usage exit code, then returns a copy of `parsed` so every
    // refusal ends the same way.
    const auto usageError = [&parsed](const std::string& what) {
        parsed.error = UsageError(what);
        parsed.exitCode = kExitUsage;
        return parsed;
    };
    if (!line.Parse(arguments)) {
        return usageError(line.ErrorText());
    }
    // --help is checked before --version, so when both are given, only the help is shown.
    if (line.IsSet(o.help)) {
        parsed.standardOutput = HelpText(line);
        return parsed;
    }
    if (line.IsSet(o.version)) {
        parsed.standardOutput = kProgram + " " + kVersion + "\n";
        return parsed;
    }
    const std::vector<std::string>& pictures = line.Positional();
    // --reverse takes its chars as the option's value, so any positional argument next to it is
    // refused. The first one is named.
    if (line.IsSet(o.reverse) && !pictures.empty()) {
        return usageError("--reverse draws the chars it names; no picture goes with it, not '" +
                          pictures.front() + "'.");
    }
    if (!line.IsSet(o.reverse) && pictures.empty()) {
        return usageError("No picture given: name a file, or - for standard input.");
    }
    // Several pictures make one char set, so their tiles are unique over all of them.
    if (pictures.size() > 1 && !UniqueTiles(line, o)) {
        return usageError("Several pictures make one char set: add -u, not " +
                          std::to_string(pictures.size()) + " pictures alone.");
    }
    // Standard input can be read only once, so two "-" pictures are refused.
    if (std::ranges::count(pictures, "-") > 1) {
        return usageError("Standard input (-) can be one picture only.");
    }

    // The chosen mode's options and any selection notices are filled into `parsed` by
    // ReadRunOptions.
    if (const core::Outcome<> read = ReadRunOptions(line, o, pictures, parsed); !read) {
        return usageError(read.Reason());
    }
    return parsed;
}

} // namespace tilvane::cli
