#!/usr/bin/env bash
# Writes the seed inputs of every fuzz target into WORK/<target>-seeds, made by
# our own seed programs, and the regression inputs kept in the repository.
# Sourced by run-fuzzers.sh and fuzz-long.sh, which set `build` and `work`.
# FUZZ_TARGETS lists the targets, each as "name:seed-folder".

fuzz_regressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/fuzz-regressions
# The minimised corpora of long runs (scripts/fuzz-long.sh), kept so that the
# next run starts where the last one ended.
fuzz_corpora=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/fuzz/corpus

FUZZ_TARGETS=(
  fuzz_plan_reader:plan-seeds
  fuzz_plan_records:records-seeds
  fuzz_packed_plan:packed-seeds
  fuzz_ini:ini-seeds
  fuzz_recent_list:recent-seeds
  fuzz_render:render-seeds
  fuzz_figure_library:figure-seeds
  fuzz_metafile:metafile-seeds
  fuzz_picture:picture-seeds
  fuzz_archive:archive-seeds
)

make_fuzz_seeds() {
  # make_fuzz_seeds also writes render-seeds, records-seeds and packed-seeds beside plan-seeds.
  "$build/bin/make_fuzz_seeds" "$work/plan-seeds"
  "$build/bin/make_figure_seeds" "$work/figure-seeds"
  "$build/bin/make_metafile_seeds" "$work/metafile-seeds"
  "$build/bin/make_picture_seeds" "$work/picture-seeds"
  "$build/bin/make_archive_seeds" "$work/archive-seeds"
  # A few settings files: a tidy one and a hand-edited one with odd bytes.
  mkdir -p "$work/ini-seeds" "$work/recent-seeds"
  printf '[DIMENSIONS]\r\nMetric Mode=1\r\nFontSize=0x0A\r\n\r\n[GENERAL PREFERENCES]\r\nUse Cross Hairs=0\r\nLast Plan Name=/home/jo/a.pln\r\n[MainForm]\r\nLeft=5000\r\n' \
    >"$work/ini-seeds/tidy.ini"
  printf '; edited\n[ window settings ]\n window color = $00FF00\nWindow Color=1\r[DRAWING FONT]\nDrawing Font="Arial,clRed,12,bu"\n[Dimensions]\nUSA Dim Type=258\n[broken\n=\n\001\377\n' \
    >"$work/ini-seeds/odd.ini"
  printf '/home/jo/Plans/House.pln\r\n/home/jo/Plans/house.PLN\r\n\r\nC:\\PLANS\\SHED.PLN\n/tmp/\351t\351.pln\r\r\n' \
    >"$work/recent-seeds/list.mru"
  # Every past finding is a seed too, so that a run starts from where they were.
  local entry target seeds
  for entry in "${FUZZ_TARGETS[@]}"; do
    target=${entry%%:*} seeds=${entry#*:}
    if [ -d "$fuzz_regressions/$target" ]; then
      mkdir -p "$work/$seeds"
      cp "$fuzz_regressions/$target"/* "$work/$seeds/"
    fi
    if [ -d "$fuzz_corpora/$target" ]; then
      mkdir -p "$work/$seeds"
      cp "$fuzz_corpora/$target"/* "$work/$seeds/"
    fi
  done
}
