#!/usr/bin/env bash
# Damaged pictures give the same answer every time: tilvane-convert under valgrind's memcheck
# reads no uninitialised memory on a truncated BMP, a run-length encoded BMP whose runs skip
# pixels, and a truncated one, and converts each the same way twice. The pictures are made here.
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
PY

for picture in truncated.bmp skipping_rle.bmp truncated_rle.bmp; do
    valgrind -q --error-exitcode=99 --track-origins=no "$convert" --lf -t 0,0,5,4 "$picture" \
        >first.txt 2>valgrind.txt
    rc=$?
    "$convert" --lf -t 0,0,5,4 "$picture" >second.txt 2>/dev/null
    if [[ $rc == 99 ]] || grep -q 'uninitialised' valgrind.txt; then
        echo "FAIL: $picture: valgrind reports reads of uninitialised memory" >&2
        failures=$((failures + 1))
    elif ! cmp -s first.txt second.txt; then
        echo "FAIL: $picture: two conversions differ" >&2
        failures=$((failures + 1))
    else
        passed=$((passed + 1))
    fi
done
echo "$passed passed, $failures failed"
((failures == 0))
