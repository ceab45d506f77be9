#!/usr/bin/env bash
# tilvane-convert.exe under wine gives byte for byte what the Linux build gives, from a file and
# from a pipe, on opaque and translucent pictures and for the text, the map and raw words, and
# for a picture in every format it reads; and it runs alone, with no DLL beside it.
# Run inside test_windows.sh's wine setup.
# Usage: same_bytes_as_linux.sh WINDOWS_BUILD LINUX_BUILD
set -uo pipefail
windows=$(realpath "$1")/cli/tilvane-convert.exe
linux_build=$(realpath "$2")
linux=$linux_build/cli/tilvane-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$linux_build/tests/e2e/make_test_picture" opaque.png || exit 1
"$linux_build/tests/e2e/make_test_picture" translucent.png translucent || exit 1

passed=0
failed=0
for options in "" "--no-comments -t 3,2,5,4" "--lf -n level1" "-u --flips -m map.h" \
    "-u --flips --format bin -m map.bin"; do
    for picture in opaque.png translucent.png; do
        # shellcheck disable=SC2086
        "$linux" $options "$picture" >linux.out 2>/dev/null
        cp map.* linux.map 2>/dev/null
        # shellcheck disable=SC2086
        wine "$windows" $options "$picture" >windows.out 2>/dev/null
        cp map.* windows.map 2>/dev/null
        # shellcheck disable=SC2086
        wine "$windows" $options - <"$picture" >pipe.out 2>/dev/null
        if cmp -s linux.out windows.out && cmp -s linux.out pipe.out &&
            { [[ ! -e linux.map ]] || cmp -s linux.map windows.map; }; then
            passed=$((passed + 1))
        else
            echo "FAIL: tilvane-convert $options $picture differs between Linux and Windows" >&2
            failed=$((failed + 1))
        fi
        rm -f map.* linux.map windows.map
    done
done
# Every format Tilvane reads, each through its own library on both systems.
for format in png jpg gif bmp tif webp ico ppm pgm pbm xpm xbm; do
    convert translucent.png -resize 200x100! "picture.$format" 2>/dev/null || {
        echo "FAIL: could not make a .$format picture" >&2
        failed=$((failed + 1))
        continue
    }
    "$linux" "picture.$format" >linux.out 2>linux.err
    wine "$windows" "picture.$format" >windows.out 2>windows.err
    if cmp -s linux.out windows.out && [[ -s linux.out ]]; then
        passed=$((passed + 1))
    else
        echo "FAIL: tilvane-convert picture.$format differs between Linux and Windows" \
            "($(head -c 200 linux.err) / $(head -c 200 windows.err))" >&2
        failed=$((failed + 1))
    fi
done

# The program needs no DLL beside it: copied alone into an empty folder, it converts.
mkdir alone
cp "$windows" alone/
if (cd alone && wine ./tilvane-convert.exe ../opaque.png >../alone.out 2>/dev/null) &&
    "$linux" opaque.png | cmp -s - alone.out; then
    passed=$((passed + 1))
else
    echo "FAIL: tilvane-convert.exe alone in an empty folder did not convert" >&2
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
((failed == 0))
