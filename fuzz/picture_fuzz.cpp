// The picture road on any bytes: as a device-independent bitmap from the Windows clipboard, and
// as a picture's bytes (a file for tilvane-convert, or a picture format's bytes on the
// clipboard), through the same decoding, compositing and conversion as the programs; and handed
// over a row at a time on a larger area, as tilvane-convert reads it. Nothing crashes, leaks or
// reads out of bounds, a decoded picture always fits the picture area, decoding the same bytes
// twice gives the same picture, and the rows handed over are that picture's where they overlap.
#include "core/char_map_writer.h"
#include "picture/area_image.h"
#include "picture/device_independent_bitmap.h"
#include "picture/picture_decoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void CheckFitsTheArea(const tilvane::picture::AreaPicture& picture) {
    const tilvane::picture::ArgbImage& image = picture.Image();
    if (!image.IsNull() && (image.Width() > tilvane::core::kGridPixelWidth ||
                            image.Height() > tilvane::core::kGridPixelHeight)) {
        std::abort();
    }
}

// Decodes the bytes twice and checks both pictures fit the area and are the same: a reader that
// leaves pixels unwritten hands back whatever memory held, which differs from one decoding to
// the next.
tilvane::picture::AreaPicture DecodedAlike(std::string_view bytes) {
    using tilvane::picture::DecodePicture;
    tilvane::picture::AreaPicture decoded = DecodePicture(bytes).ValueOr({});
    CheckFitsTheArea(decoded);
    if (DecodePicture(bytes).ValueOr({}).Image() != decoded.Image()) {
        std::abort();
    }
    return decoded;
}

// Takes the rows a reader hands over, checking that they come in order and fit what Begin said;
// with `indices`, a palette picture's indices too, each row's asked right after its colours.
class CheckedRows final : public tilvane::picture::PictureRows {
  public:
    explicit CheckedRows(bool indices = false) : indices_(indices) {}

    void Begin(int wholeWidth, int wholeHeight, int width, int height) override {
        if (width > wholeWidth || height > wholeHeight || width > kEdge || height > kEdge) {
            std::abort();
        }
        image = tilvane::picture::ArgbImage(width, height);
        indexRow_.assign(static_cast<std::size_t>(width), 0);
    }
    [[nodiscard]] tilvane::core::Argb* Row(int y) override {
        if (y != next++ || y >= image.Height()) {
            std::abort();
        }
        return image.Row(y);
    }
    void End() override {}
    [[nodiscard]] bool WantsIndices() const override { return indices_; }
    [[nodiscard]] std::uint8_t* IndexRow(int y) override {
        if (!indices_ || y != next - 1) {
            std::abort();
        }
        return indexRow_.data();
    }

    static constexpr int kEdge = 512;
    tilvane::picture::ArgbImage image;
    int next = 0;

  private:
    bool indices_;
    std::vector<std::uint8_t> indexRow_;
};

// The same bytes a row at a time on an area of 512 x 512: where they overlap the window's
// 256 x 128, the pixels are the window's.
void CheckRows(std::string_view bytes, const tilvane::picture::AreaPicture& decoded) {
    CheckedRows rows;
    const tilvane::core::Outcome<> read = tilvane::picture::DecodePictureRows(
        bytes, {CheckedRows::kEdge / 8, CheckedRows::kEdge / 8}, rows);
    // A palette picture's indices, asked for instead, come in the same order.
    CheckedRows indices(true);
    static_cast<void>(tilvane::picture::DecodePictureRows(
        bytes, {CheckedRows::kEdge / 8, CheckedRows::kEdge / 8}, indices));
    if (!read || decoded.IsNull()) {
        return;
    }
    const tilvane::picture::ArgbImage& shown = decoded.Image();
    for (int y = 0; y < std::min(shown.Height(), rows.image.Height()); ++y) {
        for (int x = 0; x < std::min(shown.Width(), rows.image.Width()); ++x) {
            if (shown.At(x, y) != rows.image.At(x, y)) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tilvane::core;
    using namespace tilvane::picture;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::string> bmp = BmpFromDib(bytes)) {
        DecodedAlike(*bmp);
    }

    const AreaPicture decoded = DecodedAlike(bytes);
    CheckRows(bytes, decoded);
    if (!decoded.IsNull()) {
        ArgbImage area = AreaImage(decoded, AreaBackground());
        AreaImageSurface surface(area);
        const std::string text = BuildCharMap({0, 0, kGridColumns, kGridRows}, surface, {});
        if (!text.ends_with(kArrayClosing)) {
            std::abort();
        }
    }
    return 0;
}
