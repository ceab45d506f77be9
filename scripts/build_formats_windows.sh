#!/usr/bin/env bash
# Builds the picture formats' own libraries for Windows, once: libjpeg-turbo, giflib, libwebp and
# libtiff (over them and Debian's zlib for Windows) from Debian's source packages, cross-compiled
# with mingw-w64 as static libraries, so every format takes the same road as on Linux. They go
# into a cache folder beside Qt's, named by a hash of this recipe and the toolchain file, and are
# reused while both stay the same. Prints the folder. Usage: build_formats_windows.sh [CACHE_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
cache=${1:-${TILVANE_WINDOWS_CACHE:-$HOME/.cache/tilvane-windows}}
toolchain=$source_dir/cmake/mingw-w64-x86_64.cmake
zlib=(-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
    -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)

# No assembler for the SIMD parts: the C code gives the same pixels.
jpeg_configuration=(-DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF)
webp_configuration=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF
    -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF)
# The codecs a TIFF most often holds: none, LZW, PackBits, Deflate, JPEG, WebP. LZMA, Zstandard,
# LERC and JBIG, which Debian's Linux build also reads, are left out.
tiff_configuration=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF
    -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dwebp=ON
    -Dlzma=OFF -Dzstd=OFF -Dlerc=OFF -Djbig=OFF -Dlibdeflate=OFF -Dpixarlog=ON)
gif_sources=(dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_hash.c openbsd-reallocarray.c)

recipe_hash=$( (printf '%s\n' "${zlib[@]}" "${jpeg_configuration[@]}" "${webp_configuration[@]}" \
    "${tiff_configuration[@]}" "${gif_sources[@]}"; cat "$toolchain") | sha256sum | cut -c1-16)
source "$here/format_libraries.sh"
start_formats "$cache" "$recipe_hash"
target_cmake=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain")
c_compiler=(x86_64-w64-mingw32-gcc-posix -O2)
archiver=x86_64-w64-mingw32-ar

step sources apt-get source -qq libjpeg-turbo giflib libwebp tiff
cmake_library jpeg "$(ls -d "$work"/libjpeg-turbo-*/)" "${jpeg_configuration[@]}"
cmake_library webp "$(ls -d "$work"/libwebp-*/)" "${webp_configuration[@]}"
cmake_library tiff "$(ls -d "$work"/tiff-*/)" "${zlib[@]}" "${tiff_configuration[@]}"

# giflib has a Makefile for Unix alone; its library is these few files.
gif_source=$(ls -d "$work"/giflib-*/)
c_library gif "$gif_source" "${gif_sources[@]}"
cp "$gif_source/gif_lib.h" "$prefix/include/"

finish_formats
