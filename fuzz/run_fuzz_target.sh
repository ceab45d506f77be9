#!/usr/bin/env bash
# Runs one fuzz target for TILVANE_FUZZ_SECONDS (60 by default) from its seeds, which include
# the reproducers of earlier findings. A finding stops the run with a failure and leaves its
# input in WORK/findings: add it to the seeds as a regression case once it is mended.
# Usage: run_fuzz_target.sh TARGET SEEDS WORK
set -euo pipefail

target=$1
seeds=$2
work=$3
seconds=${TILVANE_FUZZ_SECONDS:-60}
mkdir -p "$work/corpus" "$work/findings"
# Qt's image readers report every broken picture on standard error; the fuzzer makes millions.
export QT_LOGGING_RULES="qt.gui.imageio*=false;default.warning=false"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$work/corpus" "$seeds"
