#include "picture/device_independent_bitmap.h"

#include "picture/bmp_header.h"

#include <limits>

namespace tilvane::picture {

namespace {

// Where the rows start, counted from the information header, found as Qt finds them in a
// bitmap from the clipboard: programs disagree on whether colour masks follow a header that
// holds them already, so the image size, where given, counts back from the end; otherwise the
// masks are taken to follow. A palette before the rows is passed over by the reader itself.
std::int64_t RowsStartInDib(const BmpHeaders& headers, std::int64_t dibSize) {
    if (headers.imageSize > 0 && headers.imageSize < dibSize) {
        return dibSize - headers.imageSize;
    }
    return std::int64_t{headers.infoSize} + (HasColourMasks(headers) ? kBmpColourMasksSize : 0);
}

} // namespace

std::optional<std::string> BmpFromDib(std::string_view dib) {
    std::string bmp = std::string(kBmpFileHeaderSize, '\0') + std::string(dib);
    bmp[0] = 'B';
    bmp[1] = 'M';
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bmp);
    if (!headers) {
        return std::nullopt;
    }
    const std::int64_t pixelOffset =
        static_cast<std::int64_t>(kBmpFileHeaderSize) +
        RowsStartInDib(*headers, static_cast<std::int64_t>(dib.size()));
    constexpr std::int64_t kLargestField = std::numeric_limits<std::uint32_t>::max();
    if (pixelOffset > kLargestField || static_cast<std::int64_t>(bmp.size()) > kLargestField) {
        return std::nullopt;
    }
    SetBmpField<std::uint32_t>(bmp, kBmpFileSizeAt, static_cast<std::uint32_t>(bmp.size()));
    SetBmpField<std::uint32_t>(bmp, kBmpPixelOffsetAt, static_cast<std::uint32_t>(pixelOffset));
    return bmp;
}

} // namespace tilvane::picture
