#pragma once

#include "cli/colour_tally.h"
#include "cli/few_colours.h"
#include "cli/shade_colours.h"
#include "core/compositing.h"
#include "core/tile_selection.h"
#include "core/tile_set.h"
#include "picture/argb_image.h"
#include "picture/picture_rows.h"
#include "picture/png_encoding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tilvane::cli {

// A picture's area converted a band of eight rows at a time, as the picture's reader hands the
// rows over, so that neither the picture nor its area is ever held whole: each band is laid
// over the background, the selection's tiles in it are converted (their previews drawn) and
// handed to `take` in the writer's order, and with a preview the band's rows are written on.
// Rows past the selection's last tile row are not asked for, unless the preview needs them.
// With no `take`, nothing is converted: the bands are only looked at, their colours noted or
// counted, and no row is asked for past the fifth colour met.
class AreaBands final : public picture::PictureRows {
  public:
    using TakeTile = std::function<void(const core::Tile&)>;
    // Told after each band: how many are done of how many are wanted.
    using BandDone = std::function<void(int done, int wanted)>;
    // Told of each pixel of the selected tiles that is none of the shades' colours: its place
    // on the area and its colour.
    using OffColour = std::function<void(int x, int y, core::Argb colour)>;

    AreaBands(core::TileGrid grid, core::TileSelection selection, core::Argb background,
              TakeTile take, picture::OpaquePngRows* preview, BandDone done = {});

    // Told of each pixel of the selected tiles a sprite cannot hold: its place on the area and its
    // alpha, 255 for an opaque pixel that reads as shade 0.
    using SpriteFault = std::function<void(int x, int y, int alpha)>;

    // Told of each pixel of the selected tiles whose palette index is past the shades: its place
    // on the area and its index.
    using OffIndex = std::function<void(int x, int y, int index)>;

    // The selected tiles' pixels are read by the shades' colours instead of the shade rule.
    void ReadByColours(const ShadeColours& colours, OffColour offColour);
    // The selected tiles' pixels are read by the order their colours are first met in: the n-th
    // colour (from 0) read as shade `firstShade` + n, up to `mostColours` of them; a pixel of
    // any more told as none of them. The colours met are kept in `colours`.
    void ReadByColoursMet(std::vector<core::Argb>& colours, std::size_t mostColours, int firstShade,
                          OffColour offColour);
    // The selected tiles' pixels are read by their palette indices, each index its shade; where
    // the area passes the picture, index 0.
    void ReadByIndices(OffIndex offIndex) { offIndex_ = std::move(offIndex); }
    // Whether the picture's reader handed its palette indices over.
    [[nodiscard]] bool Indexed() const { return indexed_; }
    // The selected tiles are sprites on transparency: a see-through pixel is shade 0, whatever the
    // background, and is neither counted nor read by colour; an opaque one must not read as
    // shade 0.
    void ReadAsSprites(SpriteFault fault) { spriteFault_ = std::move(fault); }
    // The selected tiles' pixels are counted by colour too, as they are laid over the background.
    void TallyColours(ColourTally& tally) { tally_ = &tally; }
    // The selected tiles' first few distinct colours are noted too.
    void NoteFewColours(FewColours& few) { few_ = &few; }

    void Begin(int wholeWidth, int wholeHeight, int width, int height) override;
    [[nodiscard]] core::Argb* Row(int y) override;
    void End() override;
    [[nodiscard]] bool WantsIndices() const override { return static_cast<bool>(offIndex_); }
    [[nodiscard]] std::uint8_t* IndexRow(int y) override;

    // The whole picture's size, as its reader said.
    [[nodiscard]] int WholeWidth() const { return wholeWidth_; }
    [[nodiscard]] int WholeHeight() const { return wholeHeight_; }

  private:
    // Lays the picture's rows of the band over the background, converts the band's tiles and
    // writes its rows to the preview; then the next band begins.
    void FinishBand();
    // Each pixel of the band's selected tiles made the grey of its shade, by the shades' colours.
    void ReadBandByColours();
    // The same by the pixels' palette indices.
    void ReadBandByIndices();
    // The same by the order their colours are first met in.
    void ReadBandByColoursMet();
    // Each selected pixel that shows made the grey of the shade its colour's place in `colours`
    // (RRGGBB, alpha bits clear) gives, the place after `firstShade`; of one none of them, the
    // shade `shadeOf` gives, or when it gives none, the pixel told as an other colour.
    template <typename ShadeOfColour>
    void ReadBandBy(const ShadeColours& colours, int firstShade, ShadeOfColour shadeOf);
    // Notes the alpha of each of the band's selected pixels.
    void FindSeeThrough();
    // The band's see-through pixels made shade 0; in reading order, each translucent one, and each
    // opaque one that reads as shade 0, told.
    void FinishSprites();
    [[nodiscard]] std::uint8_t AlphaAt(int x, int y) const;
    // Whether the selected pixel at x (on the area) of the band's row y is not opaque: a sprite's
    // see-through pixel, or a translucent one it cannot hold.
    [[nodiscard]] bool SeeThrough(int x, int y) const;
    // The colours of the band's row y noted: counted, and the first few kept.
    void NoteColours(int y);
    [[nodiscard]] int BandsWanted() const;

    core::TileGrid grid_;
    core::TileSelection selection_;
    core::Argb background_;
    TakeTile take_;
    picture::OpaquePngRows* preview_;
    BandDone done_;
    std::optional<ShadeColours> colours_;
    OffColour offColour_;
    ColourTally* tally_ = nullptr;
    FewColours* few_ = nullptr;
    SpriteFault spriteFault_;
    OffIndex offIndex_;
    std::vector<core::Argb>* coloursMet_ = nullptr;
    std::size_t mostColoursMet_ = 0;
    int firstShadeMet_ = 0;
    bool indexed_ = false;
    // A selected row's greys before they are written.
    std::vector<core::Argb> greysRow_;
    // The band's palette indices, as wide as the picture's part.
    std::vector<std::uint8_t> indexBand_;
    // The alpha of each of the band's selected pixels, row after row; 0 past the picture.
    std::vector<std::uint8_t> alphas_;
    int wholeWidth_ = 0;
    int wholeHeight_ = 0;
    int pictureHeight_ = 0;
    int band_ = 0;
    picture::ArgbImage pictureBand_;
    picture::ArgbImage areaBand_;
};

} // namespace tilvane::cli
