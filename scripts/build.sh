#!/usr/bin/env bash
# Installs what is missing and builds the release tree in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRVVU_WERROR=ON >/dev/null
cmake --build build
