#!/usr/bin/env bash
# Installs what is missing, builds Tilvane and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install_dependencies.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)" --target tilvane
exec build/dev/app/tilvane
