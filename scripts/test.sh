#!/usr/bin/env bash
# Builds and runs the whole test suite on a fresh Debian machine:
#  1. a clang build with AddressSanitizer and UndefinedBehaviorSanitizer that
#     runs the tests and every fuzz target for a bounded time;
#  2. a clang build with ThreadSanitizer of the drawing test program only,
#     whose tests (ctest label "draw") fail on any TSan report;
#  3. the release build, whose test run comes last and prints the summary.
# KRVVU_REQUIRE_TOOLS=1: a test whose outside program (pdftoppm, Xvfb, ...)
# is missing fails instead of skipping (tests/support/RequireTool.h).
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-45}
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: clang 14's runtime takes a thread-local block
# that malloc happens to place 16 bytes past a page boundary for an old
# glibc's block with a header, reads a bogus range from before it, and its
# leak checker then crashes at exit after a test has passed. The option
# only turns that interception off; leak checking stays on.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp}
export KRVVU_REQUIRE_TOOLS=1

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

# Every test of the drawing test program carries the ctest label "draw"
# (tests/CMakeLists.txt), so a new one runs here without naming it. A TSan
# report ends its test with exit code 66 (halt_on_error, TSAN_OPTIONS above).
# One test is left out: it strokes huge circles with wide pens through
# QPainter, whose raster engine fills many spans on Qt's own worker threads
# and waits for them with a semaphore TSan cannot see (Qt is not built with
# -fsanitize=thread), so our reading of the painted pixels afterwards shows
# as a race with Qt's memset. It runs in the other two builds.
echo "== thread sanitizer build (drawing tests)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKRVVU_TSAN=ON -DKRVVU_BENCH=OFF -DKRVVU_WERROR=ON >/dev/null
cmake --build build-tsan --target test_draw
if ! (cd build-tsan && ctest -L '^draw$' -E '^RasterCanvas\.WideAndStyledPensFollowHugeCircles$' --no-tests=error --output-on-failure -j2 >ctest.log 2>&1); then
  tail -150 build-tsan/ctest.log
  echo "thread sanitizer tests FAILED"
  exit 1
fi
tail -3 build-tsan/ctest.log

echo "== release build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRVVU_WERROR=ON >/dev/null
cmake --build build
cd build && ctest --output-on-failure -j2
