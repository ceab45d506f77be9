# Shared by the end-to-end tests and the window figures: a private X server, a place for files,
# the real program and the clicks and checks the tests make on it, and cleanup of all of it when
# the script ends. Source it; it sets DISPLAY and work.
work=$(mktemp -d)
xvfb_pid=
app_pid=
helper_pids=()
python=/usr/bin/python3

end_x_session() {
    for pid in "${helper_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap end_x_session EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to ten seconds (or $wait_tenths tenths of a second) for a command to succeed.
wait_for() {
    for _ in $(seq "${wait_tenths:-100}"); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# A display of its own, picked by the server, kept up between clients: a server that resets
# when its last client leaves refuses connections for a moment.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! wait_for test -s "$work/display"; then
    echo "Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(cat "$work/display")"

# Client-area points of the controls: Paste, Convert, Copy, and the X spinner's up arrow.
paste=(336 44)
convert=(456 44)
copy=(336 84)
x_up=(376 115)

# Starts the program given and waits for its window; sets app_pid and window.
start_tilvane() {
    "$1" 2>"$work/tilvane.log" &
    app_pid=$!
    wait_for xdotool search --onlyvisible --pid "$app_pid" || fail "the window never appeared"
    window=$(xdotool search --onlyvisible --pid "$app_pid" | head -n 1)
}

# Clicks at a point of the window's client area.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}

visible_windows() {
    xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l
}

# Whether the program shows exactly (or, with "+", at least) the number of windows given.
shows_windows() {
    if [[ $1 == *+ ]]; then
        test "$(visible_windows)" -ge "${1%+}"
    else
        test "$(visible_windows)" -eq "$1"
    fi
}

# Answers the message box now showing with Return and waits for it to close.
dismiss_message_box() {
    local box
    box=$(xdotool search --onlyvisible --pid "$app_pid" | grep -v "^$window\$" | head -n 1)
    xdotool windowfocus --sync "$box" key Return
    wait_for shows_windows 1 || fail "the message box did not close"
}

# Pastes what the clipboard holds and expects the message box, answered with Return.
expect_message_box() {
    click "${paste[@]}"
    wait_for shows_windows 2+ || fail "no message box for $1"
    dismiss_message_box
    kill -0 "$app_pid" || fail "tilvane ended after $1"
    echo "$1 gave the message box"
}

# Starts a helper in the background and waits until it prints "owning".
start_owner() {
    "$@" >"$work/owner.out" 2>&1 &
    helper_pids+=($!)
    wait_for grep -q owning "$work/owner.out" || fail "the clipboard owner $* did not start"
}

stop_owners() {
    for pid in "${helper_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    helper_pids=()
}

# Paste, Convert and Copy, then the copied text into the file given.
paste_convert_copy_into() {
    click "${paste[@]}"
    click "${convert[@]}"
    click "${copy[@]}"
    sleep 0.3
    xclip -selection clipboard -o >"$1"
}
