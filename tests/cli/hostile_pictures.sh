#!/usr/bin/env bash
# tilvane-convert on hostile pictures, each made from its bytes by hostile_pictures.py: every
# one is converted or refused within 2 s and 300 MB, and a refused one writes nothing.
# Usage: hostile_pictures.sh TILVANE_CONVERT
set -uo pipefail

source "$(dirname "$(realpath "$0")")/bounds.sh" "$1"

# hostile EXPECTED_RC NAME WHAT [OPTION...]: makes the picture, converts it with the options,
# and checks the bounds.
hostile() {
    local expected=$1 name=$2 what=$3
    shift 3
    if ! python3 "$here/hostile_pictures.py" "$name"; then
        fail "$what: could not be made"
        return
    fi
    measure "$expected" "$convert" "$@" -o chars.h "$name" && within "$what" $most_file_kb
    if [[ $expected != 0 && -e chars.h ]]; then
        fail "$what: refused, yet chars.h was written"
    fi
    rm -f "$name" chars.h
}

hostile 0 rle_runs_past_the_row.bmp "RLE8 runs whose columns pass 2^31"
hostile 1 rle_palette_gap.bmp "RLE8 with 600 MiB between its headers and its pixels"
hostile 1 interlaced_frame.gif "GIF, an interlaced frame of 65535 x 4096 on a small screen"
hostile 1 repeated_scans.jpg "progressive JPEG, its last scan 1000 times"
hostile 1 huge_tiles.tif "TIFF, four planes in tiles of 8192 x 8192"
hostile 0 one_row_strips.tif "TIFF, 33,554,432 strips of one row"
hostile 0 many_frames.webp "WebP, 2,500,001 frames"
hostile 0 many_colours.xpm "XPM, 16,777,216 colours of one code"
hostile 0 many_words.xpm "XPM, a colour of 10,000,001 words"
hostile 1 spaces.pgm "plain PGM, 900 MiB of spaces before its width"
hostile 1 line_feeds.xbm "XBM, 900 MiB of line feeds between two bytes"
hostile 1 tiles_of_huge_width.tif "TIFF, 2147483632 x 16 in tiles of 16 x 16"
hostile 1 tiles_taller_than_the_picture.tif "TIFF, 1048576 x 32 in tiles of 16 x 2097152"
hostile 1 strips_of_huge_width.tif "TIFF, 2^27 pixels wide, every strip the same row"
hostile 1 png_of_huge_width.png "PNG, 1048576 x 512 of zeros on an area of 8 x 512" --area 8x512
hostile 0 no_scan_data.jpg "JPEG, 65500 x 16384 CMYK, no scan data, on an area of 8 x 16384" \
    --area 8x16384
# Files that only start as a picture, read no further than a picture's headers may run.
hostile 1 sparse.png "1 GiB, a PNG's header chunk and then holes"
hostile 1 sparse.jpg "1 GiB, a JPEG's APP0 and then holes"
hostile 1 sparse.xpm "1 GiB, an XPM's first line and then holes"
hostile 1 empty_chunks.png "PNG, its rows split by 89 million empty data chunks"
hostile 0 interlaced_rgb.png "PNG, interlaced RGB of 5000 x 5000, on its own area" --area picture

# A picture of 25 million pixels, under the 32 million an interlaced one may have, converts
# whole: every pixel is (12, 200, 99), packed 0x63C80C, shade 1, in 625 x 625 tiles.
python3 "$here/hostile_pictures.py" interlaced_rgb.png
"$convert" --area picture interlaced_rgb.png >out.txt 2>err.txt
[[ $(grep -c '0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555' out.txt) == 390625 ]] ||
    fail "the interlaced 5000 x 5000 PNG did not convert to 390,625 tiles of shade 1"
rm -f interlaced_rgb.png

# What the runs that never end their line leave: a row of 16 pixels of the first run's colour 0,
# black (shade 0), over the teal background below it (packed 0x808000, shade 1).
python3 "$here/hostile_pictures.py" rle_runs_past_the_row.bmp
"$convert" -t 0,0,2,1 rle_runs_past_the_row.bmp >out.txt 2>err.txt
[[ $(grep -c '0x0000, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555' out.txt) == 2 ]] ||
    fail "the RLE8 row did not convert to a black row over the background"

finish
