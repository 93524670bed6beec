#!/usr/bin/env bash
# Builds krvvu and opens it on the bundled sample plan (or on the plans given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
if [ $# -eq 0 ]; then
  set -- build/share/krvvu/Data/Startup.Pln
fi
exec build/bin/krvvu "$@"
