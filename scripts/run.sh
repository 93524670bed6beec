#!/usr/bin/env bash
# Builds krvvu and opens it on the bundled sample plan (or on the plans given).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KRVVU_BUILD_DIR:-build}
scripts/build.sh
if [ $# -eq 0 ]; then
  set -- "$BUILD_DIR/share/krvvu/Data/Startup.Pln"
fi
exec "$BUILD_DIR/bin/krvvu" "$@"
