#!/usr/bin/env bash
# Makes docs/images/tilvane.png, the README's picture of the window: the real program on a
# private X server, a screen of drawn art (bench/make_screen_png.py, 128 x 128 pixels of four
# greys) put on the clipboard by xclip, pasted and converted by clicks, the window taken by
# ImageMagick's import. Usage: scripts/screenshot.sh [BUILD_DIR] (default build/dev).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/dev}")
out=$PWD/docs/images/tilvane.png
source tests/e2e/x_session.sh

python3 bench/make_screen_png.py "$work/art.png" 128
start_tilvane "$build/app/tilvane"
xclip -selection clipboard -t image/png -i "$work/art.png" 2>/dev/null
click "${paste[@]}"
click "${x_up[@]}"
click "${convert[@]}"
sleep 0.5
import -window "$window" "$out"
echo "$out"
