#!/usr/bin/env bash
# Tilvane on Wayland, natively: a real compositor (weston, drawn into the tests' Xvfb, since its
# headless backend has no seat and so no clipboard), the picture put on the Wayland clipboard by
# wl-copy, Paste, Convert and Copy from the keyboard alone, the text read back with wl-paste and
# compared byte for byte with tilvane-convert's; then the same with the picture copied as a file
# (text/uri-list). Then text on the clipboard gives the message box. Weston's kiosk shell gives the window the keyboard; where it puts the window is its own
# choice, as on any Wayland desktop, so the window's centring is not checked here.
# Usage: wayland_clipboard.sh TILVANE MAKE_TEST_PICTURE TILVANE_CONVERT
set -euo pipefail

tilvane=$1
make_test_picture=$2
tilvane_convert=$3
source "$(dirname "$0")/x_session.sh"
longest_peak_kb=$((50 * 1024))

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --shell=kiosk-shell.so --socket=tilvane-test --use-pixman \
    --idle-time=0 --width=800 --height=600 >"$work/weston.log" 2>&1 &
helper_pids+=($!)
wait_for test -S "$XDG_RUNTIME_DIR/tilvane-test" || fail "weston did not start: $(cat "$work/weston.log")"
export WAYLAND_DISPLAY=tilvane-test

# Weston's own window on the X server, where the test's keys go in.
weston_window() {
    xdotool search --onlyvisible --name '' 2>/dev/null | while read -r id; do
        [[ $(xdotool getwindowname "$id") == Weston* ]] && echo "$id"
    done | head -n 1
}
wait_for test -n "$(weston_window)" || fail "no weston window"
compositor=$(weston_window)
xdotool windowfocus --sync "$compositor"
keys() {
    xdotool key --delay 150 "$@"
    sleep 0.5
}
screen_shot() { import -window "$compositor" "$1"; }
# compare says how many pixels differ, and exits with 1 when any do.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true; }

"$make_test_picture" "$work/picture.png" || fail "could not write the test picture"
"$tilvane_convert" "$work/picture.png" >"$work/expected.txt"

# No X server in reach: the program must run on Wayland itself. Keys go in once its window is
# drawn, however long a busy machine takes to start it: the compositor's picture changes then.
screen_shot "$work/before.png"
env -u DISPLAY QT_QPA_PLATFORM=wayland "$tilvane" 2>"$work/tilvane.log" &
app_pid=$!
window_drawn() {
    kill -0 "$app_pid" && screen_shot "$work/now.png" &&
        [[ $(differing_pixels "$work/before.png" "$work/now.png") != 0 ]]
}
wait_tenths=300 wait_for window_drawn ||
    fail "tilvane did not show its window on Wayland: $(cat "$work/tilvane.log")"
sleep 0.5

wl-copy --type image/png <"$work/picture.png" 2>/dev/null
keys space Tab space Tab space
copied_expected_text() {
    wl-paste --no-newline >"$work/copied.txt" && cmp -s "$work/expected.txt" "$work/copied.txt"
}
wait_for copied_expected_text || fail "the text on the Wayland clipboard differs ($(wc -c <"$work/copied.txt") bytes)"
echo "copied char map matches tilvane-convert's byte for byte ($(wc -c <"$work/copied.txt") bytes)"
wl-paste --list-types | grep -qx 'image/png' || fail "the picture left the Wayland clipboard on Copy"
echo "the picture stays on the Wayland clipboard beside the text"

# The picture copied as a file manager copies it: its URI, the name escaped, after a comment.
# From Copy: Clear, so no earlier picture stands in for the file's, then Paste, Convert, Copy.
mkdir "$work/my art"
cp "$work/picture.png" "$work/my art/100% sure.png"
uri=$("$python" -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$work/my art/100% sure.png")
printf '# copied\r\n%s\r\n' "$uri" | wl-copy --type text/uri-list 2>/dev/null
offers_files() { wl-paste --list-types | grep -qx text/uri-list; }
wait_for offers_files || fail "wl-copy did not offer the file"
keys Tab space shift+Tab space Tab space Tab space
wait_for copied_expected_text || fail "the file on the Wayland clipboard gave another text"
echo "a file on the Wayland clipboard pasted: the copied text is tilvane-convert's byte for byte"

peak_kb=$(awk '/VmHWM/ {print $2}' "/proc/$app_pid/status")
((peak_kb <= longest_peak_kb)) || fail "peak memory on Wayland is $((peak_kb / 1024)) MB"
echo "peak memory on Wayland after paste, convert and copy: $((peak_kb / 1024)) MB"

# Back to Paste with text on the clipboard: the message box comes up over the window and goes
# with Return.
wl-copy 'not a picture' 2>/dev/null
keys shift+Tab shift+Tab
screen_shot "$work/before.png"
keys space
screen_shot "$work/message.png"
keys Return
screen_shot "$work/after.png"
shown=$(differing_pixels "$work/before.png" "$work/message.png")
left=$(differing_pixels "$work/before.png" "$work/after.png")
((shown > 5000)) || fail "no message box for text on the clipboard ($shown pixels changed)"
# Afterwards the window looks as before, but for its focused button.
((left * 20 < shown)) || fail "the message box did not close ($left pixels still changed)"
kill -0 "$app_pid" || fail "tilvane ended after the message box"
echo "text on the Wayland clipboard gave the message box ($shown pixels changed, $left after Return)"

echo "1 passed, 0 failed"
