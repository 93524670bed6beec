#!/usr/bin/env bash
# A long fuzzing run: every target of a fuzz build for MINUTES each, as many
# targets at once as there are cores (FUZZ_JOBS to use fewer), then a table of
# executions, covered edges and findings per target.
# usage: scripts/fuzz-long.sh MINUTES [BUILD_DIR]
# The grown corpora stay in BUILD_DIR/fuzz-long/<target>-corpus (a later run
# goes on from them), minimised into <target>-min; findings (crash-*, leak-*,
# timeout-*, oom-*, slow-unit-*) go to BUILD_DIR/fuzz-long/<target>-findings.
# A target that stops on a finding is started again until its time is up.
# FUZZ_ONLY="fuzz_a fuzz_b" runs just those targets.
set -uo pipefail
# The font libraries' caches live until exit; as in the test runs, they are
# not findings.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0}
minutes=${1:?minutes per target}
build=${2:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
out=$build/fuzz-long
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/fuzz-seeds.sh"
make_fuzz_seeds
if [ -n "${FUZZ_ONLY:-}" ]; then
  chosen=()
  for entry in "${FUZZ_TARGETS[@]}"; do
    case " $FUZZ_ONLY " in *" ${entry%%:*} "*) chosen+=("$entry") ;; esac
  done
  FUZZ_TARGETS=("${chosen[@]}")
fi

fuzz_one() {
  local target=$1 seeds=$2
  local corpus=$out/$target-corpus findings=$out/$target-findings log=$out/$target.log
  mkdir -p "$corpus" "$findings"
  : >"$log"
  local end=$((SECONDS + minutes * 60)) left
  while left=$((end - SECONDS)) && [ "$left" -gt 0 ]; do
    "$build/bin/$target" -max_total_time="$left" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$work/$seeds" >>"$log" 2>&1 || sleep 1
  done
  rm -rf "$out/$target-min"
  mkdir -p "$out/$target-min"
  "$build/bin/$target" -merge=1 -rss_limit_mb=2048 -timeout=10 "$out/$target-min" "$corpus" \
    >"$out/$target-merge.log" 2>&1
}

running=0
for entry in "${FUZZ_TARGETS[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "fuzz-long: $entry for ${minutes} min"
  fuzz_one "${entry%%:*}" "${entry#*:}" &
  running=$((running + 1))
done
wait

printf '%-22s %12s %8s %8s %8s %s\n' target executions edges features corpus findings
for entry in "${FUZZ_TARGETS[@]}"; do
  target=${entry%%:*}
  log=$out/$target.log
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | awk '{s += $2} END {print s + 0}')
  last=$(grep -E '^#[0-9]+.*cov:' "$log" | tail -1)
  edges=$(grep -oE 'cov: [0-9]+' <<<"$last" | awk '{print $2}')
  features=$(grep -oE 'ft: [0-9]+' <<<"$last" | awk '{print $2}')
  corpus=$(find "$out/$target-min" -type f | wc -l)
  found=$(find "$out/$target-findings" -type f | wc -l)
  printf '%-22s %12s %8s %8s %8s %s\n' "$target" "$runs" "${edges:-?}" "${features:-?}" "$corpus" "$found"
done
