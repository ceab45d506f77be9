#!/usr/bin/env bash
# Clipboard owners that never answer, end in the middle of a large transfer, or answer with far
# too much, on a real X server. Paste must give up within 5 s, show the message, and leave a
# window that works; meanwhile the window answers the window manager's pings within 1 s and
# holds no more than 300 MB above what it held idle. A close asked for while Paste waits must
# end the program.
# Usage: hostile_clipboard_owners.sh TILVANE MAKE_TEST_PICTURE TILVANE_CONVERT
set -euo pipefail

tilvane=$1
make_test_picture=$2
tilvane_convert=$3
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
paste_from_stalled_owner files
paste_from_stalled_owner dying

# The memory a process holds now, and the most it has held, in KiB.
resident_kb() { awk '/^VmRSS/ {print $2}' "/proc/$app_pid/status"; }
peak_kb() { awk '/^VmHWM/ {print $2}' "/proc/$app_pid/status"; }

# Pastes from an owner that answers with too much, pinging the window all the while; expects
# the message box within 5 s, pings answered within 1 s, and 300 MB above idle at most.
paste_from_flooding_owner() {
    local start elapsed longest idle_kb grown_kb held_kb
    start_owner "${owner[@]}" "$@"
    idle_kb=$(resident_kb)
    rm -f "$work/pasted"
    "$python" "$(dirname "$0")/ping_window.py" "$window" 20 "$work/pasted" >"$work/ping.out" &
    local pinger=$!
    start=$(now_ms)
    xdotool mousemove --window "$window" "${paste[@]}" click 1
    wait_tenths=150 wait_for shows_windows 2+ || fail "no message box for an owner $*"
    elapsed=$(($(now_ms) - start))
    touch "$work/pasted"
    wait "$pinger"
    longest=$(cat "$work/ping.out")
    grown_kb=$(($(peak_kb) - idle_kb))
    dismiss_message_box
    stop_owners
    sleep 0.5
    held_kb=$(($(resident_kb) - idle_kb))
    echo "an owner $*: message box after ${elapsed} ms, pings answered within" \
        "${longest} ms, peak $((grown_kb / 1024)) MB above idle"
    ((elapsed <= 6000)) || fail "Paste from an owner $* took ${elapsed} ms"
    ((longest < 1000)) || fail "a ping waited ${longest} ms during Paste from an owner $*"
    ((grown_kb < 300 * 1024)) || fail "Paste from an owner $* took $((grown_kb / 1024)) MB"
    ((held_kb < 64 * 1024)) || fail "after Paste from an owner $* the window still held" \
        "$((held_kb / 1024)) MB more than idle"
}

# A damaged PNG behind the list, so that every paste ends in the message box and is timed.
head -c 100 "$work/picture.png" >"$work/damaged.png"
paste_from_flooding_owner targets repeated 1000000 "$work/damaged.png"
paste_from_flooding_owner targets distinct 60000 "$work/damaged.png"
paste_from_flooding_owner flood "$work/picture.png" 1536
paste_from_flooding_owner numbers 16777216

# Behind a list of 60,000 formats, the PNG at its end is still found and pasted.
"$tilvane_convert" --lf "$work/picture.png" >"$work/expected.txt"
start_owner "${owner[@]}" targets distinct 60000 "$work/picture.png"
xdotool mousemove --window "$window" "${paste[@]}" click 1
sleep 6
stop_owners
click "${convert[@]}"
click "${copy[@]}"
sleep 0.3
xclip -selection clipboard -o | tr -d '\r' >"$work/copied.txt"
cmp -s "$work/copied.txt" "$work/expected.txt" ||
    fail "the PNG behind 60,000 formats did not paste as tilvane-convert reads it"
echo "the PNG behind 60,000 formats pasted"

# Afterwards the window works as before.
xclip -selection clipboard -t image/png -i "$work/picture.png" 2>/dev/null
paste_convert_copy_into "$work/copied.txt"
head -c 28 "$work/copied.txt" | grep -q '^static HWORD chCharMap\[\] = {' ||
    fail "the window no longer converts after the stalled owners"
echo "the window converts again afterwards"

# Copy keeps what another program holds beside the text, and reads it with the same bounds:
# an owner that floods its transfer costs Copy 5 s at most, and the text still goes out.
start_owner "${owner[@]}" flood "$work/picture.png" 1536
start=$(now_ms)
xdotool mousemove --window "$window" "${copy[@]}" click 1
copied_text() { [[ $(timeout 1 xclip -selection clipboard -o 2>/dev/null | head -c 12) == "static HWORD" ]]; }
wait_tenths=100 wait_for copied_text || fail "Copy beside a flooding owner left no text"
elapsed=$(($(now_ms) - start))
stop_owners
((elapsed <= 6500)) || fail "Copy beside a flooding owner took ${elapsed} ms"
echo "Copy beside a flooding owner put the text out after ${elapsed} ms"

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
