#include "picture/picture_format.h"

#include "picture/bmp_header.h"
#include "picture/byte_order.h"
#include "picture/netpbm_decoding.h"

#include <algorithm>
#include <climits>

namespace tilvane::picture {

namespace {

using namespace std::string_view_literals;

struct Signature {
    std::string_view bytes;
    std::size_t at = 0;
};

// Each format's first bytes; WebP's name stands after the RIFF size.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n"sv;
constexpr Signature kSignatures[] = {
    {kPngSignature}, {"\xFF\xD8\xFF"sv}, {"GIF87a"sv},    {"GIF89a"sv},
    {"BM"sv},        {"\0\0\1\0"sv},     {"\0\0\2\0"sv},  {"II*\0"sv},
    {"MM\0*"sv},     {"WEBP"sv, 8},      {"/* XPM */"sv}, {"#define"sv},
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
    return IsNetpbm(firstBytes) ||
           std::ranges::any_of(kSignatures, [firstBytes](const Signature& signature) {
               return firstBytes.size() >= signature.at + signature.bytes.size() &&
                      firstBytes.substr(signature.at, signature.bytes.size()) == signature.bytes;
           });
}

std::string HeaderRefusal(std::string_view firstBytes) {
    const std::string_view header = firstBytes.substr(0, kHeaderBytes);
    if (header.starts_with(kPngSignature)) {
        return PngHeaderRefusal(header);
    }
    if (header.starts_with("GIF87a") || header.starts_with("GIF89a")) {
        return GifHeaderRefusal(header);
    }
    if (header.starts_with("BM")) {
        return BmpHeaderRefusal(header);
    }
    return {};
}

} // namespace tilvane::picture
