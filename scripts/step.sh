# Sourced by the build scripts. step NAME COMMAND...: runs COMMAND with its output in the log
# "$step_logs$NAME.log", shown (its last 40 lines) when the command fails, which ends the script.
step() {
    local log=$step_logs$1.log
    shift
    "$@" >"$log" 2>&1 || {
        tail -n 40 "$log" >&2
        echo "$(basename "$0"): $* failed; the whole log is $log" >&2
        exit 1
    }
}
