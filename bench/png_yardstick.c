/* The yardstick for tilvane-convert's whole run: the least a program must do to turn a PNG into
 * the same text. It reads the PNG with libpng, lays its top-left 256 x 128 pixels over the teal
 * background as Tilvane does, in integers, and writes the whole grid's char map with CR LF line
 * breaks and comments, byte for byte what `tilvane-convert PICTURE -o TEXT` writes; no guards,
 * no options, no other format. bench/convert_figures.sh checks the bytes and times the two in
 * turns. Usage: png_yardstick PICTURE.png TEXT.h */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kAreaWidth = 256, kAreaHeight = 128, kTileEdge = 8 };

/* The background, (0, 128, 128), and the shade thresholds on red + 256 green + 65536 blue. */
static const unsigned kBackground[3] = {0, 128, 128};

static unsigned Blend(unsigned source, unsigned background, unsigned alpha) {
    const unsigned t = source * alpha + background * (255 - alpha) + 128;
    return (t + (t >> 8)) >> 8;
}

static int ReadArea(const char* path, unsigned char area[kAreaHeight][kAreaWidth][3]) {
    FILE* file = fopen(path, "rb");
    if (file == NULL) {
        return 0;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    png_bytep row = NULL;
    if (setjmp(png_jmpbuf(png))) {
        free(row);
        png_destroy_read_struct(&png, &info, NULL);
        fclose(file);
        return 0;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    row = malloc(png_get_rowbytes(png, info));
    for (int y = 0; y < kAreaHeight; ++y) {
        if ((png_uint_32)y < height) {
            png_read_row(png, row, NULL);
        }
        for (int x = 0; x < kAreaWidth; ++x) {
            const int inside = (png_uint_32)y < height && (png_uint_32)x < width;
            for (int c = 0; c < 3; ++c) {
                area[y][x][c] =
                    (unsigned char)(inside ? Blend(row[4 * x + c], kBackground[c], row[4 * x + 3])
                                           : kBackground[c]);
            }
        }
    }
    free(row);
    png_destroy_read_struct(&png, &info, NULL);
    fclose(file);
    return 1;
}

static int Shade(const unsigned char pixel[3]) {
    const unsigned long packed = pixel[0] + 256ul * pixel[1] + 65536ul * pixel[2];
    return (packed > 0x464646ul) + (packed > 0x8C8C8Cul) + (packed > 0xD2D2D2ul);
}

int main(int argc, char** argv) {
    static unsigned char area[kAreaHeight][kAreaWidth][3];
    if (argc != 3 || !ReadArea(argv[1], area)) {
        fputs("usage: png_yardstick PICTURE.png TEXT.h\n", stderr);
        return 1;
    }
    FILE* out = fopen(argv[2], "wb");
    if (out == NULL) {
        return 1;
    }
    fputs("static HWORD chCharMap[] = {\r\n", out);
    const int tiles = (kAreaWidth / kTileEdge) * (kAreaHeight / kTileEdge);
    for (int tile = 0; tile < tiles; ++tile) {
        const int left = tile % (kAreaWidth / kTileEdge) * kTileEdge;
        const int top = tile / (kAreaWidth / kTileEdge) * kTileEdge;
        fputs("   ", out);
        for (int y = 0; y < kTileEdge; ++y) {
            unsigned value = 0;
            for (int x = 0; x < kTileEdge; ++x) {
                value |= (unsigned)Shade(area[top + y][left + x]) << (2 * x);
            }
            const int last = tile == tiles - 1 && y == kTileEdge - 1;
            fprintf(out, " 0x%04X%c", value, last ? ' ' : ',');
        }
        fprintf(out, " // Char %d\r\n", tile);
    }
    fputs("};", out);
    return fclose(out) == 0 ? 0 : 1;
}
