#include "picture/jpeg_decoding.h"

#include "picture/byte_order.h"
#include "picture/colour_conversion.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <optional>
#include <string>

namespace tilvane::picture {

namespace {

// What libjpeg may hold at once: the coefficients of a progressive picture of the largest size
// Tilvane decodes whole (200 MiB), and room for the rest. Past it the library stops.
constexpr long kMostLibraryMemory = (200L << 20) + (16L << 20);

// A progressive JPEG may repeat its scans without end, each one more pass over the whole
// picture; the ones real encoders write have about ten. Past this many the picture is refused,
// as the library's own tools refuse it.
constexpr int kMostScans = 100;

// Where the library's errors go: a long jump back out, with the message kept. Plain data only.
struct ErrorManager {
    jpeg_error_mgr library{};
    std::jmp_buf back{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void LeaveOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->back, 1);
}

struct JpegFrame {
    bool progressive = false;
    bool severalScans = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t components = 0;
    bool scanFound = false;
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
                frame->scanFound = true;
            }
            return frame;
        }
        if (IsFrameMarker(marker) && !frame && at + 9 <= bytes.size()) {
            frame = JpegFrame{IsProgressiveFrameMarker(marker),
                              false,
                              BigEndianAt<std::uint16_t>(bytes, at + 6),
                              BigEndianAt<std::uint16_t>(bytes, at + 4),
                              static_cast<unsigned char>(bytes[at + 8]),
                              false};
        }
        at += 1 + BigEndianAt<std::uint16_t>(bytes, at + 1);
    }
    return frame;
}

// Refused when a JPEG would cost more to decode than it may: its first scan must start within
// the bytes a picture may hold before its rows, and a progressive JPEG, or one whose components
// come in separate scans, is decoded whole, whatever part of it is shown.
core::Outcome<> JudgeCost(std::string_view bytes) {
    const std::optional<JpegFrame> frame = FindJpegFrame(bytes.substr(0, kMostBytesBeforeRows));
    if ((!frame || !frame->scanFound) && bytes.size() > kMostBytesBeforeRows) {
        return core::Refusal{"the JPEG holds no picture data in its first " +
                             std::to_string(kMostBytesBeforeRows >> 20) + " MiB"};
    }
    if (!frame || (!frame->progressive && !frame->severalScans) ||
        frame->width * frame->height * frame->components * 2 <= kMostJpegCoefficientBytes) {
        return {};
    }
    return core::Refusal{std::string("a ") + (frame->progressive ? "progressive " : "") +
                         "JPEG of " + std::to_string(frame->width) + " x " +
                         std::to_string(frame->height) + " pixels" +
                         (frame->progressive ? "" : " in separate scans") + " takes more than " +
                         std::to_string(kMostJpegCoefficientBytes >> 20) + " MiB to decode"};
}

// Called as the library reads the picture: leaves, as an error does, once the scans are too many.
void CountScans(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMostScans) {
        auto* errors = reinterpret_cast<ErrorManager*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "the JPEG has more than %d scans",
                      kMostScans);
        std::longjmp(errors->back, 1);
    }
}

// Warnings (data that ends early, damaged data the library reads past) are not the program's
// to print.
void Quiet(j_common_ptr) {}

core::Argb Pixel(const JSAMPLE* in, int components) {
    if (components == 1) {
        return Rgb(in[0], in[0], in[0]);
    }
    if (components == 3) {
        return Rgb(in[0], in[1], in[2]);
    }
    // Adobe's CMYK, stored inverted: the black sample scales the other three.
    const int black = in[3];
    return Rgb(black * in[0] / 255, black * in[1] / 255, black * in[2] / 255);
}

// Hands the rows over; false with `message` set when the library gives up. Kept apart from
// anything with a destructor, which the long jump would pass over.
bool ReadRows(jpeg_decompress_struct& info, ErrorManager& errors, PictureRows& rows, int maxWidth,
              int maxHeight) {
    if (setjmp(errors.back) != 0) {
        return false;
    }
    jpeg_read_header(&info, TRUE);
    jpeg_calc_output_dimensions(&info);
    const int components = info.output_components;
    if (components != 1 && components != 3 &&
        !(components == 4 && info.out_color_space == JCS_CMYK)) {
        std::snprintf(errors.message, sizeof errors.message,
                      "a JPEG of %d colour components a pixel", components);
        return false;
    }
    const int width = std::min(static_cast<int>(info.output_width), maxWidth);
    const int height = std::min(static_cast<int>(info.output_height), maxHeight);
    rows.Begin(static_cast<int>(info.output_width), static_cast<int>(info.output_height), width,
               height);
    jpeg_start_decompress(&info);
    // Only the columns the area shows are decoded, and one block column more, so that the last
    // ones shown are smoothed as in the whole picture: a row of 65500 pixels costs no more than
    // the area's.
    const auto blockColumn = static_cast<JDIMENSION>(info.max_h_samp_factor * DCTSIZE);
    if (info.output_width > static_cast<JDIMENSION>(width) + blockColumn) {
        JDIMENSION left = 0;
        JDIMENSION decodedWidth = static_cast<JDIMENSION>(width) + blockColumn;
        jpeg_crop_scanline(&info, &left, &decodedWidth);
    }
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (static_cast<int>(info.output_scanline) < height) {
        core::Argb* out = rows.Row(static_cast<int>(info.output_scanline));
        if (out == nullptr) {
            rows.End();
            return true;
        }
        jpeg_read_scanlines(&info, row, 1);
        for (int x = 0; x < width; ++x) {
            out[x] = Pixel(row[0] + x * components, components);
        }
    }
    // Read to its end, the picture's end is checked as Qt's reader checks it.
    if (info.output_scanline == info.output_height) {
        jpeg_finish_decompress(&info);
    }
    rows.End();
    return true;
}

} // namespace

bool IsJpeg(std::string_view bytes) {
    // The start of the picture, and the first marker after it.
    return bytes.starts_with("\xFF\xD8\xFF");
}

core::Outcome<> ReadJpegRows(std::string_view bytes, int width, int height, PictureRows& rows) {
    if (core::Outcome<> cost = JudgeCost(bytes); !cost) {
        return cost;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = LeaveOnError;
    errors.library.output_message = Quiet;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMostLibraryMemory;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = CountScans;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    const bool read = ReadRows(info, errors, rows, width, height);
    jpeg_destroy_decompress(&info);
    if (!read) {
        return core::Refusal{errors.message};
    }
    return {};
}

core::Outcome<ArgbImage> ReadJpegTopLeft(std::string_view bytes, int width, int height) {
    return ImageOfRows([&](PictureRows& rows) { return ReadJpegRows(bytes, width, height, rows); });
}

} // namespace tilvane::picture
