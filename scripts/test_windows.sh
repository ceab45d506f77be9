#!/usr/bin/env bash
# Runs the Windows build's tests under wine, in a wine prefix of the run's own: the core, the
# picture road, the window on Qt's offscreen platform and tilvane-convert.exe, which must also
# give the Linux build's bytes; then tilvane.exe on a real X server, through wine's clipboard.
# Usage: test_windows.sh BUILD_DIR QT_DIR LINUX_BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
qt=$(realpath "$2")
linux_build=$(realpath "$3")

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/wine WINEARCH=win64 WINEDEBUG=-all
# The DLLs the programs load: Qt's, and mingw-w64's C++ and threads runtimes.
export WINEPATH="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(windows_path /usr/x86_64-w64-mingw32/lib)"
# Wine hands a program no QT_ variable; it passes WINEQT_ ones on as QT_. The offscreen platform
# on Windows finds fonts only in one folder and falls back to none: the machine's TrueType
# fonts, among them the fixed-pitch ones the char map box asks for.
export WINEQT_PLUGIN_PATH=$(windows_path "$qt/plugins")
export WINEQT_QPA_FONTDIR=$(windows_path /usr/share/fonts/truetype/dejavu)
export WINEQT_FORCE_STDERR_LOGGING=1

# A persistent server makes each start about 0.1 s instead of 2.5 s; a first program started
# before ctest keeps wine's helpers from holding ctest's output pipes.
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k; rm -rf "$scratch"' EXIT
wineboot --init >/dev/null 2>&1
wine cmd /c exit
ctest --test-dir "$build" --output-on-failure -L 'core|picture|window|cli'
bash "$(dirname "$0")/../tests/windows/same_bytes_as_linux.sh" "$build" "$linux_build"
bash "$(dirname "$0")/../tests/windows/window_under_wine.sh" "$build" "$linux_build"
