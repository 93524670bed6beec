#!/usr/bin/env bash
# Installs what is missing and builds the release tree (build/, or
# KRVVU_BUILD_DIR), showing the build's progress: a first build takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${KRVVU_BUILD_DIR:-build}
scripts/install-deps.sh
echo "krvvu: configuring $BUILD_DIR"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRVVU_WERROR=ON >/dev/null
echo "krvvu: building (a first build takes several minutes)"
cmake --build "$BUILD_DIR"
