#include "cli/screen_conversion.h"

#include "cli/area_bands.h"
#include "cli/brightness_ranking.h"
#include "cli/char_budget.h"
#include "cli/colour_tally.h"
#include "cli/few_colours.h"
#include "cli/file_system.h"
#include "cli/input_reading.h"
#include "cli/option_values.h"
#include "cli/progress_line.h"
#include "cli/sizes_header.h"
#include "cli/spooled_bytes.h"
#include "cli/tile_request.h"
#include "core/char_map_writer.h"
#include "core/quoted_text.h"
#include "core/shade_classifier.h"
#include "core/tile_map.h"
#include "core/tile_order.h"
#include "picture/picture_decoding.h"
#include "picture/png_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace tilvane::cli {

namespace {

// How many bands of a picture are converted before the pages of its file read so far are let go.
constexpr int kBandsBetweenForgetting = 64;

// How many unmatched tiles --no-new-chars names, one line each, before it counts the rest; and
// how many pixels of other colours --colours names.
constexpr std::size_t kMostTilesNamed = 100;
constexpr std::size_t kMostPixelsNamed = 10;

// How many colours --colour-report names, a line each, before it counts the rest.
constexpr std::size_t kMostColoursTold = 64;

bool WritesMaps(const ScreenOptions& options) {
    return std::ranges::any_of(options.pictures,
                               [](const ScreenPicture& screen) { return !screen.map.empty(); });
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

std::string SizeOf(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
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
    refused.outputs = core::Refusal{std::move(reason)};
    return refused;
}

// The area a picture is laid on: the fixed one, or the picture's own size rounded up to whole
// tiles; refused for a picture larger than any area.
core::Outcome<core::TileGrid> AreaOf(const WritingOptions& writing, int wholeWidth,
                                     int wholeHeight) {
    if (writing.area) {
        return *writing.area;
    }
    const core::TileGrid own{(wholeWidth + core::kTileEdge - 1) / core::kTileEdge,
                             (wholeHeight + core::kTileEdge - 1) / core::kTileEdge};
    if (own.columns > kLargestArea.columns || own.rows > kLargestArea.rows) {
        return core::Refusal{"it is " + SizeOf(wholeWidth, wholeHeight) +
                             " pixels, and an area takes at most " +
                             std::to_string(kLargestArea.columns * core::kTileEdge) + " a side"};
    }
    return own;
}

// The note for a picture its area does not hold whole, or nothing.
std::string LargerThanItsArea(const std::string& name, int wholeWidth, int wholeHeight,
                              core::TileGrid grid) {
    const int areaWidth = grid.columns * core::kTileEdge;
    const int areaHeight = grid.rows * core::kTileEdge;
    if (wholeWidth <= areaWidth && wholeHeight <= areaHeight) {
        return {};
    }
    return name + " is " + SizeOf(wholeWidth, wholeHeight) + " pixels, larger than the area of " +
           SizeOf(areaWidth, areaHeight) +
           ": only the area's part is converted (--area picture takes the picture's own size)";
}

// How many shades the shade rule reads the colours as.
std::size_t ShadesOf(const std::vector<core::Argb>& colours) {
    std::vector<core::ShadeLevel> shades;
    for (const core::Argb colour : colours) {
        const core::ShadeLevel shade = core::ClassifyShade(core::PackedOfArgb(colour)).level;
        if (std::ranges::find(shades, shade) == shades.end()) {
            shades.push_back(shade);
        }
    }
    return shades.size();
}

// The note for a picture of at most four colours that the shade rule reads as fewer shades, or
// nothing: drawn art in a palette the rule does not know (greens, pastels) collapses silently.
std::string CollapsedColours(const std::string& name, const FewColours& few) {
    const std::vector<core::Argb>& colours = few.Colours();
    const std::size_t shades = ShadesOf(colours);
    if (few.Many() || shades == colours.size()) {
        return {};
    }
    std::string named;
    for (const core::Argb colour : colours) {
        named +=
            (named.empty() ? "" : ", ") + HexColour(colour) + " shade " +
            std::to_string(static_cast<int>(core::ClassifyShade(core::PackedOfArgb(colour)).level));
    }
    return name + " holds " + std::to_string(colours.size()) +
           " colours that the shade rule reads as " + std::to_string(shades) +
           (shades == 1 ? " shade" : " shades") + " (" + named +
           "): --colours auto gives them shades by brightness, and --colour-report shows what "
           "each reads as";
}

// The lowest shade --colours auto gives: 1 for a sprite's colours, shade 0 being see-through.
int LowestShadeOf(const WritingOptions& writing) {
    return writing.sprites ? 1 : 0;
}

// What --colour-report says of the ranking first.
std::string RankingLine(const std::vector<RankedColour>& ranked) {
    std::string line = "--colours auto:";
    for (const RankedColour& colour : ranked) {
        line += (&colour == &ranked.front() ? " " : ", ") + HexColour(colour.colour) + " shade " +
                std::to_string(colour.shade);
    }
    return line;
}

// The chars of a run by the colours met, each pixel read as the shade its colour's place among
// them gave, given the shades their ranking gives instead. The ranking gives distinct colours
// distinct shades, so the chars and mirrors found equal stay equal, and the maps stay as they are.
void ShadeMet(std::vector<core::Tile>& chars, const std::vector<RankedColour>& ranked,
              const std::vector<core::Argb>& met, int lowest) {
    std::array<int, 4> shadeOf{0, 1, 2, 3};
    for (std::size_t i = 0; i < met.size(); ++i) {
        const auto place = std::ranges::find(ranked, met[i], &RankedColour::colour);
        shadeOf[static_cast<std::size_t>(lowest) + i] = place->shade;
    }
    // Four pixels a byte at a time.
    std::array<std::uint16_t, 256> byteOf{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int pixel = 0; pixel < 4; ++pixel) {
            byteOf[static_cast<std::size_t>(byte)] |= static_cast<std::uint16_t>(
                shadeOf[static_cast<std::size_t>((byte >> (2 * pixel)) & 3)] << (2 * pixel));
        }
    }
    for (core::Tile& tile : chars) {
        for (std::uint16_t& row : tile) {
            row = static_cast<std::uint16_t>(byteOf[row & 0xFF] | byteOf[row >> 8] << 8);
        }
    }
}

// The tiles placed as they come: each distinct tile once in one char set over all the pictures
// with --unique (else every tile a char), only its two-byte map entry kept, and the tiles that
// needed a new char, counted and the first ones by number.
class TilePlacing {
  public:
    TilePlacing(const std::vector<core::Tile>& given, const ScreenOptions& options)
        : options_(options), givenCount_(given.size()), set_(given, options.flips),
          maps_(WritesMaps(options)) {}

    void Take(const core::Tile& tile) {
        core::Placement placement{static_cast<int>(everyTile_.size()), false, false};
        if (options_.unique) {
            const std::size_t before = set_.Chars().size();
            placement = set_.Place(tile);
            if (options_.nearPixels && set_.Chars().size() > before) {
                firstMet_.push_back(count_);
            }
        } else {
            everyTile_.push_back(tile);
        }
        if (static_cast<std::size_t>(placement.charIndex) >= givenCount_) {
            if (newTiles_.size() < kMostTilesNamed) {
                newTiles_.push_back(count_);
            }
            ++newTileCount_;
        }
        if (maps_) {
            entries_.push_back(core::PackMapEntry(options_.base + placement.charIndex, placement,
                                                  options_.palette));
        }
        ++count_;
    }

    [[nodiscard]] std::size_t Count() const { return count_; }
    [[nodiscard]] std::size_t GivenCount() const { return givenCount_; }
    // The tile a new char was first met as, with --near.
    [[nodiscard]] std::size_t FirstMet(std::size_t newChar) const {
        return options_.unique ? firstMet_[newChar - givenCount_] : newChar;
    }
    [[nodiscard]] const std::vector<std::size_t>& NewTiles() const { return newTiles_; }
    [[nodiscard]] std::size_t NewTileCount() const { return newTileCount_; }
    [[nodiscard]] std::span<const std::uint16_t> Entries(std::size_t first,
                                                         std::size_t count) const {
        return {entries_.data() + first, count};
    }
    [[nodiscard]] std::vector<core::Tile> TakeChars() && {
        return options_.unique ? std::move(set_).TakeChars() : std::move(everyTile_);
    }

  private:
    const ScreenOptions& options_;
    std::size_t givenCount_;
    core::CharSet set_;
    bool maps_;
    std::vector<core::Tile> everyTile_;
    std::vector<std::uint16_t> entries_;
    std::size_t count_ = 0;
    std::vector<std::size_t> newTiles_;
    std::size_t newTileCount_ = 0;
    // With --near and --unique, the tile each new char was first met as, four bytes a char.
    std::vector<std::uint32_t> firstMet_;
};

// The pixels a check found wrong: the first ones named, a line each as a build's log shows them
// (PICTURE:X:Y: what), and how many in all.
struct FaultyPixels {
    std::vector<std::string> named;
    std::size_t count = 0;

    void Add(const std::string& picture, int x, int y, const std::string& what) {
        if (named.size() < kMostPixelsNamed) {
            named.push_back(picture + ":" + std::to_string(x) + ":" + std::to_string(y) + ": " +
                            what);
        }
        ++count;
    }
};

// The colours of the selected tiles, checked as they are read: counted for --colour-report, and
// with --colours each pixel that is none of them named.
class ColourChecks {
  public:
    explicit ColourChecks(const WritingOptions& writing) : writing_(writing) {}

    void Watch(AreaBands& bands, const std::string& placeName) {
        if (writing_.colourReport) {
            bands.TallyColours(tally_);
        }
        if (writing_.coloursByIndex) {
            bands.ReadByIndices([this, placeName](int x, int y, int index) {
                offIndices_.Add(placeName, x, y,
                                "palette index " + std::to_string(index) + " is past 3");
            });
        }
        if (writing_.sprites) {
            bands.ReadAsSprites([this, placeName](int x, int y, int alpha) {
                spriteFaults_.Add(placeName, x, y,
                                  alpha == core::kOpaque
                                      ? std::string("opaque pixel reads as shade 0")
                                      : "translucent pixel (alpha " + std::to_string(alpha) + ")");
            });
        }
        if (writing_.colours) {
            bands.ReadByColours(
                *writing_.colours, [this, placeName](int x, int y, core::Argb colour) {
                    offColours_.Add(placeName, x, y,
                                    "colour " + HexColour(colour) + " is none of --colours");
                });
        }
    }

    // The colours ranked by brightness, once a run by the colours met knows them.
    void Ranked(const ShadeColours& colours) { ranked_ = colours; }

    // The lines of --colour-report: each colour with its shade and its pixels, most common first.
    [[nodiscard]] std::vector<std::string> Report() {
        if (!writing_.colourReport) {
            return {};
        }
        const ColourTally::Summary summary = tally_.MostCommon(kMostColoursTold);
        std::vector<std::string> lines;
        for (const ColourTally::Count& count : summary.mostCommon) {
            lines.push_back("colour " + HexColour(count.colour) + ": shade " +
                            ShadeName(count.colour) + ", " + std::to_string(count.pixels) +
                            " pixels");
        }
        if (summary.otherColours > 0) {
            lines.push_back("and " + std::to_string(summary.otherColours) + " colours more, " +
                            std::to_string(summary.otherPixels) + " pixels");
        }
        return lines;
    }

    // The run refused for the pixels whose palette index is past the shades, that are none of
    // --colours, or that a sprite cannot hold, in that order; none when every one is fine.
    [[nodiscard]] std::optional<Conversion> Refusal(std::vector<std::string>& report) {
        FaultyPixels* faults = &offIndices_;
        std::string what = " a palette index past 3";
        if (offIndices_.count == 0) {
            faults = offColours_.count > 0 ? &offColours_ : &spriteFaults_;
            what = offColours_.count > 0 ? " none of --colours"
                                         : " neither as a sprite's see-through pixel nor as one "
                                           "of its colours";
        }
        if (faults->count == 0) {
            return std::nullopt;
        }
        const bool one = faults->count == 1;
        const std::string verb = faults == &offIndices_   ? (one ? " pixel has" : " pixels have")
                                 : faults == &offColours_ ? (one ? " pixel is" : " pixels are")
                                                          : (one ? " pixel shows" : " pixels show");
        return RefusedFor(std::move(faults->named), faults->count, "pixels",
                          std::to_string(faults->count) + verb + what + "; nothing was written",
                          std::move(report));
    }

  private:
    // The shade a colour reads as: by the rule, or by --colours ("-" for none of them).
    [[nodiscard]] std::string ShadeName(core::Argb colour) const {
        if (writing_.coloursByIndex) {
            return "-"; // a palette picture's shade is its index, not its colour's
        }
        if (ranked_) {
            const std::optional<int> level = ShadeOf(*ranked_, colour);
            return level ? std::to_string(*level) : "-";
        }
        if (!writing_.colours) {
            return std::to_string(
                static_cast<int>(core::ClassifyShade(core::PackColour(core::ChannelOf(colour, 16),
                                                                      core::ChannelOf(colour, 8),
                                                                      core::ChannelOf(colour, 0)))
                                     .level));
        }
        const std::optional<int> level = ShadeOf(*writing_.colours, colour);
        return level ? std::to_string(*level) : "-";
    }

    const WritingOptions& writing_;
    ColourTally tally_;
    FaultyPixels offColours_;
    FaultyPixels spriteFaults_;
    FaultyPixels offIndices_;
    std::optional<ShadeColours> ranked_;
};

// The preview of the first picture's area, made straight into a spool: for a 16384 x 16384 area
// it takes hundreds of MB.
class PreviewSpool {
  public:
    // Starts the PNG of the area; the reason when no spool can be made.
    [[nodiscard]] core::Outcome<> Start(core::TileGrid grid, const core::TileSelection& selection) {
        core::Outcome<std::unique_ptr<SpooledBytes>> spool = SpooledBytes::Create();
        if (!spool) {
            return core::Refusal{spool.Reason()};
        }
        bytes_ = *std::move(spool);
        // With every tile selected, every pixel of the area shows one of the four reds.
        const bool allReds = selection == core::TileSelection{0, 0, grid.columns, grid.rows};
        rows_.emplace(grid.columns * core::kTileEdge, grid.rows * core::kTileEdge,
                      allReds ? std::span<const core::Argb>(reds_) : std::span<const core::Argb>(),
                      [this](std::string_view bytes) {
                          if (bytes_->Append(bytes)) {
                              return true;
                          }
                          failure_ = errno;
                          return false;
                      });
        return {};
    }

    [[nodiscard]] picture::OpaquePngRows* Rows() { return rows_ ? &*rows_ : nullptr; }

    // Ends the PNG; refused when it could not be written.
    [[nodiscard]] core::Outcome<> Finish() {
        if (!rows_ || rows_->Finish()) {
            return {};
        }
        return core::Refusal{
            "cannot write the preview: " +
            (failure_ != 0 ? SystemReason(failure_) : std::string("the PNG encoder gave up"))};
    }

    [[nodiscard]] std::unique_ptr<SpooledBytes> Take() && { return std::move(bytes_); }

  private:
    ShadeColours reds_ = PreviewReds();
    std::unique_ptr<SpooledBytes> bytes_;
    std::optional<picture::OpaquePngRows> rows_;
    int failure_ = 0;
};

// One picture laid on its area: where its selected tiles start among all the pictures' tiles,
// and the selection on its area.
struct LaidPicture {
    std::size_t firstTile = 0;
    core::TileSelection selection;
};

// What a run that only looks at the pictures notes of their selected tiles' colours: the first
// few distinct ones, or every one counted.
struct Census {
    FewColours* few = nullptr;
    ColourTally* tally = nullptr;
};

// A run of whole screens: each picture's selected tiles converted as its reader hands over its
// rows, placed in one char set, and the outputs written of them at the end. A picture's area and
// selection are settled when its reader tells its size, so its header is read once.
class ScreenRun final : public picture::PictureRows {
  public:
    // With a census, the run only looks at the pictures' colours, and converts nothing.
    ScreenRun(const std::vector<core::Tile>& given, const ScreenOptions& options,
              std::optional<Census> census = std::nullopt)
        : options_(options), writing_(options.writing), placing_(given, options),
          colours_(options.writing), progress_(IsTerminal(kStandardError)), census_(census) {}

    // Whether a run by the colours met (--colours auto in one pass) met more than it can rank.
    [[nodiscard]] bool TooManyColours() const { return tooManyColours_ > 0; }

    // Converts the next picture; refused when it cannot be.
    [[nodiscard]] core::Outcome<> ConvertPicture(const JudgedPicture& picture);
    [[nodiscard]] Conversion Finish() &&;

    void Begin(int wholeWidth, int wholeHeight, int width, int height) override;
    [[nodiscard]] core::Argb* Row(int y) override;
    void End() override;
    [[nodiscard]] bool WantsIndices() const override { return writing_.coloursByIndex; }
    [[nodiscard]] std::uint8_t* IndexRow(int y) override {
        return laidOut_ ? bands_->IndexRow(y) : nullptr;
    }

  private:
    [[nodiscard]] const std::string& PicturePath() const {
        return options_.pictures[laid_.size() - 1].picture;
    }
    // The area, the selection and the bands of the picture whose size its reader told; refused
    // when it has none.
    [[nodiscard]] core::Outcome<> LayOnArea(int wholeWidth, int wholeHeight);
    // The bands of a run that only looks, with the census watching them.
    [[nodiscard]] core::Outcome<> LookOnly(const std::string& name,
                                           const core::TileSelection& selection);
    // The picture's tiles, kept as they were converted, placed in the order asked for.
    void PlaceInOrder();
    [[nodiscard]] std::string TilePlace(std::size_t tile) const;
    [[nodiscard]] std::optional<Conversion> Refusal(std::vector<std::string>& report) const;
    void AddOutputs(Conversion& conversion,
                    const std::optional<std::vector<RankedColour>>& ranked) &&;

    const ScreenOptions& options_;
    const WritingOptions& writing_;
    TilePlacing placing_;
    ColourChecks colours_;
    PreviewSpool preview_;
    ProgressLine progress_;
    std::vector<LaidPicture> laid_;
    std::vector<std::string> notes_;
    // The picture being converted: its area, its bands, the reason it cannot be, and in an order
    // other than rows its tiles as numbers into a set of its own, four bytes a tile where drawn
    // art repeats its few tiles.
    std::function<void()> forgetPages_;
    core::TileGrid grid_;
    std::optional<AreaBands> bands_;
    core::Outcome<> laidOut_;
    std::optional<core::CharSet> pictureTiles_;
    std::vector<std::uint32_t> tileNumbers_;
    std::optional<Census> census_;
    // With --colours auto, the colours met, each read as the next shade from the lowest a
    // sprite's or a picture's colours take, and ranked by brightness at the end.
    std::vector<core::Argb> coloursMet_;
    std::size_t tooManyColours_ = 0;
    // The picture's few colours, without --colours: whether the shade rule reads them as fewer
    // shades.
    FewColours pictureColours_;
};

core::Outcome<> ScreenRun::ConvertPicture(const JudgedPicture& picture) {
    laid_.push_back({placing_.Count(), {}});
    forgetPages_ = picture.forgetPages;
    bands_.reset();
    laidOut_ = {};
    pictureTiles_.reset();
    tileNumbers_.clear();
    // Four colours of four shades leave nothing to note, whatever follows.
    pictureColours_ = FewColours([](const std::vector<core::Argb>& colours) {
        return colours.size() == FewColours::kMost && ShadesOf(colours) == FewColours::kMost;
    });
    const std::string name = Named(PicturePath());
    const core::Outcome<> decoded = picture::DecodePictureRows(
        *picture.format, picture.bytes, writing_.area.value_or(kLargestArea), *this);
    if (!laidOut_) {
        return laidOut_;
    }
    if (!decoded) {
        return core::Refusal{"cannot decode " + name + ": " + decoded.Reason()};
    }
    if (census_) {
        return {};
    }
    if (writing_.coloursByIndex && !bands_->Indexed()) {
        return core::Refusal{name + " is no palette picture: --colours indexed reads the palette "
                                    "indices of PNG, GIF, BMP, ICO, TIFF and XPM pictures"};
    }
    PlaceInOrder();
    if (std::string note = CollapsedColours(name, pictureColours_); !note.empty()) {
        notes_.push_back(std::move(note));
    }
    // Without --tiles nothing the user chose leaves the picture's other part out.
    if (std::string note =
            LargerThanItsArea(name, bands_->WholeWidth(), bands_->WholeHeight(), grid_);
        !writing_.tiles && !note.empty()) {
        notes_.push_back(std::move(note));
    }
    return laid_.size() == 1 ? preview_.Finish() : core::Outcome<>();
}

core::Outcome<> ScreenRun::LayOnArea(int wholeWidth, int wholeHeight) {
    const std::string name = Named(PicturePath());
    const core::Outcome<core::TileGrid> grid = AreaOf(writing_, wholeWidth, wholeHeight);
    if (!grid) {
        return core::Refusal{"cannot decode " + name + ": " + grid.Reason()};
    }
    grid_ = *grid;
    // A fixed area's selection was settled with the command line, its notes said there.
    core::TileSelection selection = writing_.selection;
    if (!writing_.area) {
        const core::Outcome<ResolvedSelection> resolved =
            ResolveSelection(writing_.tiles, grid_, writing_.order);
        if (!resolved) {
            return core::Refusal{name + " makes an area of " + SizeOf(grid_.columns, grid_.rows) +
                                 " tiles, and " + resolved.Reason()};
        }
        for (const std::string& note : resolved->notes) {
            notes_.push_back(name + ": " + note);
        }
        selection = resolved->selection;
    }
    laid_.back().selection = selection;
    if (census_) {
        return LookOnly(name, selection);
    }
    if (!writing_.preview.empty() && laid_.size() == 1) {
        if (core::Outcome<> started = preview_.Start(grid_, selection); !started) {
            return started;
        }
    }
    // In rows the tiles are placed as they are converted; in any other order, once all are.
    AreaBands::TakeTile take = [this](const core::Tile& tile) { placing_.Take(tile); };
    if (!writing_.order.IsRows()) {
        pictureTiles_.emplace(std::vector<core::Tile>(), false);
        tileNumbers_.reserve(selection.TileCount());
        take = [this](const core::Tile& tile) {
            tileNumbers_.push_back(
                static_cast<std::uint32_t>(pictureTiles_->Place(tile).charIndex));
        };
    }
    bands_.emplace(grid_, selection, writing_.background, take, preview_.Rows(),
                   [this, name](int done, int wanted) {
                       progress_.Update(name, done, wanted);
                       // A picture read from end to end leaves only its last pages held.
                       if (done % kBandsBetweenForgetting == 0 && forgetPages_) {
                           forgetPages_();
                       }
                   });
    colours_.Watch(*bands_, PlaceName(PicturePath()));
    if (writing_.coloursByBrightness) {
        const int lowest = LowestShadeOf(writing_);
        bands_->ReadByColoursMet(coloursMet_, FewColours::kMost - static_cast<std::size_t>(lowest),
                                 lowest, [this](int, int, core::Argb) { ++tooManyColours_; });
    } else if (!writing_.colours && !writing_.coloursByIndex) {
        bands_->NoteFewColours(pictureColours_);
    }
    return {};
}

core::Outcome<> ScreenRun::LookOnly(const std::string& name, const core::TileSelection& selection) {
    bands_.emplace(grid_, selection, writing_.background, AreaBands::TakeTile(), nullptr,
                   [this, name](int done, int wanted) { progress_.Update(name, done, wanted); });
    // A sprite's see-through pixels have no colour to look at; its faults are told when it is
    // converted.
    if (writing_.sprites) {
        bands_->ReadAsSprites([](int, int, int) {});
    }
    if (census_->few != nullptr) {
        bands_->NoteFewColours(*census_->few);
    }
    if (census_->tally != nullptr) {
        bands_->TallyColours(*census_->tally);
    }
    return {};
}

void ScreenRun::Begin(int wholeWidth, int wholeHeight, int width, int height) {
    laidOut_ = LayOnArea(wholeWidth, wholeHeight);
    if (laidOut_) {
        bands_->Begin(wholeWidth, wholeHeight, width, height);
    }
}

core::Argb* ScreenRun::Row(int y) {
    // A picture refused at its size is read no further.
    return laidOut_ ? bands_->Row(y) : nullptr;
}

void ScreenRun::End() {
    if (laidOut_) {
        bands_->End();
    }
}

void ScreenRun::PlaceInOrder() {
    if (writing_.order.IsRows()) {
        return;
    }
    const core::TileSelection& selection = laid_.back().selection;
    for (std::size_t n = 0; n < tileNumbers_.size(); ++n) {
        placing_.Take(pictureTiles_->Chars()[tileNumbers_[core::VisitedTile(
            selection.SelWidth, selection.SelHeight, writing_.order, n)]]);
    }
}

// Where a tile lies, as an editor or a build log jumps to it: its picture, then its column and
// row on the area, counted as --tiles counts them.
std::string ScreenRun::TilePlace(std::size_t tile) const {
    const auto picture = static_cast<std::size_t>(
        std::ranges::upper_bound(laid_, tile, {}, &LaidPicture::firstTile) - laid_.begin() - 1);
    const core::TileSelection& selection = laid_[picture].selection;
    const auto inPicture = static_cast<int>(core::VisitedTile(
        selection.SelWidth, selection.SelHeight, writing_.order, tile - laid_[picture].firstTile));
    return PlaceName(options_.pictures[picture].picture) + ":" +
           std::to_string(selection.SelX + inPicture % selection.SelWidth) + ":" +
           std::to_string(selection.SelY + inPicture / selection.SelWidth);
}

// The run refused for tiles that match no given char, with --no-new-chars; none otherwise.
std::optional<Conversion> ScreenRun::Refusal(std::vector<std::string>& report) const {
    const std::size_t count = placing_.NewTileCount();
    if (!options_.noNewChars || count == 0) {
        return std::nullopt;
    }
    std::vector<std::string> named;
    for (const std::size_t tile : placing_.NewTiles()) {
        named.push_back(TilePlace(tile) + ": tile matches no char of " +
                        PlaceName(options_.charsIn));
    }
    return RefusedFor(std::move(named), count, "tiles",
                      std::to_string(count) + (count == 1 ? " tile matches" : " tiles match") +
                          " no char of " + Named(options_.charsIn) + "; nothing was written",
                      std::move(report));
}

Conversion ScreenRun::Finish() && {
    Conversion conversion;
    conversion.notes = std::move(notes_);
    std::optional<std::vector<RankedColour>> ranked;
    if (writing_.coloursByBrightness) {
        ranked = RankByBrightness(coloursMet_, LowestShadeOf(writing_));
        colours_.Ranked(ShadeColoursOf(*ranked));
    }
    conversion.report = colours_.Report();
    if (ranked && writing_.colourReport) {
        conversion.report.insert(conversion.report.begin(), RankingLine(*ranked));
    }
    if (std::optional<Conversion> refused = colours_.Refusal(conversion.report)) {
        return std::move(*refused);
    }
    if (std::optional<Conversion> refused = Refusal(conversion.report)) {
        return std::move(*refused);
    }
    std::move(*this).AddOutputs(conversion, ranked);
    return conversion;
}

// The chars, the preview, each picture's map and the header, in the syntax asked for; or the
// reason the chars pass the budget or the numbers the maps hold. --near's report either way.
void ScreenRun::AddOutputs(Conversion& conversion,
                           const std::optional<std::vector<RankedColour>>& ranked) && {
    std::vector<core::Tile> chars = std::move(placing_).TakeChars();
    if (ranked) {
        ShadeMet(chars, *ranked, coloursMet_, LowestShadeOf(writing_));
    }
    const CharCount count{chars.size(), placing_.GivenCount()};
    NearReport nearReport = ReportNearChars(chars, count, options_, [this](std::size_t newChar) {
        return TilePlace(placing_.FirstMet(newChar));
    });
    conversion.diagnostics = std::move(nearReport.lines);
    if (nearReport.stoppedEarly) {
        conversion.notes.push_back(std::move(*nearReport.stoppedEarly));
    }
    for (const core::Outcome<>& fits :
         {CheckCharBudget(options_, count), CheckCharNumbers(options_, chars.size())}) {
        if (!fits) {
            conversion.outputs = core::Refusal{fits.Reason()};
            return;
        }
    }
    const std::string_view lineBreak = writing_.lineFeeds ? core::kLineFeed : core::kLineBreak;
    conversion.outputs->push_back(
        {kOutputOption, writing_.output,
         core::WriteCharMap(chars, {.arrayName = writing_.arrayName,
                                    .lineBreak = lineBreak,
                                    .comments = writing_.comments,
                                    .syntax = writing_.syntax,
                                    .declarationWords = writing_.declarationWords})});
    if (!writing_.preview.empty()) {
        conversion.outputs->push_back(
            {kPreviewOption, writing_.preview, {}, std::move(preview_).Take()});
    }
    // Each picture's tiles are its share of the placements, in picture order.
    std::vector<HeaderMap> maps;
    for (std::size_t i = 0; i < options_.pictures.size(); ++i) {
        const ScreenPicture& screen = options_.pictures[i];
        const core::TileSelection& selection = laid_[i].selection;
        if (screen.map.empty()) {
            continue;
        }
        const int lineLength = writing_.order.LineLength(selection.SelWidth, selection.SelHeight);
        const auto entries = static_cast<std::size_t>(selection.TileCount());
        maps.push_back({screen.mapName, static_cast<std::size_t>(lineLength),
                        entries / static_cast<std::size_t>(lineLength), options_.base});
        conversion.outputs->push_back(
            {kMapOption, screen.map,
             core::WriteMap(placing_.Entries(laid_[i].firstTile, entries), lineLength,
                            {.arrayName = screen.mapName,
                             .lineBreak = lineBreak,
                             .syntax = writing_.syntax,
                             .declarationWords = writing_.declarationWords})});
    }
    if (!writing_.header.empty()) {
        conversion.outputs->push_back(
            {kHeaderOption, writing_.header,
             SizesHeaderText({.path = writing_.header,
                              .lineBreak = lineBreak,
                              .syntax = writing_.syntax,
                              .declarationWords = writing_.declarationWords,
                              .charsName = writing_.arrayName,
                              .chars = chars.size(),
                              .maps = maps})});
    }
    if (options_.summary) {
        conversion.summary = SummaryLine(count, maps);
    }
}

} // namespace

core::Outcome<> CheckCharNumbers(const ScreenOptions& options, std::size_t chars) {
    const std::size_t highest = static_cast<std::size_t>(options.base) + chars;
    if (!WritesMaps(options) || chars == 0 ||
        highest - 1 <= static_cast<std::size_t>(core::kHighestCharNumber)) {
        return {};
    }
    return core::Refusal{"the map would need char numbers up to " + std::to_string(highest - 1) +
                         ", past the " + std::to_string(core::kHighestCharNumber) +
                         " its entries hold; nothing was written"};
}

namespace {

// The census of a run that only looks at the pictures; refused when one cannot be decoded.
core::Outcome<> TakeCensus(const std::vector<JudgedPicture>& pictures,
                           const std::vector<core::Tile>& given, const ScreenOptions& options,
                           Census census) {
    ScreenRun looking(given, options, census);
    for (const JudgedPicture& picture : pictures) {
        if (core::Outcome<> looked = looking.ConvertPicture(picture); !looked) {
            return looked;
        }
    }
    return {};
}

// Why --colours auto cannot rank the pictures' colours: more than four (a sprite's opaque ones:
// more than three), counted, the first ones named.
core::Outcome<> TooManyToRank(const std::vector<JudgedPicture>& pictures,
                              const std::vector<core::Tile>& given, const ScreenOptions& options,
                              const FewColours& few) {
    ColourTally tally;
    if (core::Outcome<> counted = TakeCensus(pictures, given, options, {nullptr, &tally});
        !counted) {
        return counted;
    }
    const ColourTally::Summary summary = tally.MostCommon(0);
    std::string first;
    for (const core::Argb colour : few.Colours()) {
        first += (first.empty() ? "" : ", ") + HexColour(colour);
    }
    return core::Refusal{std::string(options.writing.sprites
                                         ? "--colours auto gives a sprite's shades 1 to 3 to at "
                                           "most three opaque colours"
                                         : "--colours auto gives shades to at most four colours") +
                         ", and the selected tiles hold " +
                         std::to_string(summary.mostCommon.size() + summary.otherColours) +
                         " (first met: " + first + "); nothing was written"};
}

// The conversion with --colours auto: the pictures looked at first for their few colours, then
// converted by those colours, ranked by brightness, as --colours would name them.
Conversion ConvertByBrightness(const std::vector<JudgedPicture>& pictures,
                               const std::vector<core::Tile>& given, const ScreenOptions& options) {
    // Read in one pass by the colours met, ranked at the end, where nothing needs the shades
    // before: no preview drawn as the rows come, no given chars to match the tiles against.
    if (options.writing.preview.empty() && options.charsIn.empty()) {
        ScreenRun run(given, options);
        for (const JudgedPicture& picture : pictures) {
            if (core::Outcome<> converted = run.ConvertPicture(picture); !converted) {
                return {.outputs = core::Refusal{converted.Reason()}};
            }
        }
        if (!run.TooManyColours()) {
            return std::move(run).Finish();
        }
    }
    FewColours few;
    if (core::Outcome<> looked = TakeCensus(pictures, given, options, {&few, nullptr}); !looked) {
        return {.outputs = core::Refusal{looked.Reason()}};
    }
    const int lowestShade = options.writing.sprites ? 1 : 0;
    if (few.Colours().size() > FewColours::kMost - lowestShade) {
        return {.outputs = core::Refusal{TooManyToRank(pictures, given, options, few).Reason()}};
    }
    const std::vector<RankedColour> ranked = RankByBrightness(few.Colours(), lowestShade);
    ScreenOptions byShades = options;
    byShades.writing.coloursByBrightness = false;
    byShades.writing.colours = ShadeColoursOf(ranked);
    Conversion conversion = Convert(pictures, given, byShades);
    if (options.writing.colourReport) {
        conversion.report.insert(conversion.report.begin(), RankingLine(ranked));
    }
    return conversion;
}

} // namespace

Conversion Convert(const std::vector<JudgedPicture>& pictures, const std::vector<core::Tile>& given,
                   const ScreenOptions& options) {
    if (options.writing.coloursByBrightness) {
        return ConvertByBrightness(pictures, given, options);
    }
    ScreenRun run(given, options);
    for (const JudgedPicture& picture : pictures) {
        if (core::Outcome<> converted = run.ConvertPicture(picture); !converted) {
            return {.outputs = core::Refusal{converted.Reason()}};
        }
    }
    return std::move(run).Finish();
}

} // namespace tilvane::cli
