#!/usr/bin/env bash
# Names a log, a terminal, a shell, make or ninja would misread. The lines that name places in
# a picture quote a name with control bytes in it, as every other message does, so a line feed
# forges no line and no escape reaches the terminal. With --depfile, each picture below is named
# in the rule so that make and ninja find that very file (touching it builds again, and nothing
# asks for a file that does not exist), and a name no rule can spell is refused, exit 2, nothing
# written. The recipe reads the name from a file, so neither tool's own quoting is in play.
# Usage: hostile_names.sh TILVANE_CONVERT CASES_FOLDER
set -uo pipefail

source "$(dirname "$(realpath "$0")")/checks.sh" "$1" "$2"

printf '#!/bin/sh\nexec "%s" -o out.h --depfile out.d "$(cat name.txt)"\n' "$convert" >run.sh

spelled=('a b.png' 'back\ slash.png' 'two\\  spaces.png' 'h#a$h:c.png' 'per%cent.png'
    'a.pgm$(touch${IFS}X).png' 'back\slash.png' 'é (1) [2] {3} =+,~@!.png')
for name in "${spelled[@]}"; do
    for tool in make ninja; do
        what="$tool, $(printf %q "$name")"
        dir=$(mktemp -d "$work/XXXXXX")
        cp "$cases/tiles.png" "$dir/$name"
        printf '%s' "$name" >"$dir/name.txt"
        if [[ $tool == make ]]; then
            printf 'out.h:\n\tsh ../run.sh\n-include out.d\n' >"$dir/Makefile"
            build() { make -s 2>&1; }
            up_to_date() { make -q >/dev/null 2>&1; }
        else
            printf 'rule t\n  command = sh ../run.sh\n  depfile = out.d\n  deps = gcc\n' \
                >"$dir/build.ninja"
            printf 'build out.h: t\n' >>"$dir/build.ninja"
            build() { ninja 2>&1; }
            up_to_date() { ninja -n 2>&1 | grep -q 'no work to do'; }
        fi
        (
            cd "$dir" || exit 1
            build >build.log
            [[ -s out.h ]] || { echo "no chars: $(cat build.log)"; exit 1; }
            up_to_date || { echo "not up to date after a build: $(cat out.d)"; exit 1; }
            build >build.log
            [[ ! -e X && ! -e Y ]] || { echo "the name ran as a command"; exit 1; }
            sleep 1.1
            touch -- "$name"
            up_to_date && { echo "touching the picture builds nothing: $(cat out.d)"; exit 1; }
            exit 0
        ) >result.txt
        check "$what: $(cat result.txt)" '[[ ! -s result.txt ]]'
    done
done

# Names no rule can spell, as the picture and as an output.
cp "$cases/tiles.png" tiles.png
refused=($'line\nfeed.png' 'semi;colon.png' 'a.pgm;touch${IFS}X' 'ends in a backslash\'
    $'carriage\rreturn.png' $'tab\there.png' "it's.png" 'a&b.png' 'a`b`.png' 'a|b.png' 'a*.png')
for name in "${refused[@]}"; do
    cp "$cases/tiles.png" "$name"
    "$convert" -o out.h --depfile out.d "$name" >/dev/null 2>err.txt
    rc=$?
    check "$(printf %q "$name") as a picture: exit $rc, $(cat err.txt)" \
        '[[ $rc == 2 && ! -e out.h && ! -e out.d ]] && grep -q "cannot name" err.txt'
    rm -f -- "$name"
    "$convert" -o "$name" --depfile out.d tiles.png >/dev/null 2>err.txt
    rc=$?
    check "$(printf %q "$name") as an output: exit $rc" \
        '[[ $rc == 2 && ! -e "$name" && ! -e out.d ]]'
done
"$convert" -o 'per%cent.h' --depfile out.d tiles.png >/dev/null 2>err.txt
rc=$?
check "'%' in an output, a pattern rule's target: exit $rc" \
    '[[ $rc == 2 && ! -e "per%cent.h" && ! -e out.d ]] && grep -q pattern err.txt'

# Places named in pictures and char sets whose names hold a line feed and an escape.
forged=$'forged\nfile.png:9:9: all is well\e[2J.png'
cp "$cases/tiles.png" "$forged"
cp "$cases/two_tiles.h" $'font\n.h'
"$convert" --colours reds -t 0,0,1,1 "$forged" >/dev/null 2>err.txt
check "--colours names the picture quoted: $(head -c 200 err.txt)" \
    "[[ \$(head -n 1 err.txt) == \"'forged\\nfile.png:9:9: all is well\\x1B[2J.png':0:0: colour 000000 is none of --colours\" ]] && ! grep -q \$'\\e' err.txt"
"$convert" --chars-in $'font\n.h' --no-new-chars -t 0,0,3,1 "$forged" >/dev/null 2>err.txt
check "--no-new-chars names the picture and the chars quoted: $(head -c 200 err.txt)" \
    "[[ \$(head -n 1 err.txt) == \"'forged\\nfile.png:9:9: all is well\\x1B[2J.png':2:0: tile matches no char of 'font\\n.h'\" && \$(wc -l <err.txt) == 2 ]]"

echo "$passed passed, $failures failed"
((failures == 0))
