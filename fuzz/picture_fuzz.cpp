// The picture road on any bytes: as a device-independent bitmap from the Windows clipboard, and
// as a picture's bytes (a file for tilvane-convert, or a picture format's bytes on the
// clipboard), through the same decoding, compositing and conversion as the programs. Nothing
// crashes, leaks or reads out of bounds, a decoded picture always fits the picture area, and
// decoding the same bytes twice gives the same picture.
#include "core/char_map_writer.h"
#include "picture/area_image.h"
#include "picture/device_independent_bitmap.h"
#include "picture/picture_decoding.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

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
tilvane::picture::DecodedPicture DecodedAlike(std::string_view bytes) {
    using tilvane::picture::DecodePicture;
    tilvane::picture::DecodedPicture decoded = DecodePicture(bytes);
    CheckFitsTheArea(decoded.picture);
    if (DecodePicture(bytes).picture.Image() != decoded.picture.Image()) {
        std::abort();
    }
    return decoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tilvane::core;
    using namespace tilvane::picture;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const std::optional<std::string> bmp = BmpFromDib(bytes)) {
        DecodedAlike(*bmp);
    }

    const DecodedPicture decoded = DecodedAlike(bytes);
    if (!decoded.picture.IsNull()) {
        ArgbImage area = AreaImage(decoded.picture, AreaBackground());
        AreaImageSurface surface(area);
        const std::string text = BuildCharMap({0, 0, kGridColumns, kGridRows}, surface, {});
        if (!text.ends_with(kArrayClosing)) {
            std::abort();
        }
    }
    return 0;
}
