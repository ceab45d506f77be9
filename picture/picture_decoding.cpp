#include "picture/picture_decoding.h"

#include "core/tile_selection.h"
#include "picture/bmp_decoding.h"
#include "picture/byte_order.h"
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

#include <cstdint>
#include <optional>

namespace tilvane::picture {

namespace {

using core::kGridPixelHeight;
using core::kGridPixelWidth;

// A progressive JPEG, or one whose components come in separate scans, is decoded whole,
// whatever part of it is shown: the decoder keeps every coefficient of the picture, two bytes a
// sample, until the last scan. Past this budget the picture is refused before decoding.
constexpr std::int64_t kMostWholeJpegBytes = std::int64_t{200} << 20;

struct JpegFrame {
    bool progressive = false;
    bool severalScans = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t components = 0;
};

// Where the next marker's code lies from `at` on, or -1 past the end. As the decoder does, it
// passes over bytes that are no marker (stray bytes, fill bytes 0xFF and stuffed 0xFF 0x00
// pairs), so a frame header behind them is found as the decoder finds it.
std::size_t NextJpegMarker(std::string_view bytes, std::size_t at) {
    const auto byteAt = [bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    while (true) {
        while (at < bytes.size() && byteAt(at) != 0xFF) {
            ++at;
        }
        while (at < bytes.size() && byteAt(at) == 0xFF) {
            ++at;
        }
        if (at >= bytes.size()) {
            return std::string_view::npos;
        }
        if (byteAt(at) != 0x00) {
            return at;
        }
        ++at;
    }
}

bool IsFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressiveFrameMarker(unsigned char marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// The frame header of a JPEG and whether its first scan covers fewer components than the frame,
// found by walking its segments up to the first scan; none when the data holds no frame.
std::optional<JpegFrame> FindJpegFrame(std::string_view bytes) {
    std::optional<JpegFrame> frame;
    std::size_t at = 2; // past the start-of-image marker
    while ((at = NextJpegMarker(bytes, at)) != std::string_view::npos) {
        const auto marker = static_cast<unsigned char>(bytes[at]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            ++at; // markers without a segment
            continue;
        }
        // After the code: the segment's length, then for a frame the precision, height, width
        // and number of components, for a scan its number of components.
        if (marker == 0xD9 || at + 3 > bytes.size()) {
            return frame;
        }
        if (marker == 0xDA) {
            if (frame && at + 4 <= bytes.size()) {
                frame->severalScans = static_cast<unsigned char>(bytes[at + 3]) < frame->components;
            }
            return frame;
        }
        if (IsFrameMarker(marker) && !frame && at + 9 <= bytes.size()) {
            frame = JpegFrame{IsProgressiveFrameMarker(marker), false,
                              BigEndianAt<std::uint16_t>(bytes, at + 6),
                              BigEndianAt<std::uint16_t>(bytes, at + 4),
                              static_cast<unsigned char>(bytes[at + 8])};
        }
        at += 1 + BigEndianAt<std::uint16_t>(bytes, at + 1);
    }
    return frame;
}

// Why a picture would cost more to decode than it may, or nothing.
std::string TooCostlyToDecode(std::string_view bytes) {
    if (!IsJpeg(bytes)) {
        return {};
    }
    const std::optional<JpegFrame> frame = FindJpegFrame(bytes);
    if (!frame || (!frame->progressive && !frame->severalScans) ||
        frame->width * frame->height * frame->components * 2 <= kMostWholeJpegBytes) {
        return {};
    }
    return std::string("a ") + (frame->progressive ? "progressive " : "") + "JPEG of " +
           std::to_string(frame->width) + " x " + std::to_string(frame->height) + " pixels" +
           (frame->progressive ? "" : " in separate scans") + " takes more than " +
           std::to_string(kMostWholeJpegBytes >> 20) + " MiB to decode";
}

// A picture read by one of the readers, each of which decodes the area's corner alone.
using TopLeftReader = ArgbImage (*)(std::string_view, int, int, std::string*);

DecodedPicture DecodedBy(TopLeftReader readTopLeft, std::string_view bytes) {
    std::string error;
    ArgbImage picture = readTopLeft(bytes, kGridPixelWidth, kGridPixelHeight, &error);
    return {AreaPicture(std::move(picture)), std::move(error)};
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
DecodedPicture DecodeBmp(std::string_view bytes) {
    if (!IsRunLengthBmp(bytes)) {
        return DecodedBy(ReadBmpTopLeft, bytes);
    }
    const std::optional<std::string> expanded = UncompressedFromRle(bytes, kGridPixelHeight);
    if (!expanded) {
        return {{}, "the run-length BMP's headers do not fit its data"};
    }
    return DecodedBy(ReadBmpTopLeft, *expanded);
}

// An icon's first entry is a PNG of its own, or a bitmap read here: Qt's reader left most of one
// unwritten when its colour count passed 2^31.
DecodedPicture DecodeIcon(std::string_view bytes) {
    if (const std::optional<std::string_view> png = IconPng(bytes)) {
        return DecodePicture(*png);
    }
    std::string error;
    ArgbImage icon = ReadIconBitmap(bytes, &error);
    return {AreaPicture(std::move(icon)), std::move(error)};
}

} // namespace

DecodedPicture DecodePicture(std::string_view bytes) {
    if (bytes.empty()) {
        return {{}, "no picture data"};
    }
    // Formats that only Qt's plugins read (TGA, WBMP, ICNS, MNG and the like) would each be one
    // more reader to bound and fuzz.
    if (!StartsLikeAPicture(bytes.substr(0, kFormatSignatureBytes))) {
        return {{}, "it is no picture in a format Tilvane reads"};
    }
    if (std::string refusal = HeaderRefusal(bytes); !refusal.empty()) {
        return {{}, std::move(refusal)};
    }
    if (IsPng(bytes)) {
        if (!PngChunksFit(bytes)) {
            return {{}, "a PNG chunk runs past the end of the data"};
        }
        return DecodedBy(ReadPngTopLeft, bytes);
    }
    if (std::string cost = TooCostlyToDecode(bytes); !cost.empty()) {
        return {{}, std::move(cost)};
    }
    if (const TopLeftReader reader = ReaderFor(bytes)) {
        return DecodedBy(reader, bytes);
    }
    if (IsIcon(bytes)) {
        return DecodeIcon(bytes);
    }
    return DecodeBmp(bytes);
}

} // namespace tilvane::picture
