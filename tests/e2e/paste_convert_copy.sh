#!/usr/bin/env bash
# The whole road on a real X server: a PNG placed on the clipboard by xclip, Paste, one click on
# the X spinner's up arrow, Convert and Copy clicked by xdotool, the text read back with xclip and
# compared byte for byte. The picture must still be on the clipboard after Copy, twice, with its
# bytes unchanged. Then text on the clipboard, and a corrupt PNG, must each give the message box.
# Usage: paste_convert_copy.sh TILVANE MAKE_TEST_PICTURE
set -euo pipefail

tilvane=$1
make_test_picture=$2
source "$(dirname "$0")/x_session.sh"

"$make_test_picture" "$work/picture.png" || fail "could not write the test picture"
start_tilvane "$tilvane"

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

# Copy adds the text beside the picture: both are offered, and the picture's bytes are the ones
# xclip put there, after one Copy and after a second.
for copies in 1 2; do
    targets=$(xclip -selection clipboard -t TARGETS -o)
    grep -qx 'image/png' <<<"$targets" || fail "no picture offered after Copy $copies: $targets"
    grep -qx 'UTF8_STRING' <<<"$targets" || fail "no text offered after Copy $copies: $targets"
    xclip -selection clipboard -t image/png -o >"$work/kept.png"
    cmp -s "$work/picture.png" "$work/kept.png" || fail "the picture changed after Copy $copies"
    click "${copy[@]}"
done
echo "the picture stays on the clipboard beside the text, copy after copy"

# Paste still finds the picture that Copy kept.
click "${paste[@]}"
sleep 0.3
shows_windows 1 || fail "Paste after Copy gave a message box"
click "${convert[@]}"
click "${copy[@]}"
wait_for copied_expected_text || fail "converting the kept picture gave another text"
echo "Paste after Copy finds the kept picture"

printf 'not a picture' | xclip -selection clipboard -i 2>/dev/null
expect_message_box "text on the clipboard"

head -c 2000 /dev/urandom | cat <(printf '\x89PNG\r\n\x1a\n') - >"$work/corrupt.png"
xclip -selection clipboard -t image/png -i "$work/corrupt.png" 2>/dev/null
expect_message_box "a corrupt PNG"

echo "1 passed, 0 failed"
