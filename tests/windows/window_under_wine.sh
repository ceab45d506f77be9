#!/usr/bin/env bash
# tilvane.exe as a Windows user meets it, under wine on a real X server: a picture put on the X
# clipboard with xclip reaches it through wine's clipboard bridge; Paste, Convert and Copy from
# the keyboard alone (Enter presses the focused button); the copied text, read back with xclip,
# is the Linux converter's (wine hands text to X with LF line breaks, so it is compared with
# --lf), and the picture is still on the clipboard beside it, as a bitmap. First a PNG, which wine
# offers as the "PNG" format, then a BMP with a version 5 header, which wine offers as a
# device-independent bitmap (CF_DIB); wine makes that through a device bitmap, which has no
# alpha, so the BMP is an opaque picture of other colours (windows_clipboard_test puts a
# translucent one there itself). Then a picture file copied as Explorer copies it (CF_HDROP, put
# there by a program of the tests' own) pastes as the picture did. Then text on the clipboard
# gives the message box, which Return closes. Leaves a screenshot of the converted window in the build folder. Run inside
# test_windows.sh's wine setup. Usage: window_under_wine.sh WINDOWS_BUILD LINUX_BUILD
set -euo pipefail
windows_build=$(realpath "$1")
linux_build=$(realpath "$2")
source "$(dirname "$0")/../e2e/x_session.sh"
# A wine prefix of the test's own, started on this display: wine's desktop process keeps the
# display it was started with, and windows can only be made there.
export WINEPREFIX=$work/wine
mkdir -p "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null; end_x_session' EXIT
wineboot --init >/dev/null 2>&1

"$linux_build/tests/e2e/make_test_picture" "$work/picture.png"
"$linux_build/cli/tilvane-convert" --lf "$work/picture.png" >"$work/expected.txt"
xclip -selection clipboard -t image/png -i "$work/picture.png"

wine "$windows_build/app/tilvane.exe" >"$work/tilvane.log" 2>&1 &
app_pid=$!
window_shown() { xdotool search --onlyvisible --name '^Tilvane$' >/dev/null; }
wait_tenths=300 wait_for window_shown || fail "the window never appeared: $(head -c 300 "$work/tilvane.log")"
window=$(xdotool search --onlyvisible --name '^Tilvane$' | head -n 1)
xdotool windowfocus --sync "$window"

# Keys go to the window that has the keyboard focus, as a user's would.
press() {
    xdotool key "$@"
    sleep 1
}
# The focus starts on Paste; Convert and Copy follow it in the focus order.
press Return
press Tab Return
press Tab Return
copied() {
    xclip -selection clipboard -o >"$work/copied.txt" 2>/dev/null &&
        cmp -s "$work/expected.txt" "$work/copied.txt"
}
wait_for copied || fail "the copied text is not the Linux converter's: $(head -c 200 "$work/copied.txt")"
import -window root "$windows_build/window_under_wine.png"
# The picture stays for Windows programs as a bitmap, which wine offers as image/bmp.
picture_kept() {
    xclip -selection clipboard -t image/bmp -o >"$work/kept.bmp" 2>/dev/null &&
        "$linux_build/cli/tilvane-convert" --lf "$work/kept.bmp" 2>/dev/null | cmp -s "$work/expected.txt" -
}
wait_for picture_kept || fail "Copy did not keep the picture on the clipboard: $(xclip -selection clipboard -t TARGETS -o | tr '\n' ' ')"
echo "Paste, Convert and Copy from the keyboard gave the Linux converter's text; the picture stayed"

"$linux_build/tests/e2e/make_test_picture" "$work/picture.bmp" colours
"$linux_build/cli/tilvane-convert" --lf "$work/picture.bmp" >"$work/expected.txt"
xclip -selection clipboard -t image/bmp -i "$work/picture.bmp"
# From Copy back to Paste, then on to Convert and Copy.
press shift+Tab shift+Tab Return
press Tab Return
press Tab Return
wait_for copied || fail "the BMP's text is not the Linux converter's: $(head -c 200 "$work/copied.txt")"
wait_for picture_kept || fail "Copy did not keep the bitmap on the clipboard"
echo "a BMP through wine's CF_DIB gave the Linux converter's text; the bitmap stayed"

# A picture copied as a file in Explorer: CF_HDROP, put there by a program of the tests' own.
mkdir "$work/my art"
cp "$work/picture.png" "$work/my art/100% sure.png"
"$linux_build/cli/tilvane-convert" --lf "$work/my art/100% sure.png" >"$work/expected.txt"
windows_name=$(printf 'Z:%s' "${work//\//\\}")'\my art\100% sure.png'
wine "$windows_build/tests/window/put_copied_files.exe" "$windows_name" ||
    fail "could not put the file on the clipboard"
press shift+Tab shift+Tab Return
press Tab Return
press Tab Return
wait_for copied || fail "the file copied as Explorer copies it gave another text: $(head -c 200 "$work/copied.txt")"
echo "a picture file on the clipboard as CF_HDROP gave the Linux converter's text"

printf 'not a picture' | xclip -selection clipboard -i
press shift+Tab shift+Tab Return
# The message box is a second window of the program's, titled as the program.
windows_shown() { xdotool search --onlyvisible --name '^Tilvane$' 2>/dev/null | wc -l; }
message_box_shown() { (($(windows_shown) >= 2)); }
message_box_closed() { (($(windows_shown) == 1)); }
wait_for message_box_shown || fail "no message box for text on the clipboard"
# The box takes the focus once it is shown and painted.
sleep 1
press Return
wait_for message_box_closed || fail "Return did not close the message box"
echo "text on the clipboard gave the message box, and Return closed it"
