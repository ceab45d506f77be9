#!/usr/bin/env bash
# --header for real: a C program and a C++ program include the header and link the arrays the
# run wrote (C text compiled as C, assembler text assembled), several pictures with a map each,
# under GCC and clang with every warning an error; the data's own translation unit includes the
# header before the arrays. The programs print each array's length as the header declares it
# and as its defines give it, and its first and last words through the declaration, which must
# equal the values the text holds, counted here.
# Usage: header_builds.sh TILVANE_CONVERT CASES_FOLDER
set -uo pipefail
source "$(dirname "$(realpath "$0")")/checks.sh" "$1" "$2"
cp "$cases/screen.png" "$cases/tiles.png" .

# The values an array's text holds, one a line, C or assembler alike.
values() {
    grep -o '0x[0-9A-F]\{4\}' "$1"
}

# What the programs must print: each array's length in words twice, its first and last value.
expected() { # CHARS SCREEN_MAP TILES_MAP
    for file in "$@"; do
        local length
        length=$(values "$file" | wc -l)
        echo "$length $length $(values "$file" | head -n 1) $(values "$file" | tail -n 1)"
    done
}

cat >sizes.c <<'C'
#include "level.h"
#include <stdio.h>

/* An array's length as declared, as the defines give it, and its first and last words. */
static void show(size_t declared, size_t defined, const uint16_t* words) {
    printf("%zu %zu 0x%04X 0x%04X\n", declared, defined, words[0], words[declared - 1]);
}

#define LENGTH(array) (sizeof array / sizeof array[0])

int main(void) {
    show(LENGTH(chCharMap), (size_t)chCharMap_CHARS * 8, chCharMap);
    show(LENGTH(screenMap), (size_t)screenMap_WIDTH * screenMap_HEIGHT, screenMap);
    show(LENGTH(tilesMap), (size_t)tilesMap_WIDTH * tilesMap_HEIGHT, tilesMap);
    return screenMap_BASE + tilesMap_BASE;
}
C
cp sizes.c sizes.cpp
cat >data.c <<'C'
#include "level.h"
#include "chars.txt"
#include "screen_map.txt"
#include "tiles_map.txt"
C

flags=(-Wall -Wextra -Werror)
"$convert" --area picture -u -m %s_map.txt --type "const uint16_t" --header level.h -o chars.txt \
    screen.png tiles.png || check "C text with --header" false
for compilers in "gcc g++" "clang clang++"; do
    read -r cc cxx <<<"$compilers"
    "$cc" "${flags[@]}" -c data.c -o data.o || check "$cc: the C text with its header" false
    "$cc" "${flags[@]}" sizes.c data.o -o c_program &&
        check "$cc: C reads the C text's sizes" \
            "diff <(./c_program) <(expected chars.txt screen_map.txt tiles_map.txt)"
    "$cxx" "${flags[@]}" -x c++ sizes.cpp -x none data.o -o cxx_program &&
        check "$cxx: C++ reads the C text's sizes" \
            "diff <(./cxx_program) <(expected chars.txt screen_map.txt tiles_map.txt)"
done

# Assembler text has no type of its own: --type gives the header's.
"$convert" --area picture -u --flips -m %s_map.s --format asm --type "const uint16_t" \
    --header level.h -o chars.s screen.png tiles.png || check "assembler with --header" false
# The text names no stack: the objects are told theirs is not executable.
as --noexecstack chars.s -o chars.o && as --noexecstack screen_map.s -o screen_map.o &&
    as --noexecstack tiles_map.s -o tiles_map.o ||
    check "the assembler text assembles" false
for compilers in "gcc g++" "clang clang++"; do
    read -r cc cxx <<<"$compilers"
    "$cc" "${flags[@]}" sizes.c chars.o screen_map.o tiles_map.o -o c_program &&
        check "$cc: C reads the assembler text's sizes" \
            "diff <(./c_program) <(expected chars.s screen_map.s tiles_map.s)"
    "$cxx" "${flags[@]}" -x c++ sizes.cpp -x none chars.o screen_map.o tiles_map.o -o cxx_program &&
        check "$cxx: C++ reads the assembler text's sizes" \
            "diff <(./cxx_program) <(expected chars.s screen_map.s tiles_map.s)"
done

echo "$passed passed, $failures failed"
((failures == 0 && passed == 8))
