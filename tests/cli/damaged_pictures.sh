#!/usr/bin/env bash
# Damaged pictures give the same answer every time: tilvane-convert under valgrind's memcheck
# reads no uninitialised memory on a truncated BMP, a run-length encoded BMP whose runs skip
# pixels, a truncated one, and an icon whose bitmap claims billions of colours, and converts
# each the same way twice (or refuses it twice). The pictures are made here.
# Usage: damaged_pictures.sh TILVANE_CONVERT
set -uo pipefail

convert=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
passed=0

python3 - <<'PY'
import struct

def bmp(width, height, bits, compression, palette, pixels):
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(pixels),
                       0, 0, len(palette), 0)
    colours = b''.join(bytes([b, g, r, 0]) for r, g, b in palette)
    offset = 14 + len(info) + len(colours)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + colours + pixels

greys = [(0, 0, 0), (100, 100, 100), (180, 180, 180), (255, 255, 255)]
rows = b''.join(bytes([(x + y) % 256, 50, 200, 0]) for y in range(30) for x in range(40))
whole = bmp(40, 30, 32, 0, [], rows)
open('truncated.bmp', 'wb').write(whole[:len(whole) - 1000])
# Runs that end lines early, jump over rows and stop before the picture's end.
skipping = bytes([3, 2, 0, 0, 0, 2, 4, 9, 5, 3, 0, 0, 2, 1])
open('skipping_rle.bmp', 'wb').write(bmp(40, 30, 8, 1, greys, skipping))
open('truncated_rle.bmp', 'wb').write(bmp(40, 30, 8, 1, greys, bytes([40, 3, 40])))

# An icon of two entries: a 16 x 16 4-bit bitmap whose header says it uses 4,043,309,072
# colours, and a 32 x 32 4-bit one whose first 40 bytes are zeros.
def entry(size, offset, length):
    return struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, length, offset)
def icon_bitmap(size, colours_used):
    info = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 4, 0, 0, 0, 0, colours_used, 0)
    palette = b''.join(bytes([i * 16, 255 - i * 16, i * 8, 0]) for i in range(16))
    pixels = bytes((i * 37) % 256 for i in range(size * size // 2))
    mask = bytes(4 * size)
    return info + palette + pixels + mask
first = icon_bitmap(16, 4043309072)
second = bytes(40) + icon_bitmap(32, 0)[40:]
icon = struct.pack('<HHH', 0, 1, 2) + entry(16, 38, len(first)) + entry(32, 38 + len(first), len(second))
open('colours_overflow.ico', 'wb').write(icon + first + second)
PY

for picture in truncated.bmp skipping_rle.bmp truncated_rle.bmp colours_overflow.ico; do
    valgrind -q --error-exitcode=99 --track-origins=no "$convert" --lf -t 0,0,5,4 "$picture" \
        >first.txt 2>valgrind.txt
    rc=$?
    "$convert" --lf -t 0,0,5,4 "$picture" >second.txt 2>/dev/null
    MALLOC_PERTURB_=165 "$convert" --lf -t 0,0,5,4 "$picture" >third.txt 2>/dev/null
    if [[ $rc == 99 ]] || grep -q 'uninitialised' valgrind.txt; then
        echo "FAIL: $picture: valgrind reports reads of uninitialised memory" >&2
        failures=$((failures + 1))
    elif ! cmp -s first.txt second.txt || ! cmp -s first.txt third.txt; then
        echo "FAIL: $picture: two conversions differ" >&2
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
done
echo "$passed passed, $failures failed"
((failures == 0))
