#!/usr/bin/env bash
# The whole road on a real X server: a PNG placed on the clipboard by xclip, Paste, one click on
# the X spinner's up arrow, Convert and Copy clicked by xdotool, the text read back with xclip and
# compared byte for byte. Then text on the clipboard, Paste, and the message box must appear.
# Usage: paste_convert_copy.sh TILVANE MAKE_TEST_PICTURE
set -euo pipefail

tilvane=$1
make_test_picture=$2
source "$(dirname "$0")/x_session.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Clicks at a point of the window's client area.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}

visible_windows() {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l
}

"$make_test_picture" "$work/picture.png" || fail "could not write the test picture"

"$tilvane" 2>"$work/tilvane.log" &
app_pid=$!
wait_for xdotool search --onlyvisible --name '^Tilvane$' || fail "the window never appeared"
window=$(xdotool search --onlyvisible --name '^Tilvane$' | head -n 1)

# Client-area points of the controls: Paste, Convert, Copy, and the X spinner's up arrow.
paste=(336 44)
convert=(456 44)
copy=(336 84)
x_up=(376 115)

xclip -selection clipboard -t image/png -i "$work/picture.png" 2>/dev/null
click "${paste[@]}"
click "${x_up[@]}"
click "${convert[@]}"
click "${copy[@]}"

{
    printf 'static HWORD chCharMap[] = {\r\n'
    values='    0xE4E4, 0x3939, 0x4E4E, 0x9393, 0xE4E4, 0x3939, 0x4E4E, 0x9393'
    for tile in $(seq 0 494); do
        printf '%s, // Char %d\r\n' "$values" "$tile"
    done
    printf '%s  // Char 495\r\n};' "$values"
} >"$work/expected.txt"

copied_expected_text() {
    xclip -selection clipboard -o >"$work/copied.txt" && cmp -s "$work/expected.txt" "$work/copied.txt"
}
if ! wait_for copied_expected_text; then
    diff <(head -c 600 "$work/expected.txt") <(head -c 600 "$work/copied.txt") | head -n 10 >&2 || true
    fail "the copied text differs from the expected char map ($(wc -c <"$work/copied.txt") bytes)"
fi
echo "copied char map matches byte for byte ($(wc -c <"$work/copied.txt") bytes)"

# Pastes what the clipboard holds and expects the message box, answered with Return.
expect_message_box() {
    click "${paste[@]}"
    wait_for test "$(visible_windows)" -ge 2 || fail "no message box for $1"
    box=$(xdotool search --onlyvisible --pid "$app_pid" | grep -v "^$window\$" | head -n 1)
    xdotool windowfocus --sync "$box" key Return
    wait_for test "$(visible_windows)" -eq 1 || fail "the message box for $1 did not close"
    kill -0 "$app_pid" || fail "tilvane ended after $1"
    echo "$1 gave the message box"
}

printf 'not a picture' | xclip -selection clipboard -i 2>/dev/null
expect_message_box "text on the clipboard"

head -c 2000 /dev/urandom | cat <(printf '\x89PNG\r\n\x1a\n') - >"$work/corrupt.png"
xclip -selection clipboard -t image/png -i "$work/corrupt.png" 2>/dev/null
expect_message_box "a corrupt PNG"

echo "1 passed, 0 failed"
