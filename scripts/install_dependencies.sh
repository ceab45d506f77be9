#!/usr/bin/env bash
# Installs the Debian packages Tilvane needs, by purpose, when any is missing: to build and run
# it (run), to test and package it (test), to fuzz it (fuzz), to build and test it for Windows
# (windows), to build and test the web edition (web). Usage: install_dependencies.sh [GROUP...],
# every group without any. Does nothing
# when all are there; refreshes the package lists only when it must install.
set -euo pipefail

# The packages by purpose; the groups named as arguments are installed, every group without any.
# run: building and running the window and tilvane-convert
run=(
    g++ cmake make
    # the window, and its fonts
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core fonts-liberation
    # the picture road: each format read by its own library, linked in whole by tilvane-convert
    libpng-dev zlib1g-dev libjpeg62-turbo-dev libgif-dev libtiff-dev libwebp-dev
    # the X clipboard read over a connection of Tilvane's own, with bounds
    libxcb1-dev
    # Tilvane on Wayland
    qt6-wayland
)
# test: the tests, the benchmarks, the manual pages and the Debian package with its checks
test=(
    libgtest-dev libbenchmark-dev clang-format
    # window tests that drag files onto the window through Qt's own platform events
    qt6-base-private-dev
    # the X colour names that XPM pictures use, which picture/x11_colour_names.cpp is made from
    x11-common
    # Qt's TIFF and WebP readers, which the picture tests compare Tilvane's readers with
    qt6-image-formats-plugins
    # end-to-end tests on a real X server and clipboard: clipboard owners of the tests' own
    # (python3-xlib) and a real GTK application's clipboard (python3-gi, gir1.2-gtk-3.0)
    xvfb xdotool xclip python3-xlib python3-gi gir1.2-gtk-3.0
    # a real Wayland compositor with a clipboard for its end-to-end test
    weston wl-clipboard imagemagick
    # timing whole runs of tilvane-convert for the benchmarks; memcheck on damaged pictures
    hyperfine time valgrind
    # --depfile read by ninja as by make; ninja also builds Qt for Windows
    ninja-build
    # the headers --header writes, compiled by clang as well as by GCC
    clang
    # installing and packaging: manual page, Debian package and its checks, menu entry and
    # software centre validators
    help2man dpkg-dev lintian desktop-file-utils appstream man-db
)
# fuzz: coverage-guided fuzzing of the conversion and the picture road
fuzz=(clang libfuzzer-14-dev libclang-rt-14-dev)
# windows: mingw-w64 with POSIX threads, zlib for Windows, Qt's host tools, wine to run the
# Windows tests, wixl for the installer; Qt and libpng come from Debian's source packages
windows=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    qt6-base-dev-tools wine wine64 wixl
)

# web: Emscripten for the web edition, its format libraries from Debian's source packages, and
# the browsers its tests drive (X clipboard and keys as for the window's end-to-end tests)
web=(emscripten chromium chromium-driver firefox-esr python3-websocket xvfb xdotool xclip)

groups=("$@")
if ((${#groups[@]} == 0)); then
    groups=(run test fuzz windows web)
fi
packages=()
sources_wanted=false
for group in "${groups[@]}"; do
    case $group in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${test[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    windows)
        packages+=("${windows[@]}")
        sources_wanted=true
        ;;
    web)
        packages+=("${web[@]}")
        sources_wanted=true
        ;;
    *)
        echo "$(basename "$0"): no group '$group' (run, test, fuzz, windows, web)" >&2
        exit 2
        ;;
    esac
done

sudo_if_needed=()
if ((EUID != 0)); then
    sudo_if_needed=(sudo)
fi

# The Windows and web builds compile libraries from Debian's own source packages, which apt-get
# source fetches from a deb-src entry for the same archive.
sources_entry=/etc/apt/sources.list.d/tilvane-sources.sources
refresh=false
if [[ $sources_wanted == true ]] &&
    ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
        'Suites: bookworm bookworm-updates' 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
        "${sudo_if_needed[@]}" tee "$sources_entry" >/dev/null
    refresh=true
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    if [[ $refresh == true ]]; then
        "${sudo_if_needed[@]}" apt-get update
    fi
    exit 0
fi

echo "Installing: ${missing[*]}"
"${sudo_if_needed[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_if_needed[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
