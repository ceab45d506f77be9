# Sourced by the tests that hold tilvane-convert to its bounds of time and memory, with the
# program as its argument: a scratch folder to work in, a failure count, a pass count, and the
# measuring of one run.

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

# measure EXPECTED_RC COMMAND...: runs it, its output in out.txt and err.txt; sets kb and ms.
measure() {
    local expected=$1
    shift
    local start
    start=$(date +%s%N)
    /usr/bin/time -f %M -o time.txt "$@" >out.txt 2>err.txt
    local rc=$?
    ms=$((($(date +%s%N) - start) / 1000000))
    kb=$(tail -n 1 time.txt)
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
        fail "$1: $ms ms"
    else
        passed=$((passed + 1))
        echo "$1: $ms ms, peak $((kb / 1024)) MB"
    fi
}

# The closing line of a test of bounds, and its exit code.
finish() {
    echo "$passed passed, $failures failed"
    ((failures == 0))
}
