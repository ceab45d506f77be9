#!/usr/bin/env bash
# tilvane-convert on large plain data: a picture file is never held twice, and only the part the
# picture area needs is read where the format allows it, so any file takes at most 2 s and
# 300 MB; standard input is held once, at most its size and 100 MB; data that its headers
# already refuse is refused before the rest is read. Files are sparse where they can be, so the
# test costs little disk.
# Usage: large_inputs.sh TILVANE_CONVERT
set -uo pipefail

convert=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
source "$here/bounds.sh"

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

finish
