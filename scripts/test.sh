#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: formatting, the core, the
# window (offscreen), the end-to-end runs on a real X server, then the core and the window again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install_dependencies.sh

echo "== formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== build and test"
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev

echo "== conversion core and window under sanitizers"
cmake --preset sanitize
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize
