# Sourced by the command's shell tests that take the program and the cases' folder: a scratch
# folder to work in, a pass and a failure count, and check NAME CONDITION, which counts the
# condition (a shell expression) as a pass or a failure named NAME.
convert=$(realpath "$1")
cases=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
passed=0
check() {
    if eval "$2"; then
        passed=$((passed + 1))
    else
        echo "FAIL: $1" >&2
        failures=$((failures + 1))
    fi
}
