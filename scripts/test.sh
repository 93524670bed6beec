#!/usr/bin/env bash
# Builds and runs the whole test suite on a fresh Debian machine:
#  1. a clang build with AddressSanitizer and UndefinedBehaviorSanitizer that
#     runs the tests and every fuzz target for a bounded time;
#  2. the release build, whose test run comes last and prints the summary.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

scripts/install-deps.sh

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKRVVU_SANITIZE=ON -DKRVVU_FUZZ=ON -DKRVVU_BENCH=OFF -DKRVVU_WERROR=ON >/dev/null
cmake --build build-asan
if ! (cd build-asan && ctest --output-on-failure -j2 >ctest.log 2>&1); then
  tail -150 build-asan/ctest.log
  echo "sanitizer tests FAILED"
  exit 1
fi
tail -3 build-asan/ctest.log
scripts/run-fuzzers.sh build-asan "$FUZZ_SECONDS"

echo "== release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRVVU_WERROR=ON >/dev/null
cmake --build build
cd build && ctest --output-on-failure -j2
