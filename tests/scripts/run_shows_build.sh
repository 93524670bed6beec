#!/bin/sh
# scripts/run.sh lets the build's progress through: with a stand-in cmake
# that prints a build line and a stand-in program, both must reach the
# output, the build's before the program starts.
set -eu
repo=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/path" "$tmp/build/bin"
cat >"$tmp/path/cmake" <<'STUB'
#!/bin/sh
case "$1" in
  --build) echo "[1/2] Building CXX object src/plan/PlanReader.cpp.o" ;;
esac
exit 0
STUB
cat >"$tmp/build/bin/krvvu" <<'STUB'
#!/bin/sh
echo "program started with $*"
STUB
chmod +x "$tmp/path/cmake" "$tmp/build/bin/krvvu"
out=$(PATH="$tmp/path:$PATH" KRVVU_BUILD_DIR="$tmp/build" bash "$repo/scripts/run.sh" plan.pln 2>&1) || { echo "$out"; echo "FAIL: run.sh failed"; exit 1; }
echo "$out"
echo "$out" | grep -q "Building CXX object" || { echo "FAIL: the build's progress is hidden"; exit 1; }
echo "$out" | tail -1 | grep -q "program started with plan.pln" || { echo "FAIL: the program did not start last"; exit 1; }
echo "ok"
