#!/usr/bin/env bash
# The installable Tilvane: validates the menu entry and the software-centre metadata, builds the
# Debian package with cpack, checks it with lintian, asks apt whether it would install here, then
# unpacks it into a scratch root and runs both programs from there, opens the manual pages and
# finds the icons. The machine's own installation is never touched: a tilvane package the user
# has installed stays as it is.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"

desktop_entry="$source_dir/resources/io.github.tilvane.Tilvane.desktop"
findings=$(desktop-file-validate "$desktop_entry" 2>&1) || fail "desktop-file-validate: $findings"
[[ -z $findings ]] || fail "desktop-file-validate has something to say: $findings"
echo "desktop-file-validate: no errors, no hints"

appstreamcli validate --no-net "$build/resources/generated/io.github.tilvane.Tilvane.metainfo.xml" ||
    fail "appstreamcli found errors or warnings"
grep -qF "<release version=\"$version\"" \
    "$build/resources/generated/io.github.tilvane.Tilvane.metainfo.xml" ||
    fail "the metainfo names no release $version"

rm -f "$build"/tilvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tilvane_*.deb)
[[ $(basename "$package") == tilvane_${version}_$(dpkg --print-architecture).deb ]] ||
    fail "unexpected package name $(basename "$package")"
dpkg-deb -f "$package" Depends | grep -q libqt6widgets6 || fail "no library dependencies found"
lintian --fail-on error,warning "$package" 2>&1 | grep -v '^running with root' || true
lintian --fail-on error,warning "$package" >/dev/null 2>&1 || fail "lintian found errors or warnings"
echo "lintian: no errors, no warnings on $(basename "$package")"

# Every dependency resolves from the machine's archive; nothing is installed.
apt-get install --simulate -qq "$package" >/dev/null 2>&1 ||
    fail "apt-get cannot resolve the package's dependencies"

source "$source_dir/tests/e2e/x_session.sh"
root="$work/root"
dpkg-deb -x "$package" "$root"
[[ $("$root/usr/bin/tilvane-convert" --version) == "tilvane-convert $version" ]] ||
    fail "the packaged tilvane-convert does not run"
for page in tilvane-convert tilvane; do
    [[ -f $root/usr/share/man/man1/$page.1.gz ]] || fail "no manual page for $page"
done
MANWIDTH=80 man -l "$root/usr/share/man/man1/tilvane-convert.1.gz" 2>/dev/null |
    grep -q -- '--tiles' || fail "the manual page does not describe --tiles"
MANWIDTH=80 man -l "$root/usr/share/man/man1/tilvane.1.gz" 2>/dev/null | grep -q "Tilvane $version" ||
    fail "the window's manual page does not give version $version"
zcat "$root/usr/share/doc/tilvane/changelog.gz" | head -n 1 | grep -qF "tilvane ($version)" ||
    fail "the changelog does not start with version $version"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
    ls "$root"/usr/share/icons/hicolor/$size/apps/io.github.tilvane.Tilvane.* >/dev/null ||
        fail "no $size icon in the package"
done
start_tilvane "$root/usr/bin/tilvane"
echo "packaged: both programs run, the manual pages open, the icons are in place"
