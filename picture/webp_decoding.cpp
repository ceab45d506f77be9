#include "picture/webp_decoding.h"

#include <QImageReader>
#include <algorithm>
#include <webp/decode.h>
#include <webp/demux.h>

namespace tilvane::picture {

namespace {

// Qt's reader decodes a picture (or a frame, and an animation's canvas) whole, at four bytes a
// pixel, and refuses one past its allocation limit; so is it refused here.
bool PastAllocationLimit(qint64 width, qint64 height) {
    const qint64 limit = qint64{QImageReader::allocationLimit()} << 20;
    return limit > 0 && width * height * 4 > limit;
}

// How far past the corner the decoder goes: a lossy picture's pixels at the edge of a cropped
// part depend on the colour samples and the smoothing beyond it, so the part decoded reaches a
// whole macroblock (16 pixels) further, and its edge is never kept.
constexpr int kCropMargin = 16;

// Decodes the top-left `into.width()` x `into.height()` pixels of one picture's bitstream into
// `into`, as BGRA bytes, which on a little-endian machine are Format_ARGB32.
bool DecodeCorner(const WebPIterator& frame, QImage& into) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) {
        return false;
    }
    QImage decoded(std::min(frame.width, into.width() + kCropMargin),
                   std::min(frame.height, into.height() + kCropMargin), QImage::Format_ARGB32);
    config.options.use_cropping = 1;
    config.options.crop_left = 0;
    config.options.crop_top = 0;
    config.options.crop_width = decoded.width();
    config.options.crop_height = decoded.height();
    config.output.colorspace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_BGRA : MODE_ARGB;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = decoded.bits();
    config.output.u.RGBA.stride = static_cast<int>(decoded.bytesPerLine());
    config.output.u.RGBA.size = static_cast<std::size_t>(decoded.sizeInBytes());
    const bool read =
        WebPDecode(frame.fragment.bytes, frame.fragment.size, &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    if (read) {
        into = decoded.copy(0, 0, into.width(), into.height());
    }
    return read;
}

// The first frame of `demuxer`, cut to `width` x `height`; null when it cannot be decoded.
QImage FirstFrameCorner(WebPDemuxer* demuxer, int width, int height, QString* error) {
    const auto canvasWidth = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH));
    const auto canvasHeight = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT));
    WebPIterator frame;
    if (WebPDemuxGetFrame(demuxer, 1, &frame) == 0) {
        *error = QStringLiteral("the WebP file holds no picture");
        return {};
    }
    QImage area;
    if (PastAllocationLimit(canvasWidth, canvasHeight) ||
        PastAllocationLimit(frame.width, frame.height)) {
        *error = QStringLiteral("a WebP picture of %1 x %2 pixels is larger than Tilvane decodes")
                     .arg(canvasWidth)
                     .arg(canvasHeight);
    } else {
        area = QImage(std::min(canvasWidth, width), std::min(canvasHeight, height),
                      QImage::Format_ARGB32);
        area.fill(Qt::transparent);
        // The part of the frame that falls on the area, decoded from the frame's own corner.
        const int shownWidth = std::min(frame.width, area.width() - frame.x_offset);
        const int shownHeight = std::min(frame.height, area.height() - frame.y_offset);
        if (shownWidth > 0 && shownHeight > 0) {
            QImage corner(shownWidth, shownHeight, QImage::Format_ARGB32);
            if (!DecodeCorner(frame, corner)) {
                *error = QStringLiteral("the WebP picture's data is damaged");
                area = QImage();
            } else {
                for (int y = 0; y < shownHeight; ++y) {
                    std::copy_n(reinterpret_cast<const QRgb*>(corner.constScanLine(y)), shownWidth,
                                reinterpret_cast<QRgb*>(area.scanLine(frame.y_offset + y)) +
                                    frame.x_offset);
                }
            }
        }
    }
    WebPDemuxReleaseIterator(&frame);
    return area;
}

} // namespace

bool IsWebp(const QByteArray& bytes) {
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.sliced(8, 4) == "WEBP";
}

QImage ReadWebpTopLeft(const QByteArray& bytes, int width, int height, QString* error) {
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size())};
    WebPDemuxer* demuxer = WebPDemux(&data);
    if (demuxer == nullptr) {
        *error = QStringLiteral("the WebP file is damaged");
        return {};
    }
    QImage area = FirstFrameCorner(demuxer, width, height, error);
    WebPDemuxDelete(demuxer);
    return area;
}

} // namespace tilvane::picture
