#!/usr/bin/env bash
# Installs what building and running need, when missing, builds Tilvane and tilvane-convert
# and starts Tilvane.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install_dependencies.sh run
# The tests and the manual pages need what the run group leaves out.
cmake --preset dev -DBUILD_TESTING=OFF -DTILVANE_MANUAL_PAGES=OFF
cmake --build --preset dev -j "$(nproc)" --target tilvane tilvane-convert
exec build/dev/app/tilvane
