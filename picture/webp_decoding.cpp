#include "picture/webp_decoding.h"

#include "picture/byte_order.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <bit>
#include <webp/decode.h>
#include <webp/demux.h>

namespace tilvane::picture {

namespace {

// How far past the corner the decoder goes: a lossy picture's pixels at the edge of a cropped
// part depend on the colour samples and the smoothing beyond it, so the part decoded reaches a
// whole macroblock (16 pixels) further, and its edge is never kept.
constexpr int kCropMargin = 16;

// The file up to the end of its first picture's chunk (a still picture's, or an animation's first
// frame): the demuxer keeps a record of every frame it is given, and only the first is shown.
std::string_view UpToFirstPicture(std::string_view bytes) {
    constexpr std::size_t kRiffHeaderSize = 12;
    constexpr std::size_t kChunkHeaderSize = 8;
    std::size_t at = kRiffHeaderSize;
    while (at + kChunkHeaderSize <= bytes.size()) {
        const std::string_view kind = bytes.substr(at, 4);
        const std::size_t size = LittleEndianAt<std::uint32_t>(bytes, at + 4);
        const std::size_t end = at + kChunkHeaderSize + size + size % 2;
        if (kind == "ANMF" || kind == "VP8 " || kind == "VP8L") {
            return bytes.substr(0, end);
        }
        at = end;
    }
    return bytes;
}

// Decodes the top-left `into.Width()` x `into.Height()` pixels of one picture's bitstream into
// `into`: bytes B, G, R, A, which on a little-endian machine are core::Argb values.
bool DecodeCorner(const WebPIterator& frame, ArgbImage& into) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) {
        return false;
    }
    ArgbImage decoded(std::min(frame.width, into.Width() + kCropMargin),
                      std::min(frame.height, into.Height() + kCropMargin));
    config.options.use_cropping = 1;
    config.options.crop_left = 0;
    config.options.crop_top = 0;
    config.options.crop_width = decoded.Width();
    config.options.crop_height = decoded.Height();
    config.output.colorspace = std::endian::native == std::endian::little ? MODE_BGRA : MODE_ARGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = reinterpret_cast<uint8_t*>(decoded.Row(0));
    config.output.u.RGBA.stride = decoded.Width() * 4;
    config.output.u.RGBA.size =
        static_cast<std::size_t>(decoded.Width()) * static_cast<std::size_t>(decoded.Height()) * 4;
    const bool read =
        WebPDecode(frame.fragment.bytes, frame.fragment.size, &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (read) {
        into = decoded.TopLeft(into.Width(), into.Height());
    }
    return read;
}

// The part of the frame that falls on the area, decoded from the frame's own corner; false when
// its data is damaged.
bool DrawFrame(const WebPIterator& frame, ArgbImage& area) {
    const int shownWidth = std::min(frame.width, area.Width() - frame.x_offset);
    const int shownHeight = std::min(frame.height, area.Height() - frame.y_offset);
    if (shownWidth <= 0 || shownHeight <= 0) {
        return true;
    }
    ArgbImage corner(shownWidth, shownHeight);
    if (!DecodeCorner(frame, corner)) {
        return false;
    }
    for (int y = 0; y < shownHeight; ++y) {
        std::copy_n(corner.Row(y), shownWidth, area.Row(frame.y_offset + y) + frame.x_offset);
    }
    return true;
}

// The first frame of `demuxer`, cut to `width` x `height`, or why it cannot be decoded.
core::Outcome<ArgbImage> FirstFrameCorner(WebPDemuxer* demuxer, int width, int height) {
    const auto canvasWidth = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH));
    const auto canvasHeight = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT));
    WebPIterator frame;
    if (WebPDemuxGetFrame(demuxer, 1, &frame) == 0) {
        return core::Refusal{"the WebP file holds no picture"};
    }
    core::Outcome<ArgbImage> area = core::Refusal{"the WebP picture's data is damaged"};
    if (PastWholePictureLimit(canvasWidth, canvasHeight) ||
        PastWholePictureLimit(frame.width, frame.height)) {
        area =
            core::Refusal{"a WebP picture of " + std::to_string(canvasWidth) + " x " +
                          std::to_string(canvasHeight) + " pixels is larger than Tilvane decodes"};
    } else if (ArgbImage drawn(std::min(canvasWidth, width), std::min(canvasHeight, height));
               DrawFrame(frame, drawn)) {
        drawn.SetWholeSize(canvasWidth, canvasHeight);
        area = std::move(drawn);
    }
    WebPDemuxReleaseIterator(&frame);
    return area;
}

} // namespace

bool IsWebp(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP";
}

core::Outcome<ArgbImage> ReadWebpTopLeft(std::string_view bytes, int width, int height) {
    const std::string_view firstPicture = UpToFirstPicture(bytes);
    const WebPData data{reinterpret_cast<const uint8_t*>(firstPicture.data()), firstPicture.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    WebPDemuxer* demuxer = WebPDemuxPartial(&data, &state);
    if (demuxer == nullptr) {
        return core::Refusal{"the WebP file is damaged"};
    }
    core::Outcome<ArgbImage> area = FirstFrameCorner(demuxer, width, height);
    WebPDemuxDelete(demuxer);
    return area;
}

} // namespace tilvane::picture
