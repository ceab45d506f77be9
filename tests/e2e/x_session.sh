# Shared by the end-to-end test and the window figures: a private X server, a place for files,
# and cleanup of both and of the program under test when the script ends. Source it; it sets
# DISPLAY and work, and the script sets app_pid to the program it starts.
work=$(mktemp -d)
xvfb_pid=
app_pid=

end_x_session() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap end_x_session EXIT

# Waits up to ten seconds for a command to succeed.
wait_for() {
    for _ in $(seq 100); do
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
