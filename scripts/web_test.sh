#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium as a landscape touch phone
# (tests/web/browser_play.py). Screenshots and measurements go to build-web/browser-test/.
# Each part has a fixed time limit, so a stuck build or browser fails instead of hanging.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-web/browser-test
mkdir -p build-web
build_limit="${QUARROX_WEB_BUILD_LIMIT:-1800}"  # seconds; the libraries take ~5 min on 15 cores, ~10 on 2
if ! timeout --kill-after=20 "$build_limit" bash scripts/web.sh >build-web/build.log 2>&1; then
  echo "web test: FAILED: the web build failed or took over $build_limit s (see build-web/build.log)" >&2
  tail -n 5 build-web/build.log >&2
  exit 1
fi
rm -rf "$out"
# Debian's python3, where python3-websockets is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
timeout --kill-after=20 660 "$python" tests/web/browser_play.py build-web/site "$out"
