#!/usr/bin/env bash
# Packs the Windows programs into tilvane-<version>-windows-x86_64.zip: both programs, every DLL
# they load (found by reading the executables' and plugins' imports, recursively), the Qt
# plugins they load at run time (the windows platform and the picture formats), the licence and
# a short README. Unpacked anywhere, it runs from there; the check at the end runs it under wine
# from a folder of its own, with no search path set. Prints the zip's path.
# Usage: package_windows.sh BUILD_DIR QT_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
qt=$(realpath "$2")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=tilvane-$version-windows-x86_64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir -p "$folder/platforms" "$folder/imageformats"

# Where the DLLs a Windows program loads are found here: Qt's, and mingw-w64's runtimes.
dll_folders=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

imports() {
    x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'
}

# Copies every DLL the file imports that is not part of Windows itself, and theirs in turn.
copy_imports() {
    local dll found folder
    for dll in $(imports "$1"); do
        [[ -e $folder_root/$dll ]] && continue
        found=
        for folder in "${dll_folders[@]}"; do
            if [[ -e $folder/$dll ]]; then
                found=$folder/$dll
                break
            fi
        done
        # Not among them: a DLL of Windows itself (KERNEL32, USER32, msvcrt ...).
        [[ -n $found ]] || continue
        cp "$found" "$folder_root/$dll"
        copy_imports "$found"
    done
}

folder_root=$folder
cp "$build/app/tilvane.exe" "$build/cli/tilvane-convert.exe" "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/imageformats/"*.dll "$folder/imageformats/"
for file in "$folder"/*.exe "$folder"/platforms/*.dll "$folder"/imageformats/*.dll; do
    copy_imports "$file"
done
cp LICENSE "$folder/LICENSE.txt"
cat >"$folder/README.txt" <<TEXT
Tilvane $version for Windows

tilvane.exe: copy a picture in any program, paste it, mark a rectangle of 8 x 8 tiles and
convert it into a C array of tile data; copy the text back out.

tilvane-convert.exe: the same conversion from the command line; see tilvane-convert --help.

Both run from this folder, wherever it is; nothing needs installing.
TEXT
rm -f "$build/$name.zip"
(cd "$stage" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")

# The zip alone: unpacked into a folder of its own, with no search path, it runs.
check=$(mktemp -d)
trap 'rm -rf "$stage" "$check"' EXIT
(cd "$check" && cmake -E tar xf "$build/$name.zip")
export WINEPREFIX=$check/wine WINEARCH=win64 WINEDEBUG=-all
unset WINEPATH
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
reported=$(cd "$check/$name" && wine ./tilvane-convert.exe --version | tr -d '\r')
wineserver -k || true
[[ $reported == "tilvane-convert $version" ]] || {
    echo "package_windows.sh: the unpacked tilvane-convert.exe said '$reported'" >&2
    exit 1
}
echo "$build/$name.zip"
