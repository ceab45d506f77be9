#!/usr/bin/env bash
# The installable Tilvane: validates the menu entry and the software-centre metadata, builds the
# Debian package with cpack, checks it with lintian, then installs it as a user would
# (apt-get install ./tilvane_*.deb), runs both programs from /usr/bin, opens the manual page,
# and removes the package again. Installing needs root; without it those steps are skipped.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

desktop_entry="$source_dir/resources/io.github.tilvane.Tilvane.desktop"
findings=$(desktop-file-validate "$desktop_entry" 2>&1) || fail "desktop-file-validate: $findings"
[[ -z $findings ]] || fail "desktop-file-validate has something to say: $findings"
echo "desktop-file-validate: no errors, no hints"

appstreamcli validate --no-net "$source_dir/resources/io.github.tilvane.Tilvane.metainfo.xml" ||
    fail "appstreamcli found errors or warnings"

rm -f "$build"/tilvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tilvane_*.deb)
[[ $(basename "$package") == tilvane_1.0.0.1_$(dpkg --print-architecture).deb ]] ||
    fail "unexpected package name $(basename "$package")"
dpkg-deb -f "$package" Depends | grep -q libqt6widgets6 || fail "no library dependencies found"
lintian --fail-on error,warning "$package" 2>&1 | grep -v '^running with root' || true
lintian --fail-on error,warning "$package" >/dev/null 2>&1 || fail "lintian found errors or warnings"
echo "lintian: no errors, no warnings on $(basename "$package")"

if ((EUID != 0)); then
    echo "not root: installing the package is left out"
    exit 0
fi
remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tilvane >/dev/null
}
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >/dev/null
trap remove_package EXIT
[[ $(/usr/bin/tilvane-convert --version) == "tilvane-convert 1.0.0.1" ]] ||
    fail "the installed tilvane-convert does not run"
man -w tilvane-convert >/dev/null || fail "man tilvane-convert finds no page"
man -w tilvane >/dev/null || fail "man tilvane finds no page"
MANWIDTH=80 man tilvane-convert 2>/dev/null | grep -q -- '--tiles' ||
    fail "the manual page does not describe --tiles"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
    ls /usr/share/icons/hicolor/$size/apps/io.github.tilvane.Tilvane.* >/dev/null ||
        fail "no $size icon installed"
done

source "$source_dir/tests/e2e/x_session.sh"
trap 'end_x_session; remove_package' EXIT
start_tilvane /usr/bin/tilvane
echo "installed: both programs run, the manual pages open, the icons are in place"
