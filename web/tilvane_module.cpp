// The page's calls into the conversion: the same C++ as the window and tilvane-convert, behind a
// few plain functions called with the module's memory, the decoding in a worker, the rest on the
// page. The page owns every state (the area's pixels, the selection, the text); each call takes
// what it needs and gives its result.

#include "core/char_map_writer.h"
#include "core/output_syntax.h"
#include "core/packed_colour.h"
#include "core/tile_selection.h"
#include "picture/area_image.h"
#include "picture/picture_decoding.h"

#include <cstddef>
#include <cstdint>
#include <emscripten/emscripten.h>
#include <string>
#include <string_view>

namespace {

using tilvane::core::Argb;
using tilvane::core::kGridPixelHeight;
using tilvane::core::kGridPixelWidth;

// The area as the page's canvas holds it: four bytes a pixel, red, green, blue, alpha.
Argb ArgbOfRgba(const std::uint8_t* pixel) {
    return Argb{pixel[3]} << 24 | Argb{pixel[0]} << 16 | Argb{pixel[1]} << 8 | pixel[2];
}

void WriteRgba(Argb colour, std::uint8_t* pixel) {
    pixel[0] = static_cast<std::uint8_t>(colour >> 16);
    pixel[1] = static_cast<std::uint8_t>(colour >> 8);
    pixel[2] = static_cast<std::uint8_t>(colour);
    pixel[3] = static_cast<std::uint8_t>(colour >> 24);
}

void WriteArea(const tilvane::picture::ArgbImage& image, std::uint8_t* rgba) {
    for (int y = 0; y < kGridPixelHeight; ++y) {
        for (int x = 0; x < kGridPixelWidth; ++x) {
            WriteRgba(image.Row(y)[x], rgba + 4 * (y * kGridPixelWidth + x));
        }
    }
}

tilvane::picture::ArgbImage ReadArea(const std::uint8_t* rgba) {
    tilvane::picture::ArgbImage image(kGridPixelWidth, kGridPixelHeight);
    for (int y = 0; y < kGridPixelHeight; ++y) {
        for (int x = 0; x < kGridPixelWidth; ++x) {
            image.Row(y)[x] = ArgbOfRgba(rgba + 4 * (y * kGridPixelWidth + x));
        }
    }
    return image;
}

} // namespace

extern "C" {

// Decodes a picture's bytes and lays it on the area as the window shows it (unscaled from the
// top-left pixel, over the teal background the command takes by default), into `area`'s RGBA
// bytes; 0, the area untouched, for anything that is no picture Tilvane reads.
EMSCRIPTEN_KEEPALIVE int tilvane_lay_picture(const std::uint8_t* bytes, std::size_t size,
                                             std::uint8_t* area) {
    const tilvane::core::Outcome<tilvane::picture::AreaPicture> picture =
        tilvane::picture::DecodePicture(
            std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!picture) {
        return 0;
    }
    WriteArea(tilvane::picture::AreaImage(*picture, tilvane::picture::kDesktopTeal), area);
    return 1;
}

// Converts the selected tiles of the area as it is displayed (previews of an earlier conversion
// included), draws each converted pixel's preview red into it, and gives the char map text, CR
// LF line breaks, kept until the next call.
EMSCRIPTEN_KEEPALIVE const char* tilvane_convert(std::uint8_t* area, int x, int y, int width,
                                                 int height, int comments) {
    static std::string text;
    tilvane::picture::ArgbImage image = ReadArea(area);
    tilvane::picture::AreaImageSurface surface(image);
    text = tilvane::core::BuildCharMap(tilvane::core::TileSelection{x, y, width, height}, surface,
                                       {.comments = comments != 0});
    WriteArea(image, area);
    return text.c_str();
}

// The selection after one spinner's change, by the window's keep-inside rule: `field` 0 to 3 is
// X, Y, width, height. Given and taken as X | Y << 8 | width << 16 | height << 24.
EMSCRIPTEN_KEEPALIVE std::uint32_t tilvane_set_selection(int field, int value,
                                                         std::uint32_t packed) {
    tilvane::core::TileSelection selection{
        static_cast<int>(packed & 0xFF), static_cast<int>(packed >> 8 & 0xFF),
        static_cast<int>(packed >> 16 & 0xFF), static_cast<int>(packed >> 24 & 0xFF)};
    switch (field) {
    case 0:
        selection.SetX(value);
        break;
    case 1:
        selection.SetY(value);
        break;
    case 2:
        selection.SetWidth(value);
        break;
    default:
        selection.SetHeight(value);
        break;
    }
    return static_cast<std::uint32_t>(selection.SelX) |
           static_cast<std::uint32_t>(selection.SelY) << 8 |
           static_cast<std::uint32_t>(selection.SelWidth) << 16 |
           static_cast<std::uint32_t>(selection.SelHeight) << 24;
}

} // extern "C"
