#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: formatting, the core, the
# window (offscreen), the command-line converter, the end-to-end runs on a real X server, the
# Debian package, then the core, the window and the converter again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows build's tests under wine, the web edition in real
# browsers, and last the fuzz targets for a minute each.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install_dependencies.sh

echo "== formatting"
# The command-line cases' expected files are data, whatever their names end in.
git ls-files -z '*.cpp' '*.h' ':!:tests/cli/cases/*' | xargs -0 clang-format --dry-run --Werror

echo "== build and test"
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev

echo "== the installable package: validators, lintian, installed and run"
bash tests/package/check_package.sh build/dev

echo "== conversion core and window under sanitizers"
cmake --preset sanitize
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize

echo "== Windows: Qt for Windows (built once, then cached), both programs and their tests under wine"
windows_build=$(bash scripts/build_windows.sh)
windows_qt=$(bash scripts/build_qt_windows.sh)
bash scripts/test_windows.sh "$windows_build" "$windows_qt" build/dev
bash scripts/package_windows.sh "$windows_build" "$windows_qt"

echo "== the web edition: its format libraries (built once, then cached), the page in a real browser"
web_site=$(bash scripts/build_web.sh | tail -n 1)
bash tests/web/check_web.sh "$web_site" build/dev/cli/tilvane-convert

echo "== fuzzing: each target for ${TILVANE_FUZZ_SECONDS:-60} s"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz
