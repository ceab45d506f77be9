/* The yardstick for a whole screen: the least a program must do to turn a PNG of any size into
 * the char set and map `tilvane-convert --area picture -u --flips -m MAP -o CHARS SCREEN.png`
 * writes, byte for byte. It reads the PNG with libpng a row at a time, lays each band of eight
 * rows over the teal background in integers, keeps each distinct tile once (a mirror of a kept
 * tile takes that tile, the lowest-numbered first, then no mirror, horizontal, vertical, both)
 * and writes the chars and the map with CR LF line breaks; no guards, no options, no other
 * format, a width and height that are multiples of 8, and at most 65536 distinct tiles.
 * bench/convert_figures.sh checks the bytes and times the two in turns.
 * Usage: png_screen_yardstick SCREEN.png CHARS.h MAP.h */
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kTileEdge = 8, kMostChars = 1 << 16, kSlots = 1 << 18 };

typedef struct {
    uint16_t rows[kTileEdge];
} Tile;

static const unsigned kBackground[3] = {0, 128, 128};
static Tile chars[kMostChars];
static int charCount;
/* Open addressing: each slot holds a char's number + 1, 0 for none. */
static int slots[kSlots];

static unsigned Blend(unsigned source, unsigned background, unsigned alpha) {
    const unsigned t = source * alpha + background * (255 - alpha) + 128;
    return (t + (t >> 8)) >> 8;
}

static int Shade(unsigned red, unsigned green, unsigned blue) {
    const unsigned long packed = red + 256ul * green + 65536ul * blue;
    return (packed > 0x464646ul) + (packed > 0x8C8C8Cul) + (packed > 0xD2D2D2ul);
}

static unsigned Hash(const Tile* tile) {
    uint64_t halves[2];
    memcpy(halves, tile->rows, sizeof halves);
    return (unsigned)(((halves[0] * 0x9E3779B97F4A7C15u) ^ (halves[1] * 0xC2B2AE3D27D4EB4Fu)) >>
                      40) &
           (kSlots - 1);
}

/* The number of the char equal to the tile, or -1. */
static int Find(const Tile* tile) {
    for (unsigned slot = Hash(tile);; slot = (slot + 1) & (kSlots - 1)) {
        if (slots[slot] == 0) {
            return -1;
        }
        if (memcmp(&chars[slots[slot] - 1], tile, sizeof *tile) == 0) {
            return slots[slot] - 1;
        }
    }
}

static void Add(const Tile* tile) {
    unsigned slot = Hash(tile);
    while (slots[slot] != 0) {
        slot = (slot + 1) & (kSlots - 1);
    }
    chars[charCount] = *tile;
    slots[slot] = ++charCount;
}

static Tile Mirrored(const Tile* tile, int horizontal, int vertical) {
    Tile out;
    for (int r = 0; r < kTileEdge; ++r) {
        const uint16_t row = tile->rows[vertical ? kTileEdge - 1 - r : r];
        uint16_t value = row;
        if (horizontal) {
            value = 0;
            for (int f = 0; f < kTileEdge; ++f) {
                value |= (uint16_t)(((row >> (2 * f)) & 3) << (2 * (kTileEdge - 1 - f)));
            }
        }
        out.rows[r] = value;
    }
    return out;
}

/* The map entry of a tile: its char's number and the mirrors that make the char into it. */
static uint16_t Place(const Tile* tile) {
    int best = -1;
    int bestMirror = 0;
    for (int mirror = 0; mirror < 4; ++mirror) {
        const Tile oriented = Mirrored(tile, mirror & 1, mirror >> 1);
        const int found = Find(&oriented);
        if (found >= 0 && (best < 0 || found < best)) {
            best = found;
            bestMirror = mirror;
        }
    }
    if (best < 0) {
        best = charCount;
        Add(tile);
    }
    return (uint16_t)(best | (bestMirror >> 1) << 12 | (bestMirror & 1) << 13);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fputs("usage: png_screen_yardstick SCREEN.png CHARS.h MAP.h\n", stderr);
        return 1;
    }
    FILE* file = fopen(argv[1], "rb");
    if (file == NULL) {
        return 1;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        return 1;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const int width = (int)png_get_image_width(png, info);
    const int height = (int)png_get_image_height(png, info);
    const int columns = width / kTileEdge;
    const size_t rowBytes = png_get_rowbytes(png, info);
    unsigned char* band = malloc(rowBytes * kTileEdge);
    uint16_t* map = malloc(sizeof *map * (size_t)columns * (size_t)(height / kTileEdge));
    size_t entries = 0;
    for (int top = 0; top < height; top += kTileEdge) {
        for (int y = 0; y < kTileEdge; ++y) {
            png_read_row(png, band + rowBytes * (size_t)y, NULL);
        }
        for (int column = 0; column < columns; ++column) {
            Tile tile;
            for (int y = 0; y < kTileEdge; ++y) {
                const unsigned char* in = band + rowBytes * (size_t)y + 4 * kTileEdge * column;
                uint16_t value = 0;
                for (int x = 0; x < kTileEdge; ++x) {
                    const unsigned char* p = in + 4 * x;
                    value |= (uint16_t)(Shade(Blend(p[0], kBackground[0], p[3]),
                                              Blend(p[1], kBackground[1], p[3]),
                                              Blend(p[2], kBackground[2], p[3]))
                                        << (2 * x));
                }
                tile.rows[y] = value;
            }
            map[entries++] = Place(&tile);
        }
    }
    png_destroy_read_struct(&png, &info, NULL);
    fclose(file);

    FILE* out = fopen(argv[2], "wb");
    fputs("static HWORD chCharMap[] = {\r\n", out);
    for (int c = 0; c < charCount; ++c) {
        fputs("   ", out);
        for (int r = 0; r < kTileEdge; ++r) {
            const int last = c == charCount - 1 && r == kTileEdge - 1;
            fprintf(out, " 0x%04X%c", chars[c].rows[r], last ? ' ' : ',');
        }
        fprintf(out, " // Char %d\r\n", c);
    }
    fputs("};", out);
    fclose(out);
    out = fopen(argv[3], "wb");
    fputs("static HWORD chBgMap[] = {\r\n", out);
    for (size_t i = 0; i < entries; ++i) {
        fprintf(out, "%s0x%04X%s", i % (size_t)columns == 0 ? "    " : " ", map[i],
                i + 1 == entries ? "" : ",");
        if ((i + 1) % (size_t)columns == 0) {
            fputs("\r\n", out);
        }
    }
    fputs("};", out);
    free(band);
    free(map);
    return fclose(out) == 0 ? 0 : 1;
}
