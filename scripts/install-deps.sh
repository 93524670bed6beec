#!/usr/bin/env bash
# Installs the Debian packages krvvu needs to build, test and run.
# Idempotent: when every package is present it does nothing slow.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  # libraries
  qt6-base-dev qt6-svg-dev libxkbcommon-dev libzip-dev libjpeg-dev libgif-dev libimagequant-dev
  fonts-liberation2 qt6-qpa-plugins
  # the print manager asks CUPS about printers, papers, trays and resolutions
  libcups2-dev
  # tests and benchmarks; programs the tests run: pdftoppm (poppler-utils), rsvg-convert (librsvg2-bin),
  # Xvfb (xvfb), xdotool, import, convert and compare (imagemagick)
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xdotool imagemagick python3-ezdxf librecad emf2svg librsvg2-bin
  cups printer-driver-cups-pdf
  # the desktop integration: launchers, the plan file type, the desktop folder
  xdg-utils xdg-user-dirs shared-mime-info desktop-file-utils libglib2.0-bin
  # installing and packaging: AppStream's validator, man, and the Debian package tools
  appstream man-db dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
