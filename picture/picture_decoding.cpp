#include "picture/picture_decoding.h"

#include "core/tile_selection.h"
#include "picture/picture_format.h"

#include <new>

namespace tilvane::picture {

namespace {

// An allocation that fails is a refusal like any other, in the command and the window alike.
constexpr std::string_view kOutOfMemory = "there is not enough memory to decode the picture";

// The format of the bytes, or why they are refused before any reader sees them.
const PictureFormat* FormatOrRefusal(std::string_view bytes, std::string* refusal) {
    if (bytes.empty()) {
        *refusal = "no picture data";
        return nullptr;
    }
    // Formats that only Qt's plugins read (TGA, WBMP, ICNS, MNG and the like) would each be one
    // more reader to bound and fuzz.
    const PictureFormat* format = FormatOf(bytes.substr(0, kFormatSignatureBytes));
    if (format == nullptr) {
        *refusal = "it is no picture in a format Tilvane reads";
        return nullptr;
    }
    if (format->headerRefusal != nullptr) {
        *refusal = format->headerRefusal(bytes.substr(0, kHeaderBytes));
    }
    return refusal->empty() ? format : nullptr;
}

DecodedPicture Decode(std::string_view bytes, core::TileGrid grid) {
    std::string error;
    const PictureFormat* format = FormatOrRefusal(bytes, &error);
    if (format == nullptr) {
        return {{}, std::move(error)};
    }
    ArgbImage picture = format->readTopLeft(bytes, grid.columns * core::kTileEdge,
                                            grid.rows * core::kTileEdge, &error);
    return {AreaPicture(std::move(picture), grid), std::move(error)};
}

std::string DecodeRows(std::string_view bytes, core::TileGrid grid, PictureRows& rows) {
    std::string error;
    const PictureFormat* format = FormatOrRefusal(bytes, &error);
    if (format == nullptr) {
        return error;
    }
    if (format->readRows != nullptr) {
        static_cast<void>(format->readRows(bytes, grid.columns * core::kTileEdge,
                                           grid.rows * core::kTileEdge, rows, &error));
        return error;
    }
    const DecodedPicture decoded = Decode(bytes, grid);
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
