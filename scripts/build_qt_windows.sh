#!/usr/bin/env bash
# Builds the Qt that the Windows programs run on, once: Qt 6.4.2 from Debian's own qt6-base
# source package, cross-compiled with mingw-w64, with only what Tilvane needs; and libpng from
# Debian's source package as a static library over Debian's zlib for Windows, so PNG takes the
# same road on both platforms. Both go into a cache folder outside the work tree, named by a
# hash of the recipe (the configuration below and the toolchain file): a changed recipe builds
# anew, an unchanged one is reused, and an empty cache always builds from nothing. Prints the
# folder. Usage: build_qt_windows.sh [CACHE_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
cache=${1:-${TILVANE_WINDOWS_CACHE:-$HOME/.cache/tilvane-windows}}
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake

# Debian's source leaves out src/3rdparty/wintab, so the windows platform plugin is built without
# tablet support (tabletevent off). With Direct2D off, Qt 6.4.2's windows plugin still refers to
# the DirectWrite 3 font database, which Qt Gui builds only with Direct2D: directwrite3 goes off
# too, and the plugin uses the GDI font database. OpenGL goes off as an input (INPUT_opengl=no):
# turning the feature off alone leaves dynamic OpenGL on, which the windows plugin then needs.
qt_configuration=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_zstd=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_freetype=ON -DFEATURE_testlib=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
)
png_configuration=(
    -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
)

recipe_hash=$( (printf '%s\n' "${qt_configuration[@]}" "${png_configuration[@]}"; cat "$toolchain") |
    sha256sum | cut -c1-16)
prefix=$cache/qt-6.4.2-$recipe_hash
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/work-$recipe_hash
rm -rf "$work" "$prefix"
mkdir -p "$work"
cd "$work"
step_logs=$work/
source "$here/step.sh"
# The sources as Debian ships them; apt-get source needs the deb-src entry the install script
# adds.
step sources apt-get source -qq qt6-base libpng1.6
qt_source=$(ls -d "$work"/qt6-base-*/)
png_source=$(ls -d "$work"/libpng1.6-*/)

step qt-configure cmake -S "$qt_source" -B "$work/qt-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_configuration[@]}"
step qt-build cmake --build "$work/qt-build" -j "$(nproc)"
step qt-install cmake --install "$work/qt-build"

step png-configure cmake -S "$png_source" -B "$work/png-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${png_configuration[@]}"
step png-build cmake --build "$work/png-build"
step png-install cmake --install "$work/png-build"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
