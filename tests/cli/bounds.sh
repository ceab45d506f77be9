# Sourced by the tests that hold tilvane-convert to its bounds of time and memory, with the
# program as its argument: a scratch folder to work in, a failure count, a pass count, and the
# measuring of one run. Time is the run's CPU time, user and system, never the clock's: the
# machine may be shared, and a busy neighbour slows the clock, not the work. The bound is at
# least three times what a run takes on an idle machine (docs/benchmarks.md has the figures).

convert=$(realpath "$1")
here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
passed=0
most_file_kb=$((300 * 1024))
longest_ms=2000

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# measure EXPECTED_RC COMMAND...: runs it, its output in out.txt and err.txt; sets kb and ms,
# its peak memory and its CPU time (of the command and any it waited for).
measure() {
    local expected=$1
    shift
    /usr/bin/time -f '%M %U %S' -o time.txt "$@" >out.txt 2>err.txt
    local rc=$?
    read -r kb user system < <(tail -n 1 time.txt)
    ms=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%d", (u + s) * 1000 }')
    if [[ $rc != "$expected" ]]; then
        fail "$*: exit $rc, not $expected ($(head -c 300 err.txt))"
        return 1
    fi
}

# within NAME MOST_KB: the last run stayed within MOST_KB and longest_ms.
within() {
    if ((kb > $2)); then
        fail "$1: peak $((kb / 1024)) MB"
    elif ((ms > longest_ms)); then
        fail "$1: $ms ms of CPU"
    else
        passed=$((passed + 1))
        echo "$1: $ms ms of CPU, peak $((kb / 1024)) MB"
    fi
}

# The closing line of a test of bounds, and its exit code.
finish() {
    echo "$passed passed, $failures failed"
    ((failures == 0))
}
