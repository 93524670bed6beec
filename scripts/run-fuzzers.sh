#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each, as many at
# once as there are cores (FUZZ_JOBS to use fewer), starting from the seeds
# our own programs write; each target's summary is printed as it ends.
# usage: scripts/run-fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=${1:?build folder}
secs=${2:-45}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/fuzz-seeds.sh"
make_fuzz_seeds

run() {
  local target=$1 seeds=$2
  mkdir -p "$work/$target-corpus" "$build/fuzz-findings"
  echo "fuzz: $target for ${secs}s"
  # -rss_limit_mb keeps a runaway allocation a failure instead of a stall.
  "$build/bin/$target" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/" "$work/$target-corpus" "$work/$seeds" >"$work/$target.log" 2>&1 || {
    tail -50 "$work/$target.log"
    echo "fuzz: $target FAILED"
    return 1
  }
  echo "  $(grep -E '^#[0-9]+.*cov:' "$work/$target.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+'), \
$(grep -E 'stat::number_of_executed_units' "$work/$target.log" | grep -oE '[0-9]+$') runs"
}

jobs=${FUZZ_JOBS:-$(nproc)}
running=0
failed=0
for entry in "${FUZZ_TARGETS[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  # Each target prints its lines at once when it ends, so that the lines of
  # two targets never interleave.
  (
    rc=0
    run "${entry%%:*}" "${entry#*:}" >"$work/${entry%%:*}.summary" 2>&1 || rc=$?
    cat "$work/${entry%%:*}.summary"
    exit $rc
  ) &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
