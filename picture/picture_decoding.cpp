/*
 * Decodes a picture's encoded bytes into the part that a tile grid's area shows, either as a whole
 * AreaPicture or handed row by row to a PictureRows receiver. Every path first runs JudgeFormat,
 * which picks a PictureFormat by the leading kFormatSignatureBytes and lets that format's header
 * judge refuse the data early. The chosen format's readers then decode at most grid.columns by
 * grid.rows tiles of kTileEdge pixels. The public entry points wrap the unnamed-namespace workers
 * in a try, so an allocation failure reaches callers as a refusal rather than an exception.
 */
#include "picture/picture_decoding.h"

#include "core/tile_selection.h"
#include "picture/picture_format.h"

#include <new>

namespace tilvane::picture {

core::Outcome<const PictureFormat*> JudgeFormat(std::string_view bytes) {
    if (bytes.empty()) {
        return core::Refusal{"no picture data"};
    }
    // Formats that only Qt's plugins read (TGA, WBMP, ICNS, MNG and the like) would each be one
    // more reader to bound and fuzz.
    const PictureFormat* format = FormatOf(bytes.substr(0, kFormatSignatureBytes));
    if (format == nullptr) {
        return core::Refusal{"it is no picture in a format Tilvane reads"};
    }
    // A format without a header judge passes straight through. A format with one is shown only the
    // first kHeaderBytes, so the opening bytes of a stream can be judged on their own.
    if (format->judgeHeader != nullptr) {
        if (const core::Outcome<> header = format->judgeHeader(bytes.substr(0, kHeaderBytes));
            !header) {
            // The reason is copied into a new refusal because this outcome carries a format
            // pointer, not the empty value the judge returned.
            return core::Refusal{header.Reason()};
        }
    }
    return format;
}

namespace {

// An allocation that fails is a refusal like any other, in the command and the window alike.
constexpr std::string_view kOutOfMemory = "there is not enough memory to decode the picture";

core::Outcome<AreaPicture> Decode(std::string_view bytes, core::TileGrid grid) {
    const core::Outcome<const PictureFormat*> format = JudgeFormat(bytes);
    if (!format) {
        return core::Refusal{format.Reason()};
    }
    core::Outcome<ArgbImage> picture =
        (*format)->readTopLeft(bytes, grid.columns * core::kTileEdge, grid.rows * core::kTileEdge);
    if (!picture) {
        return core::Refusal{picture.Reason()};
    }
    return AreaPicture(*std::move(picture), grid);
}

core::Outcome<> DecodeRows(const PictureFormat& format, std::string_view bytes, core::TileGrid grid,
                           PictureRows& rows) {
    // A format with a row reader streams straight into rows. Any other format decodes the whole
    // corner into an image first, and HandOver then copies it row by row until Row gives nullptr.
    if (format.readRows != nullptr) {
        return format.readRows(bytes, grid.columns * core::kTileEdge, grid.rows * core::kTileEdge,
                               rows);
    }
    core::Outcome<ArgbImage> picture =
        format.readTopLeft(bytes, grid.columns * core::kTileEdge, grid.rows * core::kTileEdge);
    if (!picture) {
        return core::Refusal{picture.Reason()};
    }
    const AreaPicture decoded(*std::move(picture), grid);
    HandOver(decoded.Image(), rows);
    return {};
}

} // namespace

core::Outcome<AreaPicture> DecodePicture(std::string_view bytes, core::TileGrid grid) {
    try {
        // Only std::bad_alloc is turned into a refusal here; any other exception passes through.
        return Decode(bytes, grid);
    } catch (const std::bad_alloc&) {
        return core::Refusal{std::string(kOutOfMemory)};
    }
}

core::Outcome<> DecodePictureRows(std::string_view bytes, core::TileGrid grid, PictureRows& rows) {
    const core::Outcome<const PictureFormat*> format = JudgeFormat(bytes);
    if (!format) {
        return core::Refusal{format.Reason()};
    }
    // A successful JudgeFormat never holds a null format, so both dereferences are sound.
    return DecodePictureRows(**format, bytes, grid, rows);
}

core::Outcome<> DecodePictureRows(const PictureFormat& format, std::string_view bytes,
                                  core::TileGrid grid, PictureRows& rows) {
    try {
        return DecodeRows(format, bytes, grid, rows);
    } catch (const std::bad_alloc&) {
        return core::Refusal{std::string(kOutOfMemory)};
    }
}

} // namespace tilvane::picture
