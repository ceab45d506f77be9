#!/usr/bin/env bash
# Installs the Debian packages Tilvane needs to build, run and test, when any is missing.
# Does nothing when all are there; refreshes the package lists only when it must install.
set -euo pipefail

packages=(
    # build and unit tests
    g++ cmake make libgtest-dev libbenchmark-dev clang-format
    # the window
    qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core fonts-liberation
    # window tests that drag files onto the window through Qt's own platform events
    qt6-base-private-dev
    # the picture road: each format read by its own library
    libpng-dev zlib1g-dev libjpeg62-turbo-dev libgif-dev libtiff-dev libwebp-dev
    # the X clipboard read over a connection of Tilvane's own, with bounds
    libxcb1-dev
    # the X colour names that XPM pictures use, which picture/x11_colour_names.cpp is made from
    x11-common
    # Qt's TIFF and WebP readers, which the picture tests compare Tilvane's readers with
    qt6-image-formats-plugins
    # end-to-end tests on a real X server and clipboard: clipboard owners of the tests' own
    # (python3-xlib) and a real GTK application's clipboard (python3-gi, gir1.2-gtk-3.0)
    xvfb xdotool xclip python3-xlib python3-gi gir1.2-gtk-3.0
    # Tilvane on Wayland, and a real compositor with a clipboard for its end-to-end test
    qt6-wayland weston wl-clipboard imagemagick
    # timing whole runs of tilvane-convert for the benchmarks; memcheck on damaged pictures
    hyperfine time valgrind
    # installing and packaging: manual page, Debian package and its checks, menu entry and
    # software centre validators
    help2man dpkg-dev lintian desktop-file-utils appstream man-db
    # coverage-guided fuzzing of the conversion and the picture road
    clang libfuzzer-14-dev libclang-rt-14-dev
    # the Windows programs: mingw-w64 with POSIX threads, zlib for Windows, ninja for the Qt
    # build, Qt's host tools, wine to run the Windows tests, wixl for the installer
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    ninja-build qt6-base-dev-tools wine wine64 wixl
)

sudo_if_needed=()
if ((EUID != 0)); then
    sudo_if_needed=(sudo)
fi

# The Windows build compiles Qt and libpng from Debian's own source packages, which apt-get
# source fetches from a deb-src entry for the same archive.
sources_entry=/etc/apt/sources.list.d/tilvane-sources.sources
refresh=false
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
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
