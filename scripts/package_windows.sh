#!/usr/bin/env bash
# Packs the Windows programs into tilvane-<version>-windows-x86_64.zip: both programs, every DLL
# they load (found by reading the executables' and plugins' imports, recursively), the Qt
# plugins they load at run time (the windows platform and the picture formats), the licence and
# a short README. Unpacked anywhere, it runs from there. Beside it the installer,
# tilvane-<version>-windows-x86_64.msi (wixl), with a Start-menu entry and its uninstall entry.
# The checks at the end run the unpacked zip under wine from a folder of its own with no search
# path set, and install, run and uninstall the installer silently in a fresh wine prefix.
# Prints the two files' paths.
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
# Both programs carry the version record (as UTF-16 strings in their resources).
for program in app/tilvane.exe cli/tilvane-convert.exe; do
    strings -el "$build/$program" | grep -qx "$version" || {
        echo "package_windows.sh: $program carries no version record $version" >&2
        exit 1
    }
done
cp "$build/app/tilvane.exe" "$build/cli/tilvane-convert.exe" "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/imageformats/"*.dll "$folder/imageformats/"
for file in "$folder"/*.exe "$folder"/platforms/*.dll "$folder"/imageformats/*.dll; do
    copy_imports "$file"
done
cp LICENSE "$folder/LICENSE.txt"
cp resources/third-party-licences.txt "$folder/THIRD-PARTY-LICENCES.txt"
cat >"$folder/README.txt" <<TEXT
Tilvane $version for Windows

tilvane.exe: copy a picture in any program, paste it, mark a rectangle of 8 x 8 tiles and
convert it into a C array of tile data; copy the text back out.

tilvane-convert.exe: the same conversion from the command line; see tilvane-convert --help.

Both run from this folder, wherever it is; nothing needs installing.
TEXT
rm -f "$build/$name.zip" "$build/$name.msi"
(cd "$stage" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")
(cd "$stage" && find "$name" -type f | wixl-heat --var var.SourceDir -p "$name/" --win64 \
    --component-group ProgramFiles --directory-ref INSTALLDIR >"$stage/files.wxs")
(cd "$stage" && wixl --arch x64 -D Version="$version" -D SourceDir="$name" -D Win64=yes \
    -o "$build/$name.msi" "$OLDPWD/resources/windows/installer.wxs" files.wxs)

# The zip alone: unpacked into a folder of its own, with no search path, it runs.
check=$(mktemp -d)
trap 'rm -rf "$stage" "$check"' EXIT
(cd "$check" && cmake -E tar xf "$build/$name.zip")
export WINEPREFIX=$check/wine WINEARCH=win64 WINEDEBUG=-all
unset WINEPATH
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1
fail() {
    echo "package_windows.sh: $*" >&2
    wineserver -k || true
    exit 1
}
reported=$(cd "$check/$name" && wine ./tilvane-convert.exe --version | tr -d '\r')
[[ $reported == "tilvane-convert $version" ]] ||
    fail "the unpacked tilvane-convert.exe said '$reported'"

# The installer, silently: installed, the program runs from Program Files and the Start menu has
# its entry; uninstalled, both are gone.
installed='C:\Program Files\Tilvane'
msi=$(winepath -w "$build/$name.msi")
wine msiexec /i "$msi" /qn || fail "the silent install failed"
unix_installed=$(winepath -u "$installed")
# The Start menu is the machine's or the user's, as the system places it.
menu_entry() { find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Tilvane/Tilvane.lnk'; }
[[ -f $unix_installed/tilvane.exe && -n $(menu_entry) ]] ||
    fail "the install left no program or no Start-menu entry"
reported=$(wine "$installed\tilvane-convert.exe" --version | tr -d '\r')
[[ $reported == "tilvane-convert $version" ]] ||
    fail "the installed tilvane-convert.exe said '$reported'"
wine msiexec /x "$msi" /qn || fail "the silent uninstall failed"
[[ ! -e $unix_installed/tilvane.exe && -z $(menu_entry) ]] ||
    fail "the uninstall left the program or its Start-menu entry"
wineserver -k || true
echo "$build/$name.zip"
echo "$build/$name.msi"
