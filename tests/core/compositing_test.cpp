#include "core/compositing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tilvane::core {
namespace {

// The correctly rounded blend, worked out in floating point rather than the integer trick.
int ExactBlend(int source, int background, int alpha) {
    return static_cast<int>(std::lround((source * alpha + background * (255 - alpha)) / 255.0));
}

// What a painter that premultiplies does: the source and the background are each rounded on their
// own, then added, which is off by one for many pairs.
int PremultipliedBlend(int source, int background, int alpha) {
    return (source * alpha + 127) / 255 + (background * (255 - alpha) + 127) / 255;
}

TEST(DivideBy255Rounded, IsExactForEveryBlendedValue) {
    for (int n = 0; n <= 255 * 255; ++n) {
        ASSERT_EQ(DivideBy255Rounded(n), static_cast<int>(std::lround(n / 255.0))) << n;
    }
}

TEST(BlendChannel, IsCorrectlyRoundedForEveryValueBackgroundAndAlpha) {
    long premultipliedMisses = 0;
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int source = 0; source < 256; ++source) {
            for (int background = 0; background < 256; ++background) {
                const int exact = ExactBlend(source, background, alpha);
                ASSERT_EQ(BlendChannel(source, background, alpha), exact)
                    << "source " << source << ", background " << background << ", alpha " << alpha;
                premultipliedMisses += PremultipliedBlend(source, background, alpha) != exact;
            }
        }
    }
    // The sweep holds the pairs where premultiplying goes wrong, so it would catch one.
    EXPECT_GT(premultipliedMisses, 0);
}

TEST(CompositePixel, BlendsEachChannelOverTheBackground) {
    constexpr Argb kTeal = OpaqueArgb(0, 128, 128);
    const struct {
        const char* name;
        Argb pixel;
        Argb shown;
    } cases[] = {
        {"opaque keeps its colour", 0xFF123456, 0xFF123456},
        {"transparent shows the background", 0x00FFFFFF, kTeal},
        {"half white over teal", 0x80FFFFFF, OpaqueArgb(128, 192, 192)},
        {"quarter black over teal", 0x40000000, OpaqueArgb(0, 96, 96)},
        {"alpha 1 red over teal", 0x01FF0000, OpaqueArgb(1, 127, 127)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompositePixel(c.pixel, kTeal), c.shown) << c.name;
    }
}

TEST(CompositeOntoArea, ShowsThePictureFromTheTopLeftAndTheBackgroundElsewhere) {
    constexpr Argb kBackground = OpaqueArgb(0, 128, 128);
    // A 300 x 2 picture, wider than the area, with row padding past its last pixel.
    constexpr int kWidth = 300;
    constexpr int kStride = 304;
    std::vector<Argb> picture(kStride * 2, 0xFFABCDEF);
    picture[0] = 0xFF010203;
    picture[kStride + 1] = 0x00FFFFFF;
    picture[255] = 0xFF040506;

    std::vector<Argb> area(kGridPixelWidth * kGridPixelHeight, 0);
    CompositeOntoArea({picture, kWidth, 2, kStride}, kBackground,
                      {area, kGridPixelWidth, kGridPixelHeight, kGridPixelWidth});

    const auto at = [&](int x, int y) { return area[y * kGridPixelWidth + x]; };
    EXPECT_EQ(at(0, 0), 0xFF010203u);
    EXPECT_EQ(at(255, 0), 0xFF040506u);
    EXPECT_EQ(at(0, 1), 0xFFABCDEFu);
    EXPECT_EQ(at(1, 1), kBackground);
    EXPECT_EQ(at(0, 2), kBackground);
    EXPECT_EQ(at(255, 127), kBackground);
}

TEST(CompositeOntoArea, AnEmptyPictureLeavesOnlyTheBackground) {
    constexpr Argb kBackground = OpaqueArgb(10, 20, 30);
    std::vector<Argb> area(kGridPixelWidth * kGridPixelHeight, 0);
    CompositeOntoArea({}, kBackground, {area, kGridPixelWidth, kGridPixelHeight, kGridPixelWidth});
    for (const Argb pixel : area) {
        ASSERT_EQ(pixel, kBackground);
    }
}

} // namespace
} // namespace tilvane::core
