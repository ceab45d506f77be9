#!/usr/bin/env bash
# Clipboard owners that never answer, or end in the middle of a large transfer, on a real X
# server. Paste must give up within about 5 s (Qt waits 5 s for an answer), show the message,
# and leave a window that works; a close asked for while Paste waits must end the program.
# Usage: hostile_clipboard_owners.sh TILVANE MAKE_TEST_PICTURE
set -euo pipefail

tilvane=$1
make_test_picture=$2
source "$(dirname "$0")/x_session.sh"
owner=("$python" "$(dirname "$0")/clipboard_owner.py")
longest_wait_ms=7000

now_ms() { echo $(($(date +%s%N) / 1000000)); }

"$make_test_picture" "$work/picture.png" || fail "could not write the test picture"
start_tilvane "$tilvane"

# Pastes from an owner that never sends, and times the message box's coming.
paste_from_stalled_owner() {
    local start elapsed
    start_owner "${owner[@]}" "$@"
    start=$(now_ms)
    xdotool mousemove --window "$window" "${paste[@]}" click 1
    wait_tenths=150 wait_for shows_windows 2+ || fail "no message box for an owner $*"
    elapsed=$(($(now_ms) - start))
    ((elapsed <= longest_wait_ms)) || fail "Paste from an owner $* took ${elapsed} ms"
    dismiss_message_box
    stop_owners
    echo "an owner $* gave the message box after ${elapsed} ms"
}

paste_from_stalled_owner silent
paste_from_stalled_owner listing 12
paste_from_stalled_owner dying

# Afterwards the window works as before.
xclip -selection clipboard -t image/png -i "$work/picture.png" 2>/dev/null
paste_convert_copy_into "$work/copied.txt"
head -c 28 "$work/copied.txt" | grep -q '^static HWORD chCharMap\[\] = {' ||
    fail "the window no longer converts after the stalled owners"
echo "the window converts again afterwards"

# A close asked for while Paste waits is honoured once it stops waiting.
start_owner "${owner[@]}" silent
xdotool mousemove --window "$window" "${paste[@]}" click 1
sleep 1
"${owner[@]}" close "$window"
# Ended, though not yet reaped by this script.
ended() {
    [[ ! -e /proc/$app_pid/stat ]] || [[ $(awk '{print $3}' "/proc/$app_pid/stat") == Z ]]
}
wait_tenths=120 wait_for ended || fail "the close asked for during Paste was lost"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "a close asked for during Paste ended the program"

echo "1 passed, 0 failed"
