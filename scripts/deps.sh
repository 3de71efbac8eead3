#!/usr/bin/env bash
# Installs the Debian packages that the build, the game and the tests need.
# Idempotent: does nothing when every package is already there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libbox2d-dev libsndfile1-dev
  nlohmann-json3-dev libcurl4-openssl-dev libcairo2-dev libcpp-httplib-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream file
  clang-14 libclang-rt-14-dev
  # The browser build (scripts/web.sh): its compiler, its libraries' Debian sources unpacked
  # and configured, the image and compression tools that make the site small, and the headless
  # browser with its DevTools client for the test.
  emscripten dpkg-dev autotools-dev chromium python3-websockets pngquant brotli
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
