#!/usr/bin/env bash
# Builds Tilvane for 64-bit Windows on this Linux machine: the Qt it runs on (once, cached; see
# build_qt_windows.sh), then both programs and their tests with mingw-w64, then the zip that
# runs from any folder. Prints the build folder.
# Usage: build_windows.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build/windows}")
qt=$(bash scripts/build_qt_windows.sh)

cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DCMAKE_BUILD_TYPE=Release -DTILVANE_WARNINGS_AS_ERRORS=ON >"$build.configure.log"
cmake --build "$build" -j "$(nproc)" >"$build.build.log"
echo "$build"
