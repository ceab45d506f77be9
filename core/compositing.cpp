/*
 * Fills the picture area row by row. Where the picture reaches, its pixels are copied or blended
 * over the background; the rest of each row, and every row below the picture, gets the background.
 */
#include "core/compositing.h"

#include <algorithm>

namespace tilvane::core {

namespace {

// Most pictures are opaque throughout, and their rows need no arithmetic at all.
bool IsOpaque(const Argb* pixels, int count) {
    // AND-ing every pixel into 0xFF000000 keeps alpha 0xFF only when each pixel's alpha is 0xFF; a
    // zero-width row counts as opaque.
    Argb all = 0xFF000000u;
    for (int x = 0; x < count; ++x) {
        all &= pixels[x];
    }
    return AlphaOf(all) == kOpaque;
}

} // namespace

void CompositeOntoArea(PixelRows<const Argb> picture, Argb background, PixelRows<Argb> area) {
    // Clamping cuts a picture larger than the area and shows nothing for a zero size.
    const int shownWidth = std::clamp(picture.width, 0, area.width);
    const int shownHeight = std::clamp(picture.height, 0, area.height);
    for (int y = 0; y < area.height; ++y) {
        Argb* out = area.pixels.data() + y * area.stride;
        int x = 0;
        if (y < shownHeight) {
            const Argb* in = picture.pixels.data() + y * picture.stride;
            if (IsOpaque(in, shownWidth)) {
                std::copy(in, in + shownWidth, out);
                x = shownWidth;
            }
            for (; x < shownWidth; ++x) {
                out[x] = CompositePixel(in[x], background);
            }
        }
        std::fill(out + x, out + area.width, background);
    }
}

} // namespace tilvane::core
