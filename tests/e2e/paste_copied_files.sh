#!/usr/bin/env bash
# A picture file copied as a file manager copies it, on a real X server: its URI put on the
# clipboard by xclip as text/uri-list (CR LF, a comment and a missing file before it), then as
# GNOME's x-special/gnome-copied-files naming this machine in capitals; Paste, Convert and Copy
# must give tilvane-convert's text for the file byte for byte. Then lists that name no picture
# Tilvane may read (a web address, another machine's file, a pipe with no writer) each give the
# message box at once, as do a list of 100,000 missing files and one line of 10 MB.
# Usage: paste_copied_files.sh TILVANE MAKE_TEST_PICTURE TILVANE_CONVERT
set -euo pipefail

tilvane=$1
make_test_picture=$2
tilvane_convert=$3
source "$(dirname "$0")/x_session.sh"

# The file: URI of a path, escaped as file managers escape it; the host is optional.
uri() {
    "$python" -c 'import sys, urllib.parse; print("file://" + sys.argv[2] + urllib.parse.quote(sys.argv[1]))' "$1" "${2:-}"
}
offer() { xclip -selection clipboard -t "$1" -i 2>/dev/null; }

mkdir "$work/my art"
picture="$work/my art/100% sure.png"
"$make_test_picture" "$picture" || fail "could not write the test picture"
"$tilvane_convert" "$picture" >"$work/expected.txt"
start_tilvane "$tilvane"

clear=(456 84)
# From a cleared window, so that no earlier picture can stand in for the file's.
pastes_the_picture() {
    click "${clear[@]}"
    click "${paste[@]}"
    shows_windows 1 || fail "$1 gave a message box"
    click "${convert[@]}"
    click "${copy[@]}"
    copied() { xclip -selection clipboard -o >"$work/copied.txt" && cmp -s "$work/expected.txt" "$work/copied.txt"; }
    wait_for copied || fail "$1 gave another text ($(wc -c <"$work/copied.txt") bytes)"
    echo "$1 pasted the file: the copied text is tilvane-convert's byte for byte"
}

printf '# copied by a file manager\r\n%s\r\n%s\r\n' "$(uri "$work/missing.png")" "$(uri "$picture")" |
    offer text/uri-list
pastes_the_picture "a URI list"

printf 'copy\n%s' "$(uri "$picture" "$(hostname | tr '[:lower:]' '[:upper:]')")" |
    offer x-special/gnome-copied-files
pastes_the_picture "GNOME's list"

printf 'https://example.org/picture.png\r\n' | offer text/uri-list
expect_message_box "a web address"
printf '%s\r\n' "$(uri "$picture" "elsewhere.example.org")" | offer text/uri-list
expect_message_box "another machine's file"
mkfifo "$work/pipe.png"
printf '%s\r\n' "$(uri "$work/pipe.png")" | offer text/uri-list
started=$(date +%s%N)
expect_message_box "a pipe with no writer"
took_ms=$((($(date +%s%N) - started) / 1000000))
((took_ms < 5000)) || fail "a pipe with no writer kept the window waiting $took_ms ms"

# Lists no file manager writes, each at once: 100,000 files that are not there, one 10 MB line.
"$python" -c 'import sys
for i in range(100000): sys.stdout.write("file://%s/missing-%d.png\r\n" % (sys.argv[1], i))' "$work" |
    offer text/uri-list
expect_message_box "100,000 missing files"
{ printf 'file://%s/' "$work"; head -c 10000000 /dev/zero | tr '\0' a; } | offer text/uri-list
expect_message_box "one 10 MB line"

echo "1 passed, 0 failed"
