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
# besides.
measure 0 bash -c "cat huge.bmp | '$convert' -" &&
    longest_ms=20000 within "a 1 GiB BMP on standard input" $((1024 * 1024 + 100 * 1024))

# A char set of 64 MiB of words whose count alone passes the numbers a map holds is refused
# once it is read, before any picture is converted.
printf 'P2 8 8 255\n' >black.pgm
printf '0 %.0s' {1..64} >>black.pgm
head -c $((64 << 20)) /dev/zero | tr '\0' '\1' >many.words
measure 1 "$convert" --format bin --chars-in many.words -m m.bin -o chars.bin black.pgm &&
    grep -q "char numbers up to 4194303" err.txt &&
    within "64 MiB of given chars with a map" $most_file_kb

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
