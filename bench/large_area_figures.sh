#!/usr/bin/env bash
# tilvane-convert on the largest area, 16384 x 16384: a photo's noise and drawn art (300
# distinct tiles of the four greys, bench/make_screen_png.py, as grey and as a palette picture). The median CPU time of each
# option's run against the run without it on the same picture, timed in turns
# (bench/in_turns.py), and each run's peak memory beside the other's.
# Usage: bench/large_area_figures.sh [BUILD_DIR] (default build/dev); RUNS=3 by default.
set -euo pipefail

build=$(realpath "${1:-build/dev}")
runs=${RUNS:-3}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert="$build/cli/tilvane-convert"

python3 "$here/make_screen_png.py" art.png 16384
python3 "$here/make_screen_png.py" art_palette.png 16384 --palette
python3 - <<'PY'
import os, struct, zlib
edge = 16384
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
squeezer = zlib.compressobj(1)
with open("noise.png", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", edge, edge, 8, 2, 0, 0, 0)))
    for _ in range(edge // 256):
        f.write(chunk(b"IDAT", b"".join(squeezer.compress(b"\0" + os.urandom(edge * 3))
                                        for _ in range(256))))
    f.write(chunk(b"IDAT", squeezer.flush()) + chunk(b"IEND", b""))
PY

peak() {
    /usr/bin/time -f %M "$convert" "$@" 2>&1 >/dev/null | tail -n 1
}

# compare PICTURE NAME OPTIONS: the run with OPTIONS against the one without them (with the
# options in $base alone, none by default), in turns.
compare() {
    local picture=$1 name=$2
    shift 2
    local common="--area picture${base:+ $base}"
    python3 "$here/in_turns.py" "$runs" "$name=$convert $common -o with.h $* $picture" \
        "without=$convert $common -o plain.h $picture" | tail -n 1
    # shellcheck disable=SC2086 # the options are words
    echo "  peak $(($(peak $common -o with.h "$@" "$picture") / 1024)) MB," \
        "without $(($(peak $common -o plain.h "$picture") / 1024)) MB"
}

echo "noise:"
compare noise.png colour-report --colour-report
compare noise.png unique -u
compare noise.png preview-of-part -p p.png -t 1,1,2000,2000
echo "drawn art:"
compare art.png colours-greys --colours greys
echo "drawn art, its distinct tiles and a map (-u -m) with and without:"
base="-u -m m.h" compare art.png column-major --column-major
base="-u -m m.h" compare art.png preview-of-part -p p.png -t 1,1,2000,2000
base="-u -m m.h" compare art.png preview-of-all -p p.png
echo "drawn art as a palette picture, --colours indexed and auto against the shade rule (-u -m):"
base="-u -m m.h" compare art_palette.png colours-indexed --colours indexed
base="-u -m m.h" compare art_palette.png colours-auto --colours auto
