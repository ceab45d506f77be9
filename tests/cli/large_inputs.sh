#!/usr/bin/env bash
# tilvane-convert on large plain data: a picture file is never held twice, and only the part the
# picture area needs is read where the format allows it, so any file takes at most 2 s and
# 300 MB; standard input is held once, at most its size and 100 MB; data that its headers
# already refuse is refused before the rest is read. Files are sparse where they can be, so the
# test costs little disk.
# Usage: large_inputs.sh TILVANE_CONVERT
set -uo pipefail

source "$(dirname "$(realpath "$0")")/bounds.sh" "$1"

# A 32-bit BMP of the given size whose rows are all zeros, holes in the file.
sparse_bmp() {
    python3 - "$@" <<'PY'
import struct, sys
name, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
size = width * height * 4
with open(name, "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", (54 + size) & 0xFFFFFFFF, 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, size & 0xFFFFFFFF,
                        0, 0, 0, 0))
    f.truncate(54 + size)
PY
}

sparse_bmp huge.bmp 16384 16384
sparse_bmp large.bmp 8192 8192
measure 0 "$convert" huge.bmp && within "a 1 GiB BMP file" $most_file_kb
measure 0 "$convert" large.bmp && within "a 256 MiB BMP file" $most_file_kb

# Plain text PPM of about 200 MB: read up to the last row the area shows.
python3 - <<'PY'
width = height = 4096
with open("plain.ppm", "w") as f:
    f.write("P3\n%d %d\n255\n" % (width, height))
    row = "12 200 99 " * width + "\n"
    for _ in range(height):
        f.write(row)
PY
measure 0 "$convert" plain.ppm && within "a 200 MB plain PPM file" $most_file_kb
# Every pixel of the area is (12, 200, 99), packed 0x63C80C, shade 1: 0x5555 rows.
[[ $(grep -c '0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555, 0x5555' out.txt) == 512 ]] ||
    fail "the plain PPM's area did not convert to shade 1"

# Refused by its header: a GIF whose first block is none, then 1100 MiB of zeros, on a pipe.
measure 1 bash -c "(printf GIF89a; head -c 1100M /dev/zero) | '$convert' -" &&
    grep -q "first block" err.txt && within "a GIF header and 1100 MiB of zeros" $((64 * 1024))

# Standard input is held once: a 1 GiB BMP piped in takes its size and no more than 100 MB
# besides. (The bounds of CPU time past 2 s are three times what the runs take on an idle
# machine, copying from the pipe and the pages of a 1 GiB file counted.)
measure 0 bash -c "cat huge.bmp | '$convert' -" &&
    longest_ms=27000 within "a 1 GiB BMP on standard input" $((1024 * 1024 + 100 * 1024))

# Whole screens of any size, converted a band of eight rows at a time: a 4096 x 4096 screen of
# 300 distinct tiles takes little memory, a 16384 x 16384 one stays within the bounds (its
# map's text, 34 MB, besides), and so does a 16384 x 16384 BMP laid whole on its area. The
# screens come from bench/make_screen_png.py, whose tiles are 300 distinct random ones.
python3 "$here/../../bench/make_screen_png.py" screen4k.png 4096
measure 0 "$convert" --area picture -u --flips -m map4k.h -o chars4k.h screen4k.png &&
    within "a 4096 x 4096 screen of 300 tiles, -u --flips -m" $((24 * 1024))
[[ $(grep -c '// Char' chars4k.h) == 300 && $(grep -c '0x' map4k.h) == 512 ]] ||
    fail "the 4096 x 4096 screen did not give 300 chars and a map of 512 rows"
python3 "$here/../../bench/make_screen_png.py" screen16k.png 16384
measure 0 "$convert" --area picture -u --flips -m map16k.h -o chars16k.h screen16k.png &&
    longest_ms=7000 within "a 16384 x 16384 screen, -u --flips -m" $((100 * 1024))
[[ -s err.txt ]] && fail "a long run wrote to a standard error that is no terminal: $(head -c 200 err.txt)"
# On a terminal, a run past a second says how far it has come, and clears the line at the end.
script -qec "'$convert' --area picture -u --flips -m map16k.h -o chars16k.h screen16k.png" \
    /dev/null >terminal.txt
grep -q "rows of tiles" terminal.txt || fail "no progress line on a terminal"
# Other orders and the preview keep to the same memory: the tiles of the whole screen are held
# as numbers into its few distinct ones, and the preview goes to a file as it is made (with
# part of the area selected, every pixel's colour, not a palette's).
measure 0 "$convert" --area picture -u --column-major -m map16k.h -o chars16k.h screen16k.png &&
    longest_ms=7000 within "a 16384 x 16384 screen, --column-major" $((100 * 1024))
measure 0 "$convert" --area picture -u -m map16k.h -o chars16k.h -p preview16k.png \
    -t 1,1,2000,2000 screen16k.png &&
    longest_ms=30000 within "a 16384 x 16384 screen, -p of part of it" $((100 * 1024))
rm -f screen16k.png map16k.h chars16k.h preview16k.png

# A photo's noise: counting its colours, placing its tiles as chars, each cost at most three
# times the plain conversion's CPU and a second (the table of every colour, set up once) and
# 150 MB beside its peak. On 16384 x 16384, about twice: docs/benchmarks.md.
python3 - <<'PY'
import os, struct, zlib
edge = 4096
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
squeezer = zlib.compressobj(1)
rows = b"".join(squeezer.compress(b"\0" + os.urandom(edge * 3)) for _ in range(edge))
with open("noise.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", edge, edge, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", rows + squeezer.flush()) + chunk(b"IEND", b""))
PY
measure 0 "$convert" --area picture -o chars.h noise.png && within "4096 x 4096 of noise" $most_file_kb
plain_ms=$((ms > 100 ? ms : 100)) plain_kb=$kb
for option in --colour-report -u; do
    measure 0 "$convert" --area picture -o chars.h "$option" noise.png &&
        longest_ms=$((3 * plain_ms + 1000)) within "4096 x 4096 of noise, $option" $((plain_kb + 150 * 1024))
done
rm -f noise.png
# --near on the largest area of distinct chars, 4 million of them: each char is compared with
# every earlier one only as far as its budget allows (about half a second), and says where it
# stopped; it costs at most two seconds and 100 MB beside the run without it.
python3 - <<'PY'
import os, struct, zlib
edge = 16384
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
squeezer = zlib.compressobj(1)
with open("distinct.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", edge, edge, 2, 0, 0, 0, 0)))
    for _ in range(edge // 256):
        f.write(chunk(b"IDAT", b"".join(squeezer.compress(b"\0" + os.urandom(edge // 4))
                                        for _ in range(256))))
    f.write(chunk(b"IDAT", squeezer.flush()) + chunk(b"IEND", b""))
PY
measure 0 "$convert" --area picture -u --flips -o chars.h distinct.png &&
    longest_ms=20000 within "16384 x 16384 of distinct chars, -u --flips" $((600 * 1024))
plain_ms=$ms plain_kb=$kb
measure 0 "$convert" --area picture -u --flips --near 16 -o chars.h distinct.png &&
    grep -q "^tilvane-convert: --near compared the first [0-9]* of the 4194304 chars and stopped" \
        err.txt &&
    longest_ms=$((plain_ms + 2000)) within "the same with --near 16" $((plain_kb + 100 * 1024))
rm -f distinct.png chars.h

sparse_bmp area.bmp 16384 16384
measure 0 "$convert" --area picture -u -m area_map.h -o area_chars.h area.bmp &&
    longest_ms=11000 within "a 1 GiB BMP laid whole on its area" $most_file_kb
rm -f area.bmp

# A char set of 64 MiB of words whose count alone passes the numbers a map holds is refused by
# its size, before a word of it is read or any picture converted: it costs a few MB.
printf 'P2 8 8 255\n' >black.pgm
printf '0 %.0s' {1..64} >>black.pgm
head -c $((64 << 20)) /dev/zero | tr '\0' '\1' >many.words
measure 1 "$convert" --format bin --chars-in many.words -m m.bin -o chars.bin black.pgm &&
    grep -q "char numbers up to 4194303" err.txt &&
    within "64 MiB of given chars with a map" $((16 * 1024))

# The largest picture the way back draws: 262,144 random chars, 512 a row, within the bounds,
# and drawn in the greys it converts back to the same words.
head -c $((262144 * 16)) /dev/urandom >random.words
measure 0 "$convert" --reverse random.words --format bin --columns 512 --greys -o drawn.png &&
    within "--reverse of 262,144 random chars" $most_file_kb
"$convert" --format bin --area picture -o back.words drawn.png 2>/dev/null
cmp -s back.words random.words || fail "262,144 random chars drawn did not convert back to themselves"
rm -f random.words drawn.png back.words

# The files of a thousand pictures are checked in ten times the time of a hundred, not a
# hundred times: each name is looked up once. (CPU seconds, the hundred's taken as at least
# 0.05 s so the clock's grain cannot fail it.)
mkdir pictures maps
for i in $(seq 1000); do ln -s ../black.pgm "pictures/p$i.pgm"; done
cpu_of() {
    /usr/bin/time -f '%U %S' -o time.txt "$convert" -u -m 'maps/%s.h' -o chars.h "$@" \
        >/dev/null 2>&1
    awk '{printf "%d\n", ($1 + $2) * 1000}' time.txt
}
hundred_ms=$(cpu_of $(seq -f 'pictures/p%g.pgm' 100))
thousand_ms=$(cpu_of $(seq -f 'pictures/p%g.pgm' 1000))
if ((thousand_ms > 20 * (hundred_ms > 50 ? hundred_ms : 50))); then
    fail "a thousand pictures took ${thousand_ms} ms of CPU, a hundred ${hundred_ms} ms"
else
    passed=$((passed + 1))
    echo "a thousand pictures: ${thousand_ms} ms of CPU, a hundred: ${hundred_ms} ms"
fi

finish
