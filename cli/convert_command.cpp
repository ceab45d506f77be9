#include "cli/convert_command.h"

#include "cli/area_bands.h"
#include "cli/char_data.h"
#include "cli/depfile.h"
#include "cli/file_system.h"
#include "cli/input_reading.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/reverse_command.h"
#include "core/char_map_writer.h"
#include "core/quoted_text.h"
#include "core/shade_classifier.h"
#include "core/tile_map.h"
#include "core/tile_order.h"
#include "picture/area_image.h"
#include "picture/picture_decoding.h"
#include "picture/picture_format.h"
#include "picture/png_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tilvane::cli {

namespace {

void Complain(const std::string& message) {
    std::fprintf(stderr, "tilvane-convert: %s\n", message.c_str());
}

// What a run reads and writes, as the command line names them, checked before anything is
// read: its inputs, and its outputs with the option that names each (empty where it writes
// none, or standard output).
struct RunFiles {
    std::vector<std::string> inputs;
    std::vector<std::pair<std::string_view, std::string>> outputs;
};

RunFiles FilesOf(const ScreenOptions& options) {
    RunFiles files{{},
                   {{kOutputOption, options.writing.output},
                    {kPreviewOption, options.writing.preview},
                    {kDepfileOption, options.writing.depfile}}};
    for (const ScreenPicture& screen : options.pictures) {
        files.inputs.push_back(screen.picture);
        files.outputs.emplace_back(kMapOption, screen.map);
    }
    files.inputs.push_back(options.charsIn);
    return files;
}

RunFiles FilesOf(const ReverseOptions& options) {
    return {{options.chars, options.map},
            {{kOutputOption, options.output}, {kDepfileOption, options.depfile}}};
}

// The names of --depfile's make rule: every file written a target, every file read a
// prerequisite, standard input and output left out, the rule's own file too.
struct DepfileNames {
    std::vector<std::string> targets;
    std::vector<std::string> prerequisites;
};

DepfileNames DepfileNamesOf(const RunFiles& files) {
    DepfileNames names;
    for (const auto& [what, path] : files.outputs) {
        if (what != kDepfileOption && !path.empty()) {
            names.targets.push_back(path);
        }
    }
    for (const std::string& input : files.inputs) {
        if (!input.empty() && !IsStandardInput(input)) {
            names.prerequisites.push_back(input);
        }
    }
    return names;
}

bool WritesDepfile(const RunFiles& files) {
    return std::ranges::any_of(files.outputs, [](const auto& output) {
        return output.first == kDepfileOption && !output.second.empty();
    });
}

// A make rule cannot spell every name: refused before anything is read.
std::string UnspellableInDepfile(const RunFiles& files) {
    if (!WritesDepfile(files)) {
        return {};
    }
    const DepfileNames names = DepfileNamesOf(files);
    return DepfileRefusal(names.targets, names.prerequisites);
}

// An output over a file the run reads, or two outputs on one file, would destroy what the run
// reads or writes. Each name is looked up once, so a run of a thousand pictures costs a thousand
// look-ups, not a million.
std::string OverlappingFiles(const RunFiles& files) {
    const auto placeOf = [](const std::string& path) -> std::optional<std::string> {
        if (path.empty() || IsStandardInput(path)) {
            return std::nullopt;
        }
        return FilePlace(path);
    };
    std::unordered_set<std::string> read;
    for (const std::string& input : files.inputs) {
        if (std::optional<std::string> place = placeOf(input)) {
            read.insert(std::move(*place));
        }
    }
    const auto& outputs = files.outputs;
    std::vector<std::optional<std::string>> places;
    std::unordered_map<std::string, std::vector<std::size_t>> outputsAt;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        places.push_back(placeOf(outputs[i].second));
        if (places.back()) {
            outputsAt[*places.back()].push_back(i);
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!places[i]) {
            continue;
        }
        const auto& [what, path] = outputs[i];
        if (read.contains(*places[i])) {
            return std::string(what) + " names a file the run reads, " + Named(path) + ".";
        }
        const std::vector<std::size_t>& same = outputsAt.at(*places[i]);
        if (const auto later = std::ranges::upper_bound(same, i); later != same.end()) {
            return std::string(what) + " and " + std::string(outputs[*later].first) +
                   " name the same file, " + Named(path) + ".";
        }
    }
    return {};
}

// Raw words would reach a terminal as control codes: standard output, or an output named
// /dev/tty, /dev/stdout and the like, that is a terminal.
std::string RawWordsOntoTerminal(core::Syntax syntax, const RunFiles& files) {
    if (syntax != core::Syntax::Words) {
        return {};
    }
    for (const auto& [what, path] : files.outputs) {
        if (what == kOutputOption && path.empty() && IsTerminal(kStandardOutput)) {
            return "--format bin writes raw words, not for a terminal: name a file with -o, or "
                   "redirect standard output.";
        }
    }
    for (const auto& [what, path] : files.outputs) {
        if (what != kPreviewOption && !path.empty() && NamesATerminal(path)) {
            return "--format bin writes raw words, not for a terminal, which " +
                   core::QuotedText(path) + " is: name a file.";
        }
    }
    return {};
}

bool WritesMaps(const ScreenOptions& options) {
    return std::ranges::any_of(options.pictures,
                               [](const ScreenPicture& screen) { return !screen.map.empty(); });
}

// Why a char set of `chars` chars cannot be placed by the maps the run writes: their numbers,
// counted from --base, pass what a map entry holds. Nothing when they fit, or no map is written.
std::string CharNumbersRefusal(const ScreenOptions& options, std::size_t chars) {
    const std::size_t highest = static_cast<std::size_t>(options.base) + chars;
    if (!WritesMaps(options) || chars == 0 ||
        highest - 1 <= static_cast<std::size_t>(core::kHighestCharNumber)) {
        return {};
    }
    return "the map would need char numbers up to " + std::to_string(highest - 1) + ", past the " +
           std::to_string(core::kHighestCharNumber) + " its entries hold; nothing was written";
}

// A conversion from pictures: the chars, the preview and with screen options the maps. Every
// picture is read before any is converted, so one that cannot be read fails the run first.
bool Produce(const ScreenOptions& options, ClosedStreams closed, Conversion* conversion,
             std::string* error) {
    std::vector<core::Tile> given;
    if (!options.charsIn.empty()) {
        Input chars;
        if (!ReadInput(options.charsIn, Content::CharData, closed.input, &chars, error)) {
            return false;
        }
        // Bare words tell their count by their size: judged before a word is read.
        if (options.writing.syntax == core::Syntax::Words) {
            if (std::string refusal = CharNumbersRefusal(options, CharsInWords(chars.bytes.size()));
                !refusal.empty()) {
                *error = std::move(refusal);
                return false;
            }
        }
        std::optional<std::vector<core::Tile>> read =
            ReadCharTiles(chars.bytes, options.writing.syntax, Named(options.charsIn), error);
        if (!read) {
            return false;
        }
        given = std::move(*read);
        // Every given char keeps its number, so their count alone may already pass the numbers
        // a map holds: judged before any picture is read.
        if (std::string refusal = CharNumbersRefusal(options, given.size()); !refusal.empty()) {
            *error = std::move(refusal);
            return false;
        }
    }
    std::vector<Input> pictures(options.pictures.size());
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!ReadInput(options.pictures[i].picture, Content::Picture, closed.input, &pictures[i],
                       error)) {
            return false;
        }
        bytes.push_back(pictures[i].bytes);
    }
    std::vector<std::function<void()>> forget;
    for (const Input& input : pictures) {
        forget.emplace_back(input.mapping
                                ? std::function<void()>([&input] { input.mapping->ForgetPages(); })
                                : std::function<void()>());
    }
    *conversion = Convert(bytes, given, options, forget);
    *error = conversion->error;
    return error->empty();
}

// The way back: the chars and the map read, drawn into a PNG.
bool Produce(const ReverseOptions& options, ClosedStreams closed, Conversion* conversion,
             std::string* error) {
    Input chars;
    Input map;
    if (!ReadInput(options.chars, Content::CharData, closed.input, &chars, error) ||
        (!options.map.empty() &&
         !ReadInput(options.map, Content::CharData, closed.input, &map, error))) {
        return false;
    }
    const DrawnChars drawn = DrawChars(chars.bytes, options.map.empty() ? nullptr : &map.bytes,
                                       options, Named(options.chars), Named(options.map));
    *error = drawn.error;
    conversion->outputs.push_back({kOutputOption, options.output, drawn.png});
    return error->empty();
}

// Checks the run's files, produces its outputs and writes them, or changes nothing.
template <typename Mode> int Run(const Mode& options, ClosedStreams closed) {
    const RunFiles files = FilesOf(options);
    std::string refusal = OverlappingFiles(files);
    if (refusal.empty()) {
        refusal = UnspellableInDepfile(files);
    }
    if constexpr (std::is_same_v<Mode, ScreenOptions>) {
        if (refusal.empty()) {
            refusal = RawWordsOntoTerminal(options.writing.syntax, files);
        }
    }
    if (!refusal.empty()) {
        Complain(refusal + " Try 'tilvane-convert --help'.");
        return kExitUsage;
    }
    Conversion conversion;
    std::string error;
    const bool produced = Produce(options, closed, &conversion, &error);
    for (const std::string& note : conversion.notes) {
        Complain(note);
    }
    for (const std::string& line : conversion.report) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (const std::string& line : conversion.diagnostics) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!produced) {
        Complain(error);
        return kExitFailure;
    }
    for (const auto& [what, path] : files.outputs) {
        if (what == kDepfileOption && !path.empty()) {
            const DepfileNames names = DepfileNamesOf(files);
            conversion.outputs.push_back(
                {kDepfileOption, path, DepfileText(names.targets, names.prerequisites)});
        }
    }
    RunOutputs outputs(closed.output);
    for (RunOutput& output : conversion.outputs) {
        if (output.option == kOutputOption && output.path.empty()) {
            outputs.AddStandardOutput(std::move(output.bytes));
        } else if (!output.path.empty() && output.spooled) {
            outputs.AddFile(output.path, std::move(output.spooled));
        } else if (!output.path.empty()) {
            outputs.AddFile(output.path, std::move(output.bytes));
        }
    }
    if (!outputs.WriteAll(&error)) {
        Complain(error);
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace

namespace {

// How many bands of a picture are converted before the pages of its file read so far are let go.
constexpr int kBandsBetweenForgetting = 64;

// One picture laid on its area: where its selected tiles start among all the pictures' tiles,
// and the selection on its area.
struct LaidPicture {
    std::size_t firstTile = 0;
    core::TileSelection selection;
};

// How many unmatched tiles --no-new-chars names, one line each, before it counts the rest; and
// how many pixels of other colours --colours names.
constexpr std::size_t kMostTilesNamed = 100;
constexpr std::size_t kMostPixelsNamed = 10;

// How many colours --colour-report names, a line each, before it counts the rest.
constexpr std::size_t kMostColoursTold = 64;

// The lines of --colour-report: each colour with its shade and its pixels, most common first.
std::vector<std::string> ColourReport(ColourTally& tally,
                                      const std::optional<ShadeColours>& colours) {
    const ColourTally::Summary summary = tally.MostCommon(kMostColoursTold);
    std::vector<std::string> lines;
    for (const ColourTally::Count& count : summary.mostCommon) {
        std::string shade = "-";
        if (!colours) {
            const core::PackedColour packed = core::PackColour(core::ChannelOf(count.colour, 16),
                                                               core::ChannelOf(count.colour, 8),
                                                               core::ChannelOf(count.colour, 0));
            shade = std::to_string(static_cast<int>(core::ClassifyShade(packed).level));
        } else if (const std::optional<int> level = ShadeOf(*colours, count.colour)) {
            shade = std::to_string(*level);
        }
        lines.push_back("colour " + HexColour(count.colour) + ": shade " + shade + ", " +
                        std::to_string(count.pixels) + " pixels");
    }
    if (summary.otherColours > 0) {
        lines.push_back("and " + std::to_string(summary.otherColours) + " colours more, " +
                        std::to_string(summary.otherPixels) + " pixels");
    }
    return lines;
}

// A picture's name where a message names a place in it. A plain name stands as it is, so that
// an editor or a build log can jump to PICTURE:X:Y; a name with a control byte in it (a line
// feed that would forge a line of the log, an escape a terminal would act on) is quoted, as
// every other message quotes names, and so is one that starts as a quoted name would.
std::string PlaceName(const std::string& path) {
    if (IsStandardInput(path)) {
        return "<stdin>";
    }
    const bool plain = !path.starts_with('\'') && std::ranges::none_of(path, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    return plain ? path : core::QuotedText(path);
}

// Where a tile lies, as an editor or a build log jumps to it: its picture, then its column and
// row on the area, counted as --tiles counts them.
std::string TilePlace(std::size_t tile, const std::vector<LaidPicture>& laid,
                      const ScreenOptions& options) {
    const auto picture = static_cast<std::size_t>(
        std::ranges::upper_bound(laid, tile, {}, &LaidPicture::firstTile) - laid.begin() - 1);
    const core::TileSelection& selection = laid[picture].selection;
    const auto inPicture =
        static_cast<int>(core::VisitedTile(selection.SelWidth, selection.SelHeight,
                                           options.writing.order, tile - laid[picture].firstTile));
    return PlaceName(options.pictures[picture].picture) + ":" +
           std::to_string(selection.SelX + inPicture % selection.SelWidth) + ":" +
           std::to_string(selection.SelY + inPicture / selection.SelWidth);
}

std::string SizeOf(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The note for a picture its area does not hold whole, or nothing.
std::string LargerThanItsArea(const std::string& name, const AreaBands& bands,
                              core::TileGrid grid) {
    const int areaWidth = grid.columns * core::kTileEdge;
    const int areaHeight = grid.rows * core::kTileEdge;
    if (bands.WholeWidth() <= areaWidth && bands.WholeHeight() <= areaHeight) {
        return {};
    }
    return name + " is " + SizeOf(bands.WholeWidth(), bands.WholeHeight()) +
           " pixels, larger than the area of " + SizeOf(areaWidth, areaHeight) +
           ": only the area's part is converted (--area picture takes the picture's own size)";
}

// A run refused for the places named, a line each, and as many more as `count` says beyond them;
// the report told first.
Conversion RefusedFor(std::vector<std::string> named, std::size_t count, const std::string& what,
                      std::string reason, std::vector<std::string> report) {
    Conversion refused;
    refused.report = std::move(report);
    if (count > named.size()) {
        named.push_back("and " + std::to_string(count - named.size()) + " more " + what);
    }
    refused.diagnostics = std::move(named);
    refused.error = std::move(reason);
    return refused;
}

// A picture's whole size, as its reader tells it before the first row, which is not read.
class PictureSize final : public picture::PictureRows {
  public:
    void Begin(int wholeWidth, int wholeHeight, int, int) override {
        width = wholeWidth;
        height = wholeHeight;
        grid = {(wholeWidth + core::kTileEdge - 1) / core::kTileEdge,
                (wholeHeight + core::kTileEdge - 1) / core::kTileEdge};
    }
    [[nodiscard]] core::Argb* Row(int) override { return nullptr; }
    void End() override {}

    int width = 0;
    int height = 0;
    core::TileGrid grid{0, 0};
};

// The grid of a picture's own size, rounded up to whole tiles; none, with the reason, for a
// picture that cannot be decoded.
std::optional<core::TileGrid> OwnGrid(std::string_view bytes, std::string* error) {
    PictureSize size;
    *error = picture::DecodePictureRows(bytes, {1, 1}, size);
    if (error->empty() &&
        (size.grid.columns > kLargestAreaTiles || size.grid.rows > kLargestAreaTiles)) {
        *error = "it is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                 " pixels, and an area takes at most " +
                 std::to_string(kLargestAreaTiles * core::kTileEdge) + " a side";
    }
    return error->empty() ? std::optional(size.grid) : std::nullopt;
}

// The selection on a picture's area: --tiles kept inside it, or the whole area; none, with the
// reason, when --tiles starts past the area.
std::optional<core::TileSelection> SelectionOn(core::TileGrid grid, const WritingOptions& writing,
                                               const std::string& name, std::string* error) {
    if (!writing.tiles) {
        return core::TileSelection{0, 0, grid.columns, grid.rows};
    }
    if (writing.tiles->SelX >= grid.columns || writing.tiles->SelY >= grid.rows) {
        *error = "--tiles starts past the area of " + name + ", " + std::to_string(grid.columns) +
                 " x " + std::to_string(grid.rows) + " tiles";
        return std::nullopt;
    }
    return writing.tiles->KeptInside(grid);
}

} // namespace

// The one road: the selected tiles of every picture converted once, each kept once over all
// the pictures with --unique, then the chars written and, for each picture with a map, the map
// that places its tiles, in the syntax asked for.
Conversion Convert(const std::vector<std::string_view>& pictureBytes,
                   const std::vector<core::Tile>& given, const ScreenOptions& options,
                   const std::vector<std::function<void()>>& forgetPages) {
    const WritingOptions& writing = options.writing;
    Conversion conversion;
    // The char set grows as the tiles are converted, a band of each picture at a time; each
    // tile's map entry is kept, two bytes, and the first tile that needed a new char.
    core::CharSet set(given, options.flips);
    std::vector<core::Tile> everyTile;
    std::vector<std::uint16_t> entries;
    std::size_t tiles = 0;
    // The tiles that needed a new char: the first ones by number, and how many in all.
    std::vector<std::size_t> newTiles;
    std::size_t newTileCount = 0;
    const bool maps = WritesMaps(options);
    const AreaBands::TakeTile take = [&](const core::Tile& tile) {
        core::Placement placement{static_cast<int>(everyTile.size()), false, false};
        if (options.unique) {
            placement = set.Place(tile);
        } else {
            everyTile.push_back(tile);
        }
        if (static_cast<std::size_t>(placement.charIndex) >= given.size()) {
            if (newTiles.size() < kMostTilesNamed) {
                newTiles.push_back(tiles);
            }
            ++newTileCount;
        }
        if (maps) {
            entries.push_back(
                core::PackMapEntry(options.base + placement.charIndex, placement, options.palette));
        }
        ++tiles;
    };
    std::vector<LaidPicture> laid;
    // The preview of a 16384 x 16384 area takes hundreds of MB: made straight into a spool.
    std::unique_ptr<SpooledBytes> previewBytes;
    int previewFailure = 0;
    ColourTally tally;
    // The pixels that are none of --colours: the first ones named, and how many in all.
    std::vector<std::string> offColours;
    std::size_t offColourCount = 0;
    ProgressLine progress(IsTerminal(kStandardError));
    for (std::size_t i = 0; i < pictureBytes.size(); ++i) {
        const std::string name = Named(options.pictures[i].picture);
        // With the picture's own size for the area, the picture's reader tells it first.
        std::string error;
        const std::optional<core::TileGrid> own =
            writing.area ? std::nullopt : OwnGrid(pictureBytes[i], &error);
        if (!error.empty()) {
            return {.error = "cannot decode " + name + ": " + error};
        }
        const core::TileGrid grid = writing.area.value_or(own.value_or(core::TileGrid{}));
        const std::optional<core::TileSelection> selection =
            SelectionOn(grid, writing, name, &error);
        if (!selection) {
            return {.error = error};
        }
        std::optional<picture::OpaquePngRows> preview;
        if (!writing.preview.empty() && i == 0) {
            previewBytes = SpooledBytes::Create(&error);
            if (!previewBytes) {
                return {.error = error};
            }
            // With every tile selected, every pixel of the area shows one of the four reds.
            const bool allReds = *selection == core::TileSelection{0, 0, grid.columns, grid.rows};
            const ShadeColours previewReds = PreviewReds();
            preview.emplace(grid.columns * core::kTileEdge, grid.rows * core::kTileEdge,
                            allReds ? std::span<const core::Argb>(previewReds)
                                    : std::span<const core::Argb>(),
                            [&previewBytes, &previewFailure](std::string_view bytes) {
                                if (previewBytes->Append(bytes)) {
                                    return true;
                                }
                                previewFailure = errno;
                                return false;
                            });
        }
        laid.push_back({tiles, *selection});
        // In rows the tiles are taken as they are converted; in any other order, once all are:
        // each kept as the number of its first equal in a set of the picture's own, four bytes
        // a tile where drawn art repeats its few tiles.
        core::CharSet pictureTiles({}, false);
        std::vector<std::uint32_t> tileNumbers;
        AreaBands::TakeTile inRows = take;
        if (!writing.order.IsRows()) {
            if (std::string refusal = WholeObjects(*selection, writing.order); !refusal.empty()) {
                return {.error = refusal};
            }
            tileNumbers.reserve(static_cast<std::size_t>(selection->SelWidth) *
                                static_cast<std::size_t>(selection->SelHeight));
            inRows = [&pictureTiles, &tileNumbers](const core::Tile& tile) {
                tileNumbers.push_back(
                    static_cast<std::uint32_t>(pictureTiles.Place(tile).charIndex));
            };
        }
        AreaBands bands(grid, *selection, writing.background, inRows, preview ? &*preview : nullptr,
                        [&](int done, int wanted) {
                            progress.Update(name, done, wanted);
                            // A picture read from end to end leaves only its last pages held.
                            if (done % kBandsBetweenForgetting == 0 && i < forgetPages.size() &&
                                forgetPages[i]) {
                                forgetPages[i]();
                            }
                        });
        if (writing.colourReport) {
            bands.TallyColours(tally);
        }
        if (writing.colours) {
            bands.ReadByColours(*writing.colours, [&](int x, int y, core::Argb colour) {
                if (offColours.size() < kMostPixelsNamed) {
                    offColours.push_back(PlaceName(options.pictures[i].picture) + ":" +
                                         std::to_string(x) + ":" + std::to_string(y) + ": colour " +
                                         HexColour(colour) + " is none of --colours");
                }
                ++offColourCount;
            });
        }
        if (std::string failure = picture::DecodePictureRows(pictureBytes[i], grid, bands);
            !failure.empty()) {
            return {.error = "cannot decode " + name + ": " + failure};
        }
        // Converted row by row, the tiles are visited in the order asked for.
        if (!writing.order.IsRows()) {
            for (std::size_t n = 0; n < tileNumbers.size(); ++n) {
                take(pictureTiles.Chars()[tileNumbers[core::VisitedTile(
                    selection->SelWidth, selection->SelHeight, writing.order, n)]]);
            }
        }
        // Without --tiles nothing the user chose leaves the picture's other part out.
        if (std::string note = LargerThanItsArea(name, bands, grid);
            !writing.tiles && !note.empty()) {
            conversion.notes.push_back(std::move(note));
        }
        if (preview && !preview->Finish()) {
            return {.error = "cannot write the preview: " +
                             (previewFailure != 0 ? SystemReason(previewFailure)
                                                  : std::string("the PNG encoder gave up"))};
        }
    }
    const std::vector<core::Tile> chars =
        options.unique ? std::move(set).TakeChars() : std::move(everyTile);
    if (writing.colourReport) {
        conversion.report = ColourReport(tally, writing.colours);
    }
    if (offColourCount > 0) {
        return RefusedFor(std::move(offColours), offColourCount, "pixels",
                          std::to_string(offColourCount) +
                              (offColourCount == 1 ? " pixel is" : " pixels are") +
                              " none of --colours; nothing was written",
                          std::move(conversion.report));
    }
    if (options.noNewChars && newTileCount > 0) {
        std::vector<std::string> named;
        for (const std::size_t tile : newTiles) {
            named.push_back(TilePlace(tile, laid, options) + ": tile matches no char of " +
                            PlaceName(options.charsIn));
        }
        return RefusedFor(std::move(named), newTileCount, "tiles",
                          std::to_string(newTileCount) +
                              (newTileCount == 1 ? " tile matches" : " tiles match") +
                              " no char of " + Named(options.charsIn) + "; nothing was written",
                          std::move(conversion.report));
    }
    if (std::string refusal = CharNumbersRefusal(options, chars.size()); !refusal.empty()) {
        return {.error = std::move(refusal)};
    }
    const std::string_view lineBreak = writing.lineFeeds ? core::kLineFeed : core::kLineBreak;
    conversion.outputs.push_back(
        {kOutputOption, writing.output,
         core::WriteCharMap(chars, {.arrayName = writing.arrayName,
                                    .lineBreak = lineBreak,
                                    .comments = writing.comments,
                                    .syntax = writing.syntax,
                                    .declarationWords = writing.declarationWords})});
    if (!writing.preview.empty()) {
        conversion.outputs.push_back(
            {kPreviewOption, writing.preview, {}, std::move(previewBytes)});
    }
    // Each picture's tiles are its share of the placements, in picture order.
    for (std::size_t i = 0; i < options.pictures.size(); ++i) {
        const ScreenPicture& screen = options.pictures[i];
        if (screen.map.empty()) {
            continue;
        }
        const std::span<const std::uint16_t> pictureEntries(
            entries.data() + laid[i].firstTile,
            static_cast<std::size_t>(laid[i].selection.TileCount()));
        conversion.outputs.push_back(
            {kMapOption, screen.map,
             core::WriteMap(
                 pictureEntries,
                 writing.order.LineLength(laid[i].selection.SelWidth, laid[i].selection.SelHeight),
                 {.arrayName = screen.mapName,
                  .lineBreak = lineBreak,
                  .syntax = writing.syntax,
                  .declarationWords = writing.declarationWords})});
    }
    return conversion;
}

ClosedStreams HoldClosedStandardStreams() {
    const ClosedStreams closed{IsClosed(kStandardInput), IsClosed(kStandardOutput)};
    if (closed.input) {
        PointAtNullDevice(kStandardInput, false);
    }
    if (closed.output) {
        PointAtNullDevice(kStandardOutput, true);
    }
    return closed;
}

int RunConvert(const RunOptions& options, ClosedStreams closed) {
    return std::visit([closed](const auto& mode) { return Run(mode, closed); }, options);
}

} // namespace tilvane::cli
