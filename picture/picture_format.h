#pragma once

#include "core/outcome.h"
#include "picture/argb_image.h"
#include "picture/picture_limits.h"
#include "picture/picture_rows.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tilvane::picture {

// How many of its first bytes tell a picture's format.
inline constexpr std::size_t kFormatSignatureBytes = 12;

// A format Tilvane reads: its files known by their first bytes, the headers that already refuse
// one, and its readers of the area's corner: as an image, and where the format allows, a row at
// a time as the rows are decoded. One row of kPictureFormats a format: the format's sniffing,
// its early refusal, its whole decoding and its streaming all walk the one table.
struct PictureFormat {
    bool (*knows)(std::string_view bytes);
    // Null: its first bytes tell nothing more.
    core::Outcome<> (*judgeHeader)(std::string_view firstBytes);
    core::Outcome<ArgbImage> (*readTopLeft)(std::string_view bytes, int width, int height);
    // Null: the picture is decoded first, and its rows handed over from the image.
    core::Outcome<> (*readRows)(std::string_view bytes, int width, int height, PictureRows& rows);
};

// The format whose files start as the bytes do; none for data Tilvane does not read.
[[nodiscard]] const PictureFormat* FormatOf(std::string_view bytes);

// Whether the first bytes of some data begin a picture in a format Tilvane reads (PNG, JPEG,
// GIF, BMP, ICO and CUR, TIFF, WebP, PBM/PGM/PPM, XPM, XBM), by the signature each format's
// reader knows it by. Anything else is no picture, whatever follows.
[[nodiscard]] bool StartsLikeAPicture(std::string_view firstBytes);

// How many first bytes hold every header a format judges its pictures by (JudgeFormat): a GIF's
// screen descriptor, its largest colour table and the byte after it.
inline constexpr std::size_t kHeaderBytes = 1024;

} // namespace tilvane::picture
