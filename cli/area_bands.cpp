/*
 * Turns a picture, delivered a row at a time, into eight-row bands of the tile grid for conversion
 * and preview. A reader calls Begin, then writes each picture row into the pointer that Row or
 * IndexRow hands back, then calls End. Each band is finished as the reader moves past it: it is
 * laid over the background or read by palette index, then mapped to the shade greys by whichever
 * colour mode was set beforehand. Its selected tiles then go to the take callback, and its rows to
 * the preview. Reading by colours, by colours met and sprite faults are each optional and share
 * the band state.
 */
#include "cli/area_bands.h"

#include "core/shade_classifier.h"
#include "core/tile_conversion.h"
#include "picture/area_image.h"

#include <algorithm>
#include <utility>

namespace tilvane::cli {

// The background is forced opaque by setting its alpha bits. The area band is the grid's full
// width but only one tile tall, so each band reuses it.
AreaBands::AreaBands(core::TileGrid grid, core::TileSelection selection, core::Argb background,
                     TakeTile take, picture::OpaquePngRows* preview, BandDone done)
    : grid_(grid), selection_(selection), background_(background | 0xFF000000u),
      take_(std::move(take)), preview_(preview), done_(std::move(done)),
      areaBand_(grid.columns * core::kTileEdge, core::kTileEdge) {}

void AreaBands::Begin(int wholeWidth, int wholeHeight, int width, int height) {
    wholeWidth_ = wholeWidth;
    wholeHeight_ = wholeHeight;
    pictureHeight_ = height;
    // One band of picture rows is held at a time; rows are written at y modulo the tile edge.
    pictureBand_ = picture::ArgbImage(width, core::kTileEdge);
    // Index storage exists only when off-index reporting was set before Begin.
    if (offIndex_) {
        indexBand_.assign(static_cast<std::size_t>(width) * core::kTileEdge, 0);
    }
}

// Unlike Row, this finishes no band, so the caller must not move into a new band's rows before its
// band is finished.
std::uint8_t* AreaBands::IndexRow(int y) {
    indexed_ = true;
    return indexBand_.data() + static_cast<std::size_t>(y % core::kTileEdge) * pictureBand_.Width();
}

void AreaBands::ReadBandByIndices() {
    static const ShadeColours kGreys = Greys();
    const int left = selection_.SelX * core::kTileEdge;
    const int right = (selection_.SelX + selection_.SelWidth) * core::kTileEdge;
    // Rows below the picture's bottom read index 0. For example, a height of 100 and band 12 give
    // clamp(100 - 96) = 4 picture rows.
    const int pictureRows =
        std::clamp(pictureHeight_ - band_ * core::kTileEdge, 0, core::kTileEdge);
    for (int y = 0; y < core::kTileEdge; ++y) {
        core::Argb* row = areaBand_.Row(y);
        for (int x = left; x < right; ++x) {
            const int index =
                y < pictureRows && x < pictureBand_.Width()
                    ? indexBand_[static_cast<std::size_t>(y) * pictureBand_.Width() + x]
                    : 0;
            // Indices past the greys are reported with whole-area coordinates and leave the area
            // pixel as it was.
            if (index < static_cast<int>(kGreys.size())) {
                row[x] = kGreys[static_cast<std::size_t>(index)];
            } else {
                offIndex_(x, band_ * core::kTileEdge + y, index);
            }
        }
    }
}

void AreaBands::ReadByColours(const ShadeColours& colours, OffColour offColour) {
    colours_ = colours;
    offColour_ = std::move(offColour);
}

void AreaBands::ReadByColoursMet(std::vector<core::Argb>& colours, std::size_t mostColours,
                                 int firstShade, OffColour offColour) {
    coloursMet_ = &colours;
    mostColoursMet_ = mostColours;
    firstShadeMet_ = firstShade;
    offColour_ = std::move(offColour);
}

namespace {

// What a pixel none of the colours becomes at first: no grey, for the grey of each is opaque.
constexpr core::Argb kNoGrey = 0;
// A place in a colour table that no colour fills: no pixel's RRGGBB has its top bits.
constexpr core::Argb kNoColour = 0xFF000000u;

// Each of `count` pixels the grey of the place its colour (RRGGBB) has in `colours`, or kNoGrey,
// with no branch a pixel, so that the compiler makes it vector code: in drawn art the shades
// follow no pattern a processor could guess. Whether any pixel was none of them.
bool GreysByPlace(const core::Argb* pixels, int count, const ShadeColours& colours,
                  const ShadeColours& greys, core::Argb* out) {
    // Later tests override earlier ones, so if two places hold the same colour, the lower place
    // wins.
    const auto [colour0, colour1, colour2, colour3] = colours;
    const auto [grey0, grey1, grey2, grey3] = greys;
    core::Argb missed = 0;
    for (int x = 0; x < count; ++x) {
        const core::Argb colour = pixels[x] & 0xFFFFFFu;
        core::Argb grey = colour == colour3 ? grey3 : kNoGrey;
        grey = colour == colour2 ? grey2 : grey;
        grey = colour == colour1 ? grey1 : grey;
        grey = colour == colour0 ? grey0 : grey;
        out[x] = grey;
        // This stays correct only because no grey equals kNoGrey; a zero grey would count as a
        // miss.
        missed |= grey == kNoGrey ? 1u : 0u;
    }
    return missed != 0;
}

} // namespace

// Maps the selected part of each band row to greys and returns nothing. Matches are found in bulk,
// and only rows with a miss go pixel by pixel.
template <typename ShadeOfColour>
void AreaBands::ReadBandBy(const ShadeColours& colours, int firstShade, ShadeOfColour shadeOf) {
    // The greys the shade rule gives each shade: the converter then reads them as their shades.
    static const ShadeColours kGreys = Greys();
    const bool sprites = static_cast<bool>(spriteFault_);
    const int left = selection_.SelX * core::kTileEdge;
    const int width = selection_.SelWidth * core::kTileEdge;
    greysRow_.resize(static_cast<std::size_t>(width));
    for (int y = 0; y < core::kTileEdge; ++y) {
        core::Argb* row = areaBand_.Row(y) + left;
        // Rebuilt for every row because the colours-met reader passes a table that grows as
        // shadeOf learns colours, so later rows match them in bulk.
        ShadeColours known{};
        ShadeColours greys{};
        for (std::size_t place = 0; place < known.size(); ++place) {
            known[place] = colours[place];
            // Places past the last grey are clamped to it. For example, firstShade 2 gives places
            // 2 and 3 the last grey.
            greys[place] = kGreys[std::min<std::size_t>(firstShade + place, kGreys.size() - 1)];
        }
        if (!GreysByPlace(row, width, known, greys, greysRow_.data())) {
            std::copy_n(greysRow_.data(), width, row);
            continue;
        }
        // The few pixels none of the colours, in reading order: a sprite's see-through ones
        // left as they are, each other one's shade asked for.
        for (int x = 0; x < width; ++x) {
            if (greysRow_[static_cast<std::size_t>(x)] != kNoGrey) {
                row[x] = greysRow_[static_cast<std::size_t>(x)];
            } else if (sprites && SeeThrough(left + x, y)) {
                // Left for FinishSprites, which makes every see-through pixel shade zero.
                continue;
            } else if (const std::optional<int> shade = shadeOf(row[x])) {
                row[x] = kGreys[static_cast<std::size_t>(*shade)];
            } else {
                offColour_(left + x, band_ * core::kTileEdge + y, row[x]);
            }
        }
    }
}

void AreaBands::ReadBandByColoursMet() {
    // The caller's vector, grown in place, so colours met carry over from band to band.
    std::vector<core::Argb>& met = *coloursMet_;
    // The colours met so far, in the places after them no colour.
    ShadeColours known{};
    const auto learn = [&met, &known] {
        for (std::size_t place = 0; place < known.size(); ++place) {
            known[place] = place < met.size() ? met[place] : kNoColour;
        }
    };
    learn();
    ReadBandBy(known, firstShadeMet_, [&](core::Argb pixel) -> std::optional<int> {
        const core::Argb colour = pixel & 0xFFFFFFu;
        if (const auto found = std::ranges::find(met, colour); found != met.end()) {
            return firstShadeMet_ + static_cast<int>(found - met.begin());
        }
        // Once the table is full, a new colour gets no shade and goes to offColour_.
        if (met.size() == mostColoursMet_) {
            return std::nullopt;
        }
        // The shade is given by order of first meeting. For example, with firstShade 1 and met
        // empty, the first colour gets shade 1 and the next gets shade 2.
        met.push_back(colour);
        learn();
        return firstShadeMet_ + static_cast<int>(met.size()) - 1;
    });
}

void AreaBands::ReadBandByColours() {
    ShadeColours colours = *colours_;
    for (core::Argb& colour : colours) {
        colour &= 0xFFFFFFu;
    }
    // With no fallback, every pixel outside the four colours that is not see-through is reported.
    ReadBandBy(colours, 0, [](core::Argb) { return std::optional<int>(); });
}

std::uint8_t AreaBands::AlphaAt(int x, int y) const {
    const int width = selection_.SelWidth * core::kTileEdge;
    // alphas_ covers only the selected columns, so x is made relative to the selection's left
    // edge.
    return alphas_[static_cast<std::size_t>(y) * width + (x - selection_.SelX * core::kTileEdge)];
}

bool AreaBands::SeeThrough(int x, int y) const {
    if (!spriteFault_) {
        return false;
    }
    return AlphaAt(x, y) != core::kOpaque;
}

void AreaBands::FindSeeThrough() {
    const int left = selection_.SelX * core::kTileEdge;
    const int width = selection_.SelWidth * core::kTileEdge;
    const int pictureRows =
        std::clamp(pictureHeight_ - band_ * core::kTileEdge, 0, core::kTileEdge);
    // Where the area passes the picture, nothing shows.
    alphas_.assign(static_cast<std::size_t>(width) * core::kTileEdge, 0);
    for (int y = 0; y < pictureRows; ++y) {
        const core::Argb* row = pictureBand_.Row(y);
        for (int x = left; x < std::min(left + width, pictureBand_.Width()); ++x) {
            alphas_[static_cast<std::size_t>(y) * width + (x - left)] =
                static_cast<std::uint8_t>(core::AlphaOf(row[x]));
        }
    }
}

void AreaBands::FinishSprites() {
    // The grey the shade rule reads as shade 0.
    static const core::Argb kShadeZero = Greys()[0];
    const int left = selection_.SelX * core::kTileEdge;
    const int right = (selection_.SelX + selection_.SelWidth) * core::kTileEdge;
    for (int y = 0; y < core::kTileEdge; ++y) {
        core::Argb* row = areaBand_.Row(y);
        for (int x = left; x < right; ++x) {
            const std::uint8_t alpha = AlphaAt(x, y);
            // Every non-opaque pixel becomes shade zero, but only partly transparent ones, alpha 1
            // to 254, are reported.
            if (alpha != core::kOpaque) {
                row[x] = kShadeZero;
                if (alpha != 0) {
                    spriteFault_(x, band_ * core::kTileEdge + y, alpha);
                }
            } else if (core::ClassifyShade(core::PackedOfArgb(row[x])).level ==
                           core::ShadeLevel::Level0 &&
                       (!colours_ || ShadeOf(Greys(), row[x]))) {
                spriteFault_(x, band_ * core::kTileEdge + y, alpha);
            }
        }
    }
}

void AreaBands::NoteColours(int y) {
    const int left = selection_.SelX * core::kTileEdge;
    const int width = selection_.SelWidth * core::kTileEdge;
    const core::Argb* selected = areaBand_.Row(y) + left;
    // Without sprites the whole selected row is tallied at once; with sprites, pixels go one at a
    // time so that see-through ones are skipped.
    if (!spriteFault_) {
        if (tally_ != nullptr) {
            tally_->AddRow(selected, width);
        }
        if (few_ != nullptr) {
            few_->AddRow(selected, width);
        }
        return;
    }
    // A sprite's see-through pixels have no colour of their own.
    for (int x = 0; x < width; ++x) {
        if (!SeeThrough(left + x, y)) {
            if (tally_ != nullptr) {
                tally_->AddRow(selected + x, 1);
            }
            if (few_ != nullptr) {
                few_->AddRow(selected + x, 1);
            }
        }
    }
}

int AreaBands::BandsWanted() const {
    // A preview needs every grid band; otherwise bands past the selection's bottom are never
    // needed.
    return preview_ != nullptr ? grid_.rows : selection_.SelY + selection_.SelHeight;
}

core::Argb* AreaBands::Row(int y) {
    // Moving into a later band first finishes each band before it, including any the reader
    // skipped.
    while (y / core::kTileEdge > band_) {
        FinishBand();
    }
    // With no tiles to take, reading stops once the colour counter has seen many colours; nullptr
    // tells the reader to stop.
    const bool lookedEnough = !take_ && few_ != nullptr && few_->Many();
    if (band_ >= BandsWanted() || lookedEnough) {
        return nullptr;
    }
    return pictureBand_.Row(y % core::kTileEdge);
}

void AreaBands::End() {
    // Bands the picture never reached are finished here, with no picture rows, so the preview and
    // selection still cover them.
    while (band_ < BandsWanted()) {
        FinishBand();
    }
}

void AreaBands::FinishBand() {
    const int top = band_ * core::kTileEdge;
    const int pictureRows = std::clamp(pictureHeight_ - top, 0, core::kTileEdge);
    // Read by its indices, a picture's colours matter only to the preview.
    if (!offIndex_ || preview_ != nullptr) {
        const core::PixelRows<const core::Argb> shown = std::as_const(pictureBand_).Rows();
        core::CompositeOntoArea({shown.pixels, shown.width, pictureRows, shown.stride}, background_,
                                areaBand_.Rows());
    }
    if (band_ >= selection_.SelY && band_ < selection_.SelY + selection_.SelHeight) {
        // The order matters: alphas first, because NoteColours and ReadBandBy consult SeeThrough;
        // the readers next; FinishSprites after them to settle see-through pixels; conversion
        // last.
        if (spriteFault_) {
            FindSeeThrough();
        }
        for (int y = 0; y < core::kTileEdge; ++y) {
            NoteColours(y);
        }
        if (colours_) {
            ReadBandByColours();
        }
        if (offIndex_) {
            ReadBandByIndices();
        }
        if (coloursMet_ != nullptr) {
            ReadBandByColoursMet();
        }
        if (spriteFault_) {
            FinishSprites();
        }
        if (take_) {
            picture::AreaImageSurface surface(areaBand_);
            // The area band is one tile tall, so the selection's columns are converted as row 0
            // with height 1.
            core::ConvertSelectedTiles(
                core::TileSelection{selection_.SelX, 0, selection_.SelWidth, 1}, surface,
                [this](const core::Tile& tile) { take_(tile); });
        }
    }
    if (preview_ != nullptr) {
        for (int y = 0; y < core::kTileEdge; ++y) {
            preview_->Add(areaBand_.Row(y));
        }
    }
    ++band_;
    if (done_) {
        // Reports progress as bands done out of bands wanted.
        done_(band_, BandsWanted());
    }
}

} // namespace tilvane::cli
