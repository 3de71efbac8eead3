#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: first the normal
# build, then the browser version played in headless Chromium, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
for preset in default sanitize; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs" --timeout 300
  if [ "$preset" = default ]; then bash scripts/web_test.sh; fi
done
echo "== install check"
bash packaging/check_install.sh build
# The fuzz targets, for a short fixed time each, after everything else has passed.
bash scripts/fuzz.sh
