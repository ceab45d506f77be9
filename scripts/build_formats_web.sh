#!/usr/bin/env bash
# Builds the picture formats' own libraries for the web edition, once: zlib, libpng,
# libjpeg-turbo, giflib, libwebp and libtiff from Debian's source packages, compiled to
# WebAssembly by Emscripten as static libraries, so every format takes the same road as in
# tilvane-convert. They go into a cache folder named by a hash of this recipe and the compiler's
# version, and are reused while both stay the same. Prints the folder.
# Usage: build_formats_web.sh [CACHE_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${TILVANE_WEB_CACHE:-$HOME/.cache/tilvane-web}}
# Debian's Emscripten runs its tools under the system's node, which lacks Debian's acorn.
export NODE_PATH=/usr/share/nodejs
# Emscripten's toolchain, as emcmake names it, but with a node that runs its test programs (the
# configure checks' sizes of types): this node has fetch, which that Emscripten's programs
# would take for the browser's.
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
emulator="/usr/bin/node;--no-experimental-fetch"
# Small code first: the page loads the module over the network.
flags=(-Oz)
common=(-DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_C_FLAGS=${flags[*]}")
png_configuration=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DPNG_BUILD_ZLIB=OFF)
# No assembler for the SIMD parts: the C code gives the same pixels.
jpeg_configuration=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
    -DWITH_JPEG8=OFF)
webp_configuration=(-DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF
    -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF
    -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF
    -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_ENABLE_SIMD=OFF)
# The codecs a TIFF most often holds, as the Windows build reads them.
tiff_configuration=(-DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF
    -Dtiff-docs=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dwebp=ON -Dlzma=OFF -Dzstd=OFF -Dlerc=OFF
    -Djbig=OFF -Dlibdeflate=OFF -Dpixarlog=ON)
gif_sources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c openbsd-reallocarray.c)
zlib_sources=(adler32.c compress.c crc32.c deflate.c infback.c inffast.c inflate.c inftrees.c
    trees.c uncompr.c zutil.c)

recipe_hash=$( (printf '%s\n' "${flags[@]}" "${common[@]}" "${png_configuration[@]}" \
    "${jpeg_configuration[@]}" "${webp_configuration[@]}" "${tiff_configuration[@]}" \
    "${gif_sources[@]}" "${zlib_sources[@]}" "$emulator"; emcc --version | head -n 1) | sha256sum | cut -c1-16)
source "$here/format_libraries.sh"
start_formats "$cache" "$recipe_hash"
target_cmake=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator"
    -DCMAKE_FIND_ROOT_PATH="$prefix" "${common[@]}")
c_compiler=(emcc "${flags[@]}")
archiver=emar

step sources apt-get source -qq zlib libpng1.6 libjpeg-turbo giflib libwebp tiff
# zlib's own CMake project makes a shared library for Windows too, whose resources Debian's
# sources lack: its few C files are compiled as they are, as giflib's are.
zlib_source=$(ls -d "$work"/zlib-*/)
c_library z "$zlib_source" "${zlib_sources[@]}"
cp "$zlib_source/zlib.h" "$zlib_source/zconf.h" "$prefix/include/"
zlib_paths=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")
cmake_library png "$(ls -d "$work"/libpng1.6-*/)" "${zlib_paths[@]}" "${png_configuration[@]}"
cmake_library jpeg "$(ls -d "$work"/libjpeg-turbo-*/)" "${jpeg_configuration[@]}"
cmake_library webp "$(ls -d "$work"/libwebp-*/)" "${webp_configuration[@]}"
cmake_library tiff "$(ls -d "$work"/tiff-*/)" "${zlib_paths[@]}" "${tiff_configuration[@]}"

gif_source=$(ls -d "$work"/giflib-*/)
c_library gif "$gif_source" "${gif_sources[@]}"
cp "$gif_source/gif_lib.h" "$prefix/include/"

finish_formats
