#!/usr/bin/env bash
# The whole run of tilvane-convert, start to exit, on a 256 x 128 PNG with no display: median
# time over RUNS runs (hyperfine) and peak resident memory (GNU time).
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
