#!/usr/bin/env bash
# A developer's quick loop: builds the dev preset and runs, in parallel, every test that needs
# no display server, Windows or fuzzing (the core's, the pictures', the window's offscreen and
# the command's). The whole test command, scripts/test.sh, runs the rest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install_dependencies.sh run test
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
ctest --preset dev --label-exclude e2e -j "$(nproc)"
