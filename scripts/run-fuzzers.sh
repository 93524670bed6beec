#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each.
# usage: scripts/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build folder}
secs=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/make_fuzz_seeds" "$work/plan-seeds"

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
