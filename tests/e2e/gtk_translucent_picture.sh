#!/usr/bin/env bash
# A translucent picture copied by a real GTK application converts exactly like the same file
# put on the clipboard by xclip, on a real X server.
# Usage: gtk_translucent_picture.sh TILVANE MAKE_TEST_PICTURE
set -euo pipefail

tilvane=$1
make_test_picture=$2
source "$(dirname "$0")/x_session.sh"
export NO_AT_BRIDGE=1

"$make_test_picture" "$work/translucent.png" translucent || fail "could not write the test picture"
start_tilvane "$tilvane"

xclip -selection clipboard -t image/png -i "$work/translucent.png" 2>/dev/null
paste_convert_copy_into "$work/from_file.txt"

start_owner "$python" "$(dirname "$0")/gtk_clipboard.py" "$work/translucent.png"
types=$(xclip -selection clipboard -t TARGETS -o | grep -c '^image/')
paste_convert_copy_into "$work/from_gtk.txt"
stop_owners

grep -q '^static HWORD chCharMap\[\] = {' "$work/from_file.txt" || fail "no char map from the file"
cmp -s "$work/from_file.txt" "$work/from_gtk.txt" ||
    fail "the picture from GTK ($types picture types offered) converts differently from the file"
grep -qv '0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000' "$work/from_gtk.txt" ||
    fail "the translucent picture converted to nothing but zeroes"
echo "a translucent picture from GTK ($types picture types offered) converts like the file"
echo "1 passed, 0 failed"
