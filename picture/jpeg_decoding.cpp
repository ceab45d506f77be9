#include "picture/jpeg_decoding.h"

#include "picture/colour_conversion.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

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

// Reads the rows into `area`; false with `message` set when the library gives up. Kept apart
// from anything with a destructor, which the long jump would pass over.
bool ReadRows(jpeg_decompress_struct& info, ErrorManager& errors, ArgbImage& area, int maxWidth,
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
    area = ArgbImage(width, height);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    jpeg_start_decompress(&info);
    while (static_cast<int>(info.output_scanline) < height) {
        const auto y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, row, 1);
        core::Argb* out = area.Row(y);
        for (int x = 0; x < width; ++x) {
            out[x] = Pixel(row[0] + x * components, components);
        }
    }
    // Read to its end, the picture's end is checked as Qt's reader checks it.
    if (info.output_scanline == info.output_height) {
        jpeg_finish_decompress(&info);
    }
    return true;
}

} // namespace

bool IsJpeg(std::string_view bytes) {
    return bytes.starts_with("\xFF\xD8");
}

ArgbImage ReadJpegTopLeft(std::string_view bytes, int width, int height, std::string* error) {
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
    ArgbImage area;
    const bool read = ReadRows(info, errors, area, width, height);
    jpeg_destroy_decompress(&info);
    if (!read) {
        *error = errors.message;
        return {};
    }
    return area;
}

} // namespace tilvane::picture
