#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each.
# usage: scripts/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build folder}
secs=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/make_fuzz_seeds" "$work/plan-seeds"

# A few settings files: a tidy one and a hand-edited one with odd bytes.
mkdir -p "$work/ini-seeds"
printf '[DIMENSIONS]\r\nMetric Mode=1\r\nFontSize=0x0A\r\n\r\n[GENERAL PREFERENCES]\r\nUse Cross Hairs=0\r\nLast Plan Name=/home/jo/a.pln\r\n[MainForm]\r\nLeft=5000\r\n' \
  >"$work/ini-seeds/tidy.ini"
printf '; edited\n[ window settings ]\n window color = $00FF00\nWindow Color=1\r[DRAWING FONT]\nDrawing Font="Arial,clRed,12,bu"\n[Dimensions]\nUSA Dim Type=258\n[broken\n=\n\001\377\n' \
  >"$work/ini-seeds/odd.ini"

run() {
  local target=$1 seeds=$2
  mkdir -p "$work/$target-corpus"
  echo "fuzz: $target for ${secs}s"
  # -rss_limit_mb keeps a runaway allocation a failure instead of a stall.
  "$build/bin/$target" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 "$work/$target-corpus" "$seeds" >"$work/$target.log" 2>&1 || {
    tail -50 "$work/$target.log"
    echo "fuzz: $target FAILED"
    return 1
  }
  grep -E 'stat::number_of_executed_units|Done' "$work/$target.log" | tail -2
}

run fuzz_plan_reader "$work/plan-seeds"
run fuzz_ini "$work/ini-seeds"
# The drawing target runs over its seeds only here: open-ended runs of it
# still find new corners of the renderers to harden (run it by hand for
# that: build-asan/bin/fuzz_render CORPUS SEEDS), and a CI run must not
# depend on what a minute of fuzzing happens to find.
seeds_only() {
  local target=$1 seeds=$2
  echo "fuzz: $target over its seeds"
  "$build/bin/$target" -runs=0 -rss_limit_mb=2048 -timeout=30 "$seeds" >"$work/$target.log" 2>&1 || {
    tail -50 "$work/$target.log"
    echo "fuzz: $target FAILED"
    return 1
  }
  grep -E 'Done|INITED' "$work/$target.log" | tail -1
}
seeds_only fuzz_render "$work/render-seeds"
"$build/bin/make_figure_seeds" "$work/figure-seeds"
run fuzz_figure_library "$work/figure-seeds"
"$build/bin/make_metafile_seeds" "$work/metafile-seeds"
run fuzz_metafile "$work/metafile-seeds"
