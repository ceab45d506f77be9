#!/usr/bin/env bash
# tilvane-convert where writing or reading fails for real: a file-size limit, a full disk (a
# small tmpfs of the test's own), devices and pipes made by the test, outputs naming the input,
# closed standard streams, endless and unrelated input, file names that are no UTF-8, and bad
# names and values. A failed run must exit 1 (2 for the command line), say why in one line
# that starts with the program's name, and leave every file byte for byte as it was.
# Usage: failing_outputs.sh TILVANE_CONVERT MAKE_TEST_PICTURE
set -uo pipefail

convert=$(realpath "$1")
make_picture=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
pass() { passed=$((passed + 1)); }

"$make_picture" "$work/pic.png" || exit 1
cd "$work" || exit 1

# Runs the converter; sets rc and err (its standard error).
run() {
    "$convert" "$@" 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
}

# expect NAME RC WORDS: the last run exited RC with one error line holding WORDS.
expect() {
    local name=$1 code=$2 words=$3
    if [[ $rc != "$code" ]]; then
        fail "$name: exit $rc, not $code ($err)"
    elif [[ $(printf '%s\n' "$err" | grep -c .) != 1 || $err != tilvane-convert:* ]]; then
        fail "$name: not one line of its own: $err"
    elif [[ $err != *"$words"* ]]; then
        fail "$name: '$err' does not say '$words'"
    else
        pass
    fi
}

keep_files() {
    printf 'old text\n' >keep.h
    printf 'old preview\n' >keep.png
}
files_kept() {
    [[ $(cat keep.h) == "old text" && $(cat keep.png) == "old preview" ]] ||
        fail "$1: the existing outputs changed"
    [[ -z $(ls -A | grep -F '.tilvane-') ]] || fail "$1: a temporary file was left behind"
}

# A file-size limit shows only when the data reaches the disk.
keep_files
(trap '' XFSZ; ulimit -f 0; exec "$convert" pic.png -o keep.h -p keep.png) 2>err
rc=$?
err=$(cat err 2>/dev/null)
[[ $rc == 1 ]] || fail "file-size limit: exit $rc, not 1"
files_kept "file-size limit"

# The outputs of a failed run are never put in place: a preview is kept when -o cannot be.
keep_files
run pic.png -p keep.png -o missing/out.h
expect "output in a missing folder" 1 "No such file or directory"
files_kept "output in a missing folder"

# Standard output on a full device of the test's own.
keep_files
if mknod full c 1 7 2>/dev/null && mknod null c 1 3 && mknod zero c 1 5; then
    run pic.png -p keep.png >full
    expect "standard output full" 1 "cannot write standard output: No space left on device"
    files_kept "standard output full"
    run pic.png -o null
    expect_device=$(stat -c %F null)
    [[ $rc == 0 && $expect_device == "character special file" ]] ||
        fail "output onto a device: exit $rc, now a $expect_device"
    pass
    run - <zero
    expect "endless zeros" 1 "no picture in a format Tilvane reads"
else
    echo "not root: the device cases are left out"
fi

# A full disk: a tmpfs of 64 KiB in a mount namespace of the test's own.
if unshare -m true 2>/dev/null; then
    mkdir "$work/tmpfs"
    unshare -m bash -c '
        mount -t tmpfs -o size=64k tmpfs "$1" && cd "$1" &&
        printf "old text\n" >keep.h && head -c 60000 /dev/urandom >filler &&
        "$2" "$3/pic.png" -o keep.h 2>"$3/err"; rc=$?
        [[ $rc == 1 && $(cat keep.h) == "old text" && -z $(ls | grep -F .tilvane-) ]] &&
            grep -q "No space left on device" "$3/err"' _ "$work/tmpfs" "$convert" "$work" \
        2>&1 || fail "full disk: the output changed, or the failure went unsaid"
    pass
    # The preview is made in the folder for temporary files first: that folder full, or
    # missing, fails the run with every output as it was.
    keep_files
    unshare -m bash -c '
        mount -t tmpfs -o size=64k tmpfs "$1" && { cat /dev/zero >"$1/filler" 2>/dev/null; true; } &&
        cd "$3" && TMPDIR="$1" "$2" pic.png -o keep.h -p keep.png -t 0,0,2,2 2>err' \
        _ "$work/tmpfs" "$convert" "$work"
    rc=$?
    err=$(cat err)
    expect "the temporary files' folder full" 1 "cannot write the preview: No space left on device"
    files_kept "the temporary files' folder full"
else
    echo "no mount namespaces here: the full-disk cases are left out"
fi
keep_files
TMPDIR="$work/missing" "$convert" pic.png -o keep.h -p keep.png 2>err
rc=$?
err=$(cat err)
expect "the temporary files' folder missing" 1 "cannot make a temporary file for the preview"
files_kept "the temporary files' folder missing"

# Pipes: /dev/stdout into a pipe, and a FIFO the test made.
[[ $("$convert" pic.png -t 0,0,1,1 -o /dev/stdout | head -c 12) == "static HWORD" ]] ||
    fail "-o /dev/stdout into a pipe"
mkfifo fifo
timeout 10 head -c 12 fifo >from_fifo &
timeout 10 "$convert" pic.png -t 0,0,1,1 -o fifo
wait
[[ $(cat from_fifo) == "static HWORD" && -p fifo ]] || fail "-o onto a FIFO"
pass

# A link to an output file stays a link, and the file it leads to gets the text.
printf 'old\n' >target.h
ln -s target.h link.h
run pic.png -t 0,0,1,1 -o link.h
[[ $rc == 0 && -L link.h && $(head -c 12 target.h) == "static HWORD" ]] ||
    fail "output through a link: exit $rc, link kept: $([[ -L link.h ]] && echo yes || echo no)"
pass

# Every output is checked and opened before any file changes: a folder or a full device among
# the outputs leaves the text file as it was.
mkdir somedir
if [[ -c full ]]; then devices=("-p full" "-m full"); else devices=(); fi
for args in "-p somedir/" "-m somedir" "-u -m somedir" "${devices[@]}"; do
    keep_files
    # shellcheck disable=SC2086
    run pic.png -o keep.h $args
    expect "a failing output beside -o ($args)" 1 "cannot write"
    files_kept "a failing output beside -o ($args)"
done

# A reader that goes away is an error like any other, and leaves no temporary file.
keep_files
"$convert" pic.png -p keep.png 2>err | true
rc=${PIPESTATUS[0]}
err=$(cat err)
expect "a closed pipe" 1 "cannot write standard output: Broken pipe"
files_kept "a closed pipe"

# Interrupted while a FIFO waits for its reader: the temporary preview goes, and the run ends
# with the signal's own status.
mkfifo waiting
for signal in INT TERM HUP; do
    "$convert" pic.png -o waiting -p interrupted.png 2>/dev/null 3>&- &
    pid=$!
    for _ in $(seq 50); do
        [[ -n $(ls | grep -F 'interrupted.png.tilvane-') ]] && break
        sleep 0.1
    done
    kill -"$signal" "$pid"
    wait "$pid"
    rc=$?
    [[ $rc == $((128 + $(kill -l "$signal"))) ]] || fail "SIG$signal: exit $rc"
    [[ -z $(ls | grep -F '.tilvane-') && ! -e interrupted.png ]] ||
        fail "SIG$signal: a temporary file was left behind"
    pass
done

# A name for standard output writes through the descriptor, where it stands, as leaving out -o
# does: into the middle of a file, or at its end.
{
    echo '#pragma once'
    "$convert" pic.png -t 0,0,1,1 -o /dev/stdout
    echo '// end'
} >grp.h
[[ $(head -n 1 grp.h) == "#pragma once" && $(tail -n 1 grp.h) == *"};// end" ]] ||
    fail "-o /dev/stdout inside a group: $(head -c 40 grp.h)"
printf 'kept\n' >log.h
"$convert" pic.png -t 0,0,1,1 -o /dev/fd/1 >>log.h
[[ $(head -n 1 log.h) == kept && $(sed -n 2p log.h) == "static HWORD"* ]] || fail "-o /dev/fd/1 >> log.h"
pass
printf 'kept\n' >log.h
"$convert" pic.png -t 0,0,1,1 -o /proc/self/fd/1 >>log.h
[[ $(head -n 1 log.h) == kept && $(sed -n 2p log.h) == "static HWORD"* ]] ||
    fail "-o /proc/self/fd/1 >> log.h"
pass

# The longest name a folder takes is written, though the temporary name beside it is longer.
long=$(printf 'n%.0s' $(seq 250)).h
run pic.png -t 0,0,1,1 -o "$long"
[[ $rc == 0 && -s $long ]] || fail "a 252-byte name: exit $rc ($err)"
pass

# A link that leads nowhere yet: the file it names is created, and the link stays.
ln -s created.h dangling.h
run pic.png -t 0,0,1,1 -o dangling.h
[[ $rc == 0 && -L dangling.h && $(head -c 12 created.h) == "static HWORD" ]] ||
    fail "a dangling link: exit $rc"
pass

# A link that leads nowhere yet, and the name it leads to, are one file: writing the text
# through the one and the map to the other would leave only the map.
ln -s fresh.h dangling_to_fresh.h
run -u pic.png -o dangling_to_fresh.h -m fresh.h
expect "-o through a dangling link to -m" 2 "name the same file"
[[ ! -e fresh.h ]] || fail "-o through a dangling link to -m: fresh.h was written"

# A file with other names is written in place: every name shows the text, still one file.
printf 'old\n' >linked.h
ln linked.h other_name.h
run pic.png -t 0,0,1,1 -o linked.h
[[ $rc == 0 && $(stat -c %i linked.h) == $(stat -c %i other_name.h) &&
    $(head -c 12 other_name.h) == "static HWORD" ]] || fail "a file with two names: exit $rc"
pass
# Written in place and past a file-size limit, it gets its old bytes back.
printf 'old text\n' >keep.h
ln -f keep.h keep_link.h
(trap '' XFSZ; ulimit -f 1; exec "$convert" pic.png -o keep.h) 2>err
rc=$?
err=$(cat err)
expect "in place past a file-size limit" 1 "File too large"
[[ $(cat keep_link.h) == "old text" ]] || fail "in place past a file-size limit: not put back"

# Someone else's file in a folder the user may write into, and a writable file in a folder the
# user may not: both written in place, owner and name kept. A file replaced by a user who may
# give it its owner keeps its owner too.
if [[ $EUID == 0 ]] && command -v setpriv >/dev/null; then
    printf 'old\n' >nobodys.h
    chown 65534:65534 nobodys.h
    run pic.png -t 0,0,1,1 -o nobodys.h
    [[ $rc == 0 && $(stat -c %u:%g nobodys.h) == 65534:65534 ]] ||
        fail "a replaced file changed its owner to $(stat -c %u:%g nobodys.h)"
    pass
    as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    mkdir -m 777 shared
    printf 'old\n' >shared/roots.h
    chmod 666 shared/roots.h
    mkdir -m 755 closed
    printf 'old\n' >closed/open.h
    chmod 666 closed/open.h
    chmod 755 "$work"
    cp pic.png shared/pic.png
    for file in shared/roots.h closed/open.h; do
        as_nobody "$convert" shared/pic.png -t 0,0,1,1 -o "$file" 2>err
        rc=$?
        [[ $rc == 0 && $(stat -c %U "$file") == root && $(head -c 12 "$file") == "static HWORD" ]] ||
            fail "$file as another user: exit $rc, owner $(stat -c %U "$file") ($(cat err))"
        pass
    done
fi

# Raw words named onto a terminal are refused, as on standard output.
if command -v script >/dev/null; then
    for args in "-o /dev/tty" "-o words.bin -m /dev/stdout"; do
        script -qec "'$convert' --format bin pic.png $args" /dev/null >tty.txt
        rc=$?
        [[ $rc == 2 ]] && grep -q "not for a terminal" tty.txt ||
            fail "--format bin $args onto a terminal: exit $rc, $(head -c 200 tty.txt)"
        pass
    done
fi

# The way back refuses a drawing past what it draws, in one line and with no file changed, and
# never writes an empty picture as a success: a map of 125,001 entries one tile wide (past PNG's
# height), the largest map (2048 x 2048 entries), and char data of 300,000 tiles.
python3 - <<'PY'
open("one.chr", "wb").write(bytes(range(16)))
open("tall.map", "wb").write(bytes(2 * 125001))
open("largest.map", "wb").write(bytes(2 * 2048 * 2048))
open("tall_map.h", "w").write("static HWORD m[] = {\n" + ",\n".join(["0x0000"] * 125001) + "\n};\n")
open("one.h", "w").write("static HWORD c[] = {\n" + ", ".join(["0x1234"] * 8) + "\n};\n")
words = ", ".join(["0xE4E4"] * 8)
open("many.h", "w").write("static HWORD c[] = {\n" + ",\n".join([words] * 300000) + "\n};\n")
open("square.map", "wb").write(bytes(2 * 512 * 512))
PY
for args in "--format bin --reverse one.chr --map tall.map --columns 1" \
    "--reverse one.h --map tall_map.h --columns 1" \
    "--format bin --reverse one.chr --map largest.map --columns 2048" \
    "--reverse many.h --columns 32"; do
    keep_files
    # shellcheck disable=SC2086
    run $args -o keep.png
    expect "drawing past the largest ($args)" 1 "larger than --reverse draws"
    files_kept "drawing past the largest ($args)"
done
run --format bin --reverse one.chr --map square.map --columns 512 -o square.png
[[ $rc == 0 && -s square.png ]] || fail "512 x 512 tiles drawn: exit $rc ($err)"
pass

# Outputs over the input or over each other, by spelling and by the file itself.
ln pic.png same.png
for args in "pic.png -o pic.png" "pic.png -o ./pic.png" "pic.png -p same.png" \
    "pic.png -o new.h -p ./new.h"; do
    cp pic.png before.png
    # shellcheck disable=SC2086
    run $args
    expect "overlap: $args" 2 "Try 'tilvane-convert --help'"
    cmp -s pic.png before.png || fail "overlap: $args changed the picture"
    [[ ! -e new.h ]] || fail "overlap: $args wrote a file"
done

# Closed standard streams.
run - <&-
expect "closed standard input" 1 "cannot read standard input: it is closed"
"$convert" pic.png >&- 2>err
rc=$?
err=$(cat err)
expect "closed standard output" 1 "cannot write standard output: it is closed"

# Unrelated data is refused at once, and piped data that never ends is never read whole.
head -c 100000 /dev/urandom | { printf 'xx'; cat; } >random.bin
run random.bin
expect "unrelated data" 1 "no picture in a format Tilvane reads"
yes 'endless text' | /usr/bin/time -f '%U %S' -o cpu.txt "$convert" - 2>err
rc=${PIPESTATUS[1]}
err=$(cat err)
expect "endless text" 1 "no picture in a format Tilvane reads"
tail -n 1 cpu.txt | awk '{ exit !($1 + $2 < 2) }' || fail "endless text was read for over 2 s of CPU"

# File names are bytes: a name that is no UTF-8 is read and written as given.
bad=$(printf 'bad\xff')
cp pic.png "$bad.png"
run "$bad.png" -t 0,0,1,1 -o "$bad.h"
[[ $rc == 0 && -s $bad.h ]] || fail "a name that is no UTF-8: exit $rc ($err)"
pass
run "$(printf 'a\nb.png')"
expect "a name with a line feed" 1 "'a\\nb.png'"

# The libraries under Qt's readers print their own complaints; none of them reaches the user.
python3 -c "
import struct, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
rows = b''.join(b'\\x00' + bytes((x * 16 + y) % 256 for x in range(64)) for y in range(16))
png = (b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 6, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(rows)[:120]) + chunk(b'IEND', b''))
entry = struct.pack('<HHHBBBBHHII', 0, 1, 1, 16, 16, 0, 0, 1, 32, len(png), 22)
open('png_in.ico', 'wb').write(entry + png)"
run png_in.ico >/dev/null
expect "a damaged PNG inside an icon" 1 "cannot decode 'png_in.ico'"

# Names that would not compile, and values that look like options.
for name in int static HWORD while; do
    run -n "$name" pic.png
    expect "array name $name" 2 "not '$name'"
done
run -p --lf pic.png
expect "option-like preview" 2 "./--lf"
[[ ! -e --lf ]] || fail "option-like preview: a file named --lf was written"
run -o -x pic.png
expect "option-like output" 2 "./-x"

# Raw words are not for a terminal: a pseudo-terminal of script's stands in for one.
if command -v script >/dev/null; then
    script -qec "'$convert' --format bin pic.png" /dev/null >tty.txt
    rc=$?
    [[ $rc == 2 ]] && grep -q "not for a terminal" tty.txt ||
        fail "--format bin onto a terminal: exit $rc, $(head -c 200 tty.txt)"
    pass
fi

echo "$passed passed, $failures failed"
((failures == 0))
