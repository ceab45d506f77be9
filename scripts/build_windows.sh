#!/usr/bin/env bash
# Builds Tilvane for 64-bit Windows on this Linux machine: the Qt it runs on and the picture
# formats' libraries (once each, cached; see build_qt_windows.sh and build_formats_windows.sh),
# then both programs and their tests with mingw-w64. Prints the build folder.
# Usage: build_windows.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/windows}")
qt=$(bash scripts/build_qt_windows.sh)
formats=$(bash scripts/build_formats_windows.sh)
# The logs lie beside the build folder, which no other build may have made yet.
mkdir -p "$(dirname "$build")"

step_logs=$build.
source scripts/step.sh
step configure cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt;$formats" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCMAKE_BUILD_TYPE=Release -DTILVANE_WARNINGS_AS_ERRORS=ON \
    -DTILVANE_GOOGLETEST_SOURCE=/usr/src/googletest
step build cmake --build "$build" -j "$(nproc)"
echo "$build"
