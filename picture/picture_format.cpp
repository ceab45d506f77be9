#include "picture/picture_format.h"

#include "picture/bmp_decoding.h"
#include "picture/bmp_header.h"
#include "picture/byte_order.h"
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
#include <climits>

namespace tilvane::picture {

namespace {

// Each format's reader knows its files by their first bytes.
constexpr bool (*kFormatsKnownBy[])(std::string_view) = {
    IsPng, IsJpeg, IsGif, IsBmp, IsIcon, IsTiff, IsWebp, IsNetpbm, IsXpm, IsXbm,
};

std::string PngHeaderRefusal(std::string_view bytes) {
    // The signature, then the first chunk's length and type, then the width and height.
    constexpr std::size_t kIhdrEnd = 24;
    if (bytes.size() < kIhdrEnd) {
        return {};
    }
    if (BigEndianAt<std::uint32_t>(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        return "the PNG does not start with its header chunk";
    }
    if (BigEndianAt<std::uint32_t>(bytes, 16) == 0 || BigEndianAt<std::uint32_t>(bytes, 20) == 0) {
        return "the PNG's header gives it no width or no height";
    }
    return {};
}

// After the signature and the screen descriptor, and the global colour table where its flag
// is set, a GIF goes on with a picture (','), an extension ('!') or its end (';'); any other
// byte ends the decoder's reading there.
std::string GifHeaderRefusal(std::string_view bytes) {
    constexpr std::size_t kScreenEnd = 13;
    if (bytes.size() < kScreenEnd) {
        return {};
    }
    const auto flags = static_cast<unsigned char>(bytes[10]);
    const std::size_t colourTable =
        (flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 0x07)) : 0;
    const std::size_t firstBlock = kScreenEnd + colourTable;
    if (bytes.size() <= firstBlock) {
        return {};
    }
    const char block = bytes[firstBlock];
    if (block != ',' && block != '!' && block != ';') {
        return "the GIF's first block after its header is none that GIF has";
    }
    return {};
}

std::string BmpHeaderRefusal(std::string_view bytes) {
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bytes);
    if (headers && (headers->width <= 0 || headers->height == 0 || headers->height == INT_MIN)) {
        return "the BMP's header gives it no width or no height";
    }
    return {};
}

} // namespace

bool StartsLikeAPicture(std::string_view firstBytes) {
    return std::ranges::any_of(kFormatsKnownBy,
                               [firstBytes](auto known) { return known(firstBytes); });
}

std::string HeaderRefusal(std::string_view firstBytes) {
    const std::string_view header = firstBytes.substr(0, kHeaderBytes);
    if (IsPng(header)) {
        return PngHeaderRefusal(header);
    }
    if (IsGif(header)) {
        return GifHeaderRefusal(header);
    }
    if (IsBmp(header)) {
        return BmpHeaderRefusal(header);
    }
    return {};
}

} // namespace tilvane::picture
