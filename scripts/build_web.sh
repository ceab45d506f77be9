#!/usr/bin/env bash
# Builds the web edition: installs what is missing (Emscripten, from Debian), the format
# libraries for WebAssembly once (scripts/build_formats_web.sh, cached), then the module and the
# page. Prints, as its last line, the folder that holds the page (its index.html), which any
# static file server serves. Usage: build_web.sh [BUILD_DIR] (default build/web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${1:-$source_dir/build/web}
# Debian's Emscripten runs its tools under the system's node, which lacks Debian's acorn.
export NODE_PATH=/usr/share/nodejs
bash "$here/install_dependencies.sh" web >&2
formats=$(bash "$here/build_formats_web.sh" | tail -n 1)
cmake -S "$source_dir" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DTILVANE_WEB=ON -DBUILD_TESTING=OFF \
    -DTILVANE_WARNINGS_AS_ERRORS=ON -DCMAKE_PREFIX_PATH="$formats" \
    -DCMAKE_FIND_ROOT_PATH="$formats" >&2
cmake --build "$build" -j "$(nproc)" >&2
echo "$build/web/site"
