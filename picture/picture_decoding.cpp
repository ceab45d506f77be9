#include "picture/picture_decoding.h"

#include "core/tile_selection.h"
#include "picture/bmp_decoding.h"
#include "picture/bmp_header.h"
#include "picture/gif_decoding.h"
#include "picture/icon_decoding.h"
#include "picture/jpeg_decoding.h"
#include "picture/netpbm_decoding.h"
#include "picture/picture_format.h"
#include "picture/png_decoding.h"
#include "picture/rle_bitmap.h"
#include "picture/tiff_decoding.h"
#include "picture/webp_decoding.h"
#include "picture/xbm_decoding.h"
#include "picture/xpm_decoding.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

namespace tilvane::picture {

namespace {

// A picture read by one of the readers, each of which decodes the area's corner alone.
using TopLeftReader = ArgbImage (*)(std::string_view, int, int, std::string*);

DecodedPicture DecodedBy(TopLeftReader readTopLeft, std::string_view bytes, core::TileGrid grid) {
    std::string error;
    ArgbImage picture =
        readTopLeft(bytes, grid.columns * core::kTileEdge, grid.rows * core::kTileEdge, &error);
    return {AreaPicture(std::move(picture), grid), std::move(error)};
}

// The reader for a picture's format, told by its first bytes; none for a format Tilvane does
// not read.
TopLeftReader ReaderFor(std::string_view bytes) {
    if (IsXbm(bytes)) {
        return ReadXbmTopLeft;
    }
    // Qt's reader would read a PBM, PGM or PPM to its last row, however far the text runs.
    if (IsNetpbm(bytes)) {
        return ReadNetpbmTopLeft;
    }
    if (IsWebp(bytes)) {
        return ReadWebpTopLeft;
    }
    if (IsJpeg(bytes)) {
        return ReadJpegTopLeft;
    }
    if (IsGif(bytes)) {
        return ReadGifTopLeft;
    }
    if (IsTiff(bytes)) {
        return ReadTiffTopLeft;
    }
    if (IsXpm(bytes)) {
        return ReadXpmTopLeft;
    }
    return nullptr;
}

// A BMP, its runs expanded first where it has them: Qt's own reader left pixels unwritten wherever
// the runs fall short, so a run-length BMP is expanded here, and one whose headers do not fit its
// data is refused.
DecodedPicture DecodeBmp(std::string_view bytes, core::TileGrid grid) {
    if (!IsRunLengthBmp(bytes)) {
        return DecodedBy(ReadBmpTopLeft, bytes, grid);
    }
    // Its runs are expanded into the rows shown, held whole: judged before they are.
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bytes);
    const int shownRows = grid.rows * core::kTileEdge;
    if (headers && headers->width > 0 && headers->height > 0 &&
        PastWholePictureLimit(headers->width, std::min(headers->height, shownRows))) {
        return {{},
                "a run-length BMP of " + std::to_string(headers->width) + " x " +
                    std::to_string(headers->height) + " pixels is larger than Tilvane decodes"};
    }
    const std::optional<std::string> expanded = UncompressedFromRle(bytes, shownRows);
    if (!expanded || !headers) {
        return {{}, "the run-length BMP's headers do not fit its data"};
    }
    // The runs are expanded down to the area's rows alone; the picture is as tall as it says.
    std::string error;
    ArgbImage picture = ReadBmpTopLeft(*expanded, grid.columns * core::kTileEdge,
                                       grid.rows * core::kTileEdge, &error);
    picture.SetWholeSize(headers->width, headers->height);
    return {AreaPicture(std::move(picture), grid), std::move(error)};
}

// An icon's first entry is a PNG of its own, or a bitmap read here: Qt's reader left most of one
// unwritten when its colour count passed 2^31.
DecodedPicture DecodeIcon(std::string_view bytes, core::TileGrid grid) {
    if (const std::optional<std::string_view> png = IconPng(bytes)) {
        return DecodePicture(*png, grid);
    }
    std::string error;
    ArgbImage icon = ReadIconBitmap(bytes, &error);
    return {AreaPicture(std::move(icon), grid), std::move(error)};
}

} // namespace

namespace {

// Why the bytes are refused before any reader sees them, or nothing.
std::string Refusal(std::string_view bytes) {
    if (bytes.empty()) {
        return "no picture data";
    }
    // Formats that only Qt's plugins read (TGA, WBMP, ICNS, MNG and the like) would each be one
    // more reader to bound and fuzz.
    if (!StartsLikeAPicture(bytes.substr(0, kFormatSignatureBytes))) {
        return "it is no picture in a format Tilvane reads";
    }
    if (std::string refusal = HeaderRefusal(bytes); !refusal.empty()) {
        return refusal;
    }
    if (IsPng(bytes) && !PngChunksFit(bytes)) {
        return "a PNG chunk runs past the end of the data";
    }
    return {};
}

} // namespace

namespace {

// An allocation that fails is a refusal like any other, in the command and the window alike.
constexpr std::string_view kOutOfMemory = "there is not enough memory to decode the picture";

DecodedPicture Decode(std::string_view bytes, core::TileGrid grid) {
    if (std::string refusal = Refusal(bytes); !refusal.empty()) {
        return {{}, std::move(refusal)};
    }
    if (IsPng(bytes)) {
        return DecodedBy(ReadPngTopLeft, bytes, grid);
    }
    if (const TopLeftReader reader = ReaderFor(bytes)) {
        return DecodedBy(reader, bytes, grid);
    }
    if (IsIcon(bytes)) {
        return DecodeIcon(bytes, grid);
    }
    return DecodeBmp(bytes, grid);
}

std::string DecodeRows(std::string_view bytes, core::TileGrid grid, PictureRows& rows) {
    if (std::string refusal = Refusal(bytes); !refusal.empty()) {
        return refusal;
    }
    // The formats read a row at a time; any other is decoded first.
    const auto streamed = IsPng(bytes)                             ? ReadPngRows
                          : IsJpeg(bytes)                          ? ReadJpegRows
                          : IsNetpbm(bytes)                        ? ReadNetpbmRows
                          : IsTiff(bytes)                          ? ReadTiffRows
                          : IsBmp(bytes) && !IsRunLengthBmp(bytes) ? ReadBmpRows
                                                                   : nullptr;
    if (streamed != nullptr) {
        std::string error;
        static_cast<void>(streamed(bytes, grid.columns * core::kTileEdge,
                                   grid.rows * core::kTileEdge, rows, &error));
        return error;
    }
    const DecodedPicture decoded = DecodePicture(bytes, grid);
    if (decoded.picture.IsNull()) {
        return decoded.error;
    }
    HandOver(decoded.picture.Image(), rows);
    return {};
}

} // namespace

DecodedPicture DecodePicture(std::string_view bytes, core::TileGrid grid) {
    try {
        return Decode(bytes, grid);
    } catch (const std::bad_alloc&) {
        return {{}, std::string(kOutOfMemory)};
    }
}

std::string DecodePictureRows(std::string_view bytes, core::TileGrid grid, PictureRows& rows) {
    try {
        return DecodeRows(bytes, grid, rows);
    } catch (const std::bad_alloc&) {
        return std::string(kOutOfMemory);
    }
}

} // namespace tilvane::picture
