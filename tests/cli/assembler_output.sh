#!/usr/bin/env bash
# tilvane-convert --format asm, through the real GNU assembler: the chars and the map assembled
# and their read-only section cut out (objcopy) are byte for byte what --format bin writes, with
# and without comments and unique tiles; --reverse reads the assembler text back into the same
# picture as the words. And --type: the C text compiles with the words given, and words that
# would change what it declares are refused in one line.
# Usage: assembler_output.sh TILVANE_CONVERT MAKE_TEST_PICTURE
set -uo pipefail
convert=$(realpath "$1")
make_test_picture=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$make_test_picture" sprite.png || exit 1
passed=0
failed=0
check() {
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "FAIL: $*" >&2
        failed=$((failed + 1))
    fi
}
assembled_equals() { # ASSEMBLER_TEXT WORDS
    as "$1" -o text.o && objcopy -O binary -j .rodata text.o text.bin && cmp -s text.bin "$2"
}

for flags in "" "--no-comments --lf" "-u --flips -t 2,1,20,10"; do
    # shellcheck disable=SC2086
    "$convert" $flags --format asm -o chars.s -m map.s sprite.png &&
        "$convert" $flags --format bin -o chars.words -m map.words sprite.png ||
        { check false "tilvane-convert $flags failed"; continue; }
    check assembled_equals chars.s chars.words
    check assembled_equals map.s map.words
    "$convert" --reverse chars.s -o from_text.png &&
        "$convert" --reverse chars.words --format bin -o from_words.png
    check cmp -s from_text.png from_words.png
    "$convert" --reverse chars.s --map map.s --columns 20 -o map_text.png &&
        "$convert" --reverse chars.words --map map.words --format bin --columns 20 -o map_words.png
    check cmp -s map_text.png map_words.png
done

# The declaration words compile as given, with no typedef of HWORD.
"$convert" --type "static const unsigned short" -u -o words.c -m map.c sprite.png
check cc -c -Wall -Werror -Wno-unused-const-variable -x c words.c -o words.o
check cc -c -Wall -Werror -Wno-unused-const-variable -x c map.c -o map.o
"$convert" --type "static const uint16_t" -o stdint.c sprite.png
check cc -c -Wall -Werror -Wno-unused-const-variable -include stdint.h -x c stdint.c -o stdint.o

refused() { # EXPECTED_LINE ARGUMENTS...
    local expected=$1
    shift
    "$convert" "$@" sprite.png >out.txt 2>err.txt
    [[ $? == 2 && ! -s out.txt && $(wc -l <err.txt) == 1 ]] && grep -qF -- "$expected" err.txt
}
for words in "static HWORD x; int" "a=b" "unsigned *" "static  HWORD" " static" $'static\nHWORD' \
    "static {"; do
    check refused "--type takes C identifiers or keywords separated by single spaces" \
        --type "$words"
done
check refused "--type goes with --format c, or with --header for --format asm: its words are C's." --type "static u16" --format asm
check refused "--type goes with --format c, or with --header for --format asm: its words are C's." --type "static u16" --format bin

echo "$passed passed, $failed failed"
((failed == 0))
