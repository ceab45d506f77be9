/*
 * Keeps the one table of formats Tilvane reads and answers which of them a run of bytes starts as.
 * FormatOf walks kPictureFormats in order and returns the first row whose knows predicate accepts
 * the bytes, so where two signatures could both match, the earlier row wins. StartsLikeAPicture is
 * that same lookup reduced to yes or no.
 */
#include "picture/picture_format.h"

#include "picture/bmp_decoding.h"
#include "picture/gif_decoding.h"
#include "picture/icon_decoding.h"
#include "picture/jpeg_decoding.h"
#include "picture/netpbm_decoding.h"
#include "picture/png_decoding.h"
#include "picture/tiff_decoding.h"
#include "picture/webp_decoding.h"
#include "picture/xbm_decoding.h"
#include "picture/xpm_decoding.h"

#include <algorithm>
#include <iterator>

namespace tilvane::picture {

namespace {

// In the order the formats are told apart.
constexpr PictureFormat kPictureFormats[] = {
    {IsPng, JudgePngHeader, ReadPngTopLeft, ReadPngRows},
    {IsXbm, nullptr, ReadXbmTopLeft, nullptr},
    // Qt's reader would read a PBM, PGM or PPM to its last row, however far the text runs.
    {IsNetpbm, nullptr, ReadNetpbmTopLeft, ReadNetpbmRows},
    {IsWebp, nullptr, ReadWebpTopLeft, nullptr},
    {IsJpeg, nullptr, ReadJpegTopLeft, ReadJpegRows},
    {IsGif, JudgeGifHeader, ReadGifTopLeft, ReadGifRows},
    {IsTiff, nullptr, ReadTiffTopLeft, ReadTiffRows},
    {IsXpm, nullptr, ReadXpmTopLeft, ReadXpmRows},
    {IsIcon, nullptr, ReadIconTopLeft, ReadIconRows},
    {IsBmp, JudgeBmpHeader, ReadBmpTopLeft, ReadBmpRows},
};

} // namespace

const PictureFormat* FormatOf(std::string_view bytes) {
    const auto found =
        std::find_if(std::begin(kPictureFormats), std::end(kPictureFormats),
                     [bytes](const PictureFormat& format) { return format.knows(bytes); });
    // The pointer points into the static table, so it stays valid for the whole program and
    // callers never free it.
    return found != std::end(kPictureFormats) ? &*found : nullptr;
}

bool StartsLikeAPicture(std::string_view firstBytes) {
    return FormatOf(firstBytes) != nullptr;
}

} // namespace tilvane::picture
