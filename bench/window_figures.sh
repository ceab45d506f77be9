#!/usr/bin/env bash
# Start-up time and peak memory of the real program on a real X server (Xvfb).
#  - start-up: from launching tilvane to its window being mapped, over RUNS launches; the window
#    is looked for every few milliseconds, so each figure is late by at most one look.
#  - peak resident memory (VmHWM) after a 256 x 128 picture is pasted and the whole grid
#    converted.
# Usage: bench/window_figures.sh [BUILD_DIR] (default build/dev); RUNS=20 by default.
set -euo pipefail

build=${1:-build/dev}
runs=${RUNS:-20}
tilvane="$build/app/tilvane"
make_test_picture="$build/tests/e2e/make_test_picture"
source "$(dirname "$0")/../tests/e2e/x_session.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

mapped() { xdotool search --onlyvisible --pid "$app_pid" >/dev/null 2>&1; }

# Waits for the program's window, or fails if the program ends first.
until_mapped() {
    until mapped; do
        if ! kill -0 "$app_pid" 2>/dev/null; then
            echo "tilvane ended before its window was shown" >&2
            exit 1
        fi
    done
}

times=()
for _ in $(seq "$runs"); do
    start=$(now_ms)
    "$tilvane" 2>/dev/null &
    app_pid=$!
    until_mapped
    times+=($(($(now_ms) - start)))
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "start-up to window shown, ms over $runs runs: median $(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")," \
    "min $(head -n 1 <<<"$sorted"), max $(tail -n 1 <<<"$sorted")"

"$make_test_picture" "$work/picture.png"
"$tilvane" 2>/dev/null &
app_pid=$!
until_mapped
window=$(xdotool search --onlyvisible --pid "$app_pid" | head -n 1)
xclip -selection clipboard -t image/png -i "$work/picture.png" 2>/dev/null
xdotool mousemove --window "$window" 336 44 click 1
sleep 0.5
xdotool mousemove --window "$window" 456 44 click 1
sleep 0.5
echo "peak resident memory after paste and whole-grid convert: $(awk '/VmHWM/ {print $2, $3}' "/proc/$app_pid/status")"
