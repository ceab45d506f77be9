#!/usr/bin/env bash
# The whole run of tilvane-convert, start to exit, on a 256 x 128 PNG with no display: median
# time over RUNS runs (hyperfine) and peak resident memory (GNU time); then its CPU time against
# the yardstick, a minimal C program that reads the PNG with libpng and writes the same bytes
# (bench/png_yardstick.c), the two run in turns, each first every other time; last, the CPU time
# of a run on the same picture as JPEG, GIF, TIFF and WebP (made with ImageMagick) against the
# run on the PNG, in turns likewise; one run over 100 pictures against 100 runs of one each;
# whole screens of any size; the ways colours become shades; and the char budget.
# Usage: bench/convert_figures.sh [BUILD_DIR] (default build/dev); RUNS=40 by default.
set -euo pipefail

build=${1:-build/dev}
runs=${RUNS:-40}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tests/e2e/make_test_picture" "$work/sprite.png"
unset DISPLAY WAYLAND_DISPLAY
hyperfine -N --warmup 5 --runs "$runs" --export-json "$work/times.json" \
    "$build/cli/tilvane-convert $work/sprite.png" >/dev/null
median=$(/usr/bin/python3 -c "import json, sys; print('%.2f' % (json.load(open(sys.argv[1]))['results'][0]['median'] * 1000))" "$work/times.json")
echo "tilvane-convert on a 256 x 128 PNG, start to exit, median of $runs runs: $median ms"
peak=$(/usr/bin/time -f %M "$build/cli/tilvane-convert" "$work/sprite.png" 2>&1 >/dev/null | tail -n 1)
echo "peak resident memory: $((peak / 1024)) MB ($peak kB)"

"$build/cli/tilvane-convert" "$work/sprite.png" -o "$work/tilvane.h"
"$build/bench/png_yardstick" "$work/sprite.png" "$work/yardstick.h"
cmp -s "$work/tilvane.h" "$work/yardstick.h" || {
    echo "the yardstick writes other bytes than tilvane-convert" >&2
    exit 1
}
/usr/bin/python3 "$(dirname "$0")/in_turns.py" "$runs" \
    "tilvane-convert=$build/cli/tilvane-convert $work/sprite.png -o $work/a.h" \
    "yardstick=$build/bench/png_yardstick $work/sprite.png $work/b.h"

for format in jpg gif tif webp; do
    convert "$work/sprite.png" "$work/sprite.$format"
done
/usr/bin/python3 - "$runs" "$build/cli/tilvane-convert" "$work" <<'PY'
import os, statistics, sys
runs, convert, work = int(sys.argv[1]), sys.argv[2], sys.argv[3]
formats = ["png", "jpg", "gif", "tif", "webp"]
cpu = {name: [] for name in formats}
for turn in range(runs):
    for name in (formats if turn % 2 == 0 else list(reversed(formats))):
        pid = os.fork()
        if pid == 0:
            os.execv(convert, [convert, os.path.join(work, "sprite." + name), "-o",
                               os.path.join(work, name + ".h")])
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            sys.exit("tilvane-convert failed on sprite." + name)
        cpu[name].append(usage.ru_utime + usage.ru_stime)
png = statistics.median(cpu["png"])
for name in formats[1:]:
    median = statistics.median(cpu[name])
    print("%s: %.2f ms CPU, %.2f x the PNG run (median of %d, in turns)" %
          (name, median * 1000, median / png, runs))
PY

# One run over 100 pictures into one char set, against 100 runs of one picture each, the two
# timed in turns (CPU of the whole runs).
mkdir "$work/level"
for i in $(seq 1 100); do
    convert "$work/sprite.png" -roll "+$((i * 3))+$((i % 7))" "$work/level/screen$i.png"
done
/usr/bin/python3 - "${LEVEL_RUNS:-10}" "$build/cli/tilvane-convert" "$work/level" <<'PY'
import os, statistics, sys
runs, convert, level = int(sys.argv[1]), sys.argv[2], sys.argv[3]
pictures = [os.path.join(level, "screen%d.png" % i) for i in range(1, 101)]
together = [convert, "-u", "--flips", "-o", os.path.join(level, "chars.h"), "-m",
            os.path.join(level, "%s.map")] + pictures
apart = [[convert, "-u", "--flips", "-o", picture + ".h", "-m", picture + ".map", picture]
         for picture in pictures]
def cpu(commands):
    total = 0.0
    for command in commands:
        pid = os.fork()
        if pid == 0:
            os.execv(command[0], command)
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            sys.exit("tilvane-convert failed: " + " ".join(command))
        total += usage.ru_utime + usage.ru_stime
    return total
one, hundred = [], []
for turn in range(runs):
    for name in (["one", "hundred"] if turn % 2 == 0 else ["hundred", "one"]):
        (one if name == "one" else hundred).append(cpu([together] if name == "one" else apart))
a, b = statistics.median(one), statistics.median(hundred)
print("100 pictures in one run: %.1f ms CPU; in 100 runs: %.1f ms; ratio %.3f (medians of %d, in turns)"
      % (a * 1000, b * 1000, a / b, runs))
PY

# Whole screens of any size: a 4096 x 4096 screen of 300 distinct tiles (bench/make_screen_png.py)
# with -u --flips -m, its peak memory, and its CPU against the screen yardstick, a plain libpng
# program writing the same char set and map (bench/png_screen_yardstick.c), the two checked to
# write the same bytes and run in turns; then the same screen 16384 pixels a side, start to exit.
/usr/bin/python3 "$(dirname "$0")/make_screen_png.py" "$work/screen4k.png" 4096
/usr/bin/python3 "$(dirname "$0")/make_screen_png.py" "$work/screen16k.png" 16384
screen=(--area picture -u --flips)
"$build/cli/tilvane-convert" "${screen[@]}" -m "$work/t.map" -o "$work/t.h" "$work/screen4k.png"
"$build/bench/png_screen_yardstick" "$work/screen4k.png" "$work/y.h" "$work/y.map"
cmp -s "$work/t.h" "$work/y.h" && cmp -s "$work/t.map" "$work/y.map" || {
    echo "the screen yardstick writes other bytes than tilvane-convert" >&2
    exit 1
}
peak=$(/usr/bin/time -f %M "$build/cli/tilvane-convert" "${screen[@]}" -m "$work/t.map" \
    -o "$work/t.h" "$work/screen4k.png" 2>&1 >/dev/null | tail -n 1)
echo "4096 x 4096 screen, -u --flips -m: peak resident memory $((peak / 1024)) MB ($peak kB)"
/usr/bin/python3 "$(dirname "$0")/in_turns.py" "${SCREEN_RUNS:-10}" \
    "tilvane-convert=$build/cli/tilvane-convert ${screen[*]} -m $work/a.map -o $work/a.h $work/screen4k.png" \
    "screen yardstick=$build/bench/png_screen_yardstick $work/screen4k.png $work/b.h $work/b.map"
wall=$( { /usr/bin/time -f '%e s, peak %M kB' "$build/cli/tilvane-convert" "${screen[@]}" \
    -m "$work/t16.map" -o "$work/t16.h" "$work/screen16k.png" >/dev/null; } 2>&1 | tail -n 1)
echo "16384 x 16384 screen, -u --flips -m, start to exit: $wall (its map's text $(($(stat -c %s "$work/t16.map") / 1048576)) MiB)"

# The ways colours become shades on a 256 x 128 picture of drawn art, a palette PNG of the four
# greys (so the rule, --colours auto and --colours indexed all give the same bytes): --colours auto
# (the picture looked at first, then converted) and --colours indexed, each CPU against the shade
# rule's, in turns.
/usr/bin/python3 - "$work/art.png" <<'PY'
import random, struct, sys, zlib
random.seed(5)
width, height = 256, 128
cells = [[random.randrange(4) for _ in range(width // 8)] for _ in range(height // 8)]
rows = b""
for y in range(height):
    row = bytearray(width // 4)
    for x in range(width):
        index = (cells[y // 8][x // 8] + (x % 8 > 3) + (y % 8 > 3)) % 4
        row[x // 4] |= index << (6 - 2 * (x % 4))
    rows += b"\0" + bytes(row)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
palette = bytes.fromhex("000000555555" "AAAAAAFFFFFF")
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" +
    chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 2, 3, 0, 0, 0)) +
    chunk(b"PLTE", palette) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PY
for mode in auto indexed; do
    cmp -s <("$build/cli/tilvane-convert" --colours "$mode" "$work/art.png") \
        <("$build/cli/tilvane-convert" "$work/art.png") || {
        echo "--colours $mode and the shade rule differ on four greys" >&2
        exit 1
    }
done
for mode in auto indexed; do
    /usr/bin/python3 "$(dirname "$0")/in_turns.py" "$runs" \
        "--colours $mode=$build/cli/tilvane-convert --colours $mode $work/art.png -o $work/m.h" \
        "the shade rule=$build/cli/tilvane-convert $work/art.png -o $work/r.h"
done

# The char budget: --header and --max-chars against the run without them, on the 256 x 128
# picture and the 4096 x 4096 screen (the same --type both ways, which --header needs: one word,
# as in_turns.py splits a command at spaces); --near 2
# on 2048 distinct chars (a 512 x 256 picture of random pixels), with and without --flips,
# against the run without it.
typed=(--type uint16_t)
budget=(--header "$work/sizes.h" --max-chars 2048)
/usr/bin/python3 "$(dirname "$0")/in_turns.py" "$runs" \
    "--header --max-chars=$build/cli/tilvane-convert ${typed[*]} ${budget[*]} $work/sprite.png -o $work/a.h" \
    "without=$build/cli/tilvane-convert ${typed[*]} $work/sprite.png -o $work/b.h"
/usr/bin/python3 "$(dirname "$0")/in_turns.py" "${SCREEN_RUNS:-10}" \
    "--header --max-chars=$build/cli/tilvane-convert ${screen[*]} ${typed[*]} ${budget[*]} -m $work/a.map -o $work/a.h $work/screen4k.png" \
    "without=$build/cli/tilvane-convert ${screen[*]} ${typed[*]} -m $work/b.map -o $work/b.h $work/screen4k.png"
/usr/bin/python3 - "$work/distinct.png" <<'PY'
import random, struct, sys, zlib
random.seed(2048)
width, height = 512, 256
rows = b"".join(b"\0" + bytes(random.getrandbits(8) for _ in range(width // 4)) for _ in range(height))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" +
    chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 2, 0, 0, 0, 0)) +
    chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
PY
for unique in "-u" "-u --flips"; do
    /usr/bin/python3 "$(dirname "$0")/in_turns.py" "$runs" \
        "--near 2 $unique=$build/cli/tilvane-convert --area picture $unique --near 2 $work/distinct.png -o $work/a.h" \
        "without=$build/cli/tilvane-convert --area picture $unique $work/distinct.png -o $work/b.h"
done
