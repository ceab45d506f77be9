#!/usr/bin/env bash
# --depfile as make and ninja read it: a rule that converts a level and a font into chars and a
# map, its other inputs known only from the dependency file. Built once, it is up to date;
# touching the font, which the rule does not name, makes it build again; so does the picture.
# Usage: depfile_builds.sh TILVANE_CONVERT CASES_FOLDER
set -uo pipefail

source "$(dirname "$(realpath "$0")")/checks.sh" "$1" "$2"

for tool in make ninja; do
    mkdir "$tool" && cd "$tool" || exit 1
    cp "$cases/tiles.png" "my level.png"
    cp "$cases/two_tiles.h" font.h
    command="'$convert' --chars-in font.h -u -m map.h -o chars.h --depfile chars.d 'my level.png'"
    if [[ $tool == make ]]; then
        printf 'chars.h map.h &: my\\ level.png\n\t%s\n-include chars.d\n' "$command" >Makefile
        build() { make -s 2>&1; }
        up_to_date() { make -q; }
    else
        printf 'rule tiles\n  command = %s\n  depfile = chars.d\n  deps = gcc\n' \
            "${command//$/\$\$}" >build.ninja
        printf 'build chars.h map.h: tiles my$ level.png\n' >>build.ninja
        build() { ninja 2>&1; }
        up_to_date() { ninja -n 2>&1 | grep -q 'no work to do'; }
    fi
    build >build.log
    check "$tool: the first build writes the chars and the map" "[[ -s chars.h && -s map.h ]]"
    check "$tool: built once, it is up to date" "up_to_date"
    sleep 1.1
    touch font.h
    check "$tool: touching the font makes it build again" "! up_to_date"
    build >build.log
    check "$tool: built again, it is up to date" "up_to_date"
    sleep 1.1
    touch "my level.png"
    check "$tool: touching the picture makes it build again" "! up_to_date"
    cd .. || exit 1
done

echo "$passed passed, $failures failed"
((failures == 0))
