#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium as a landscape touch phone
# (tests/web/browser_play.py), with a house-advert server for its advert breaks. Screenshots and
# measurements go to build-web/browser-test/.
# Each part has a fixed time limit, so a stuck build or browser fails instead of hanging.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-web/browser-test
mkdir -p build-web
build_limit="${QUARROX_WEB_BUILD_LIMIT:-1800}"  # seconds; the libraries take ~5 min on 15 cores, ~10 on 2
# The page under test speaks to a house-advert server that the test starts on 127.0.0.1. Its
# port is compiled into the page, so it stays the same for one checkout (no rebuild from one
# run to the next) and differs between checkouts on one machine.
ad_port="${QUARROX_WEB_TEST_AD_PORT:-$((20000 + $(printf '%s' "$PWD" | cksum | cut -d' ' -f1) % 20000))}"
cmake --preset default >/dev/null
cmake --build --preset default --target quarrox_adserver >/dev/null
if ! QUARROX_AD_SERVER="127.0.0.1:$ad_port" timeout --kill-after=20 "$build_limit" bash scripts/web.sh \
  >build-web/build.log 2>&1; then
  echo "web test: FAILED: the web build failed or took over $build_limit s (see build-web/build.log)" >&2
  tail -n 5 build-web/build.log >&2
  exit 1
fi
rm -rf "$out"
# Debian's python3, where python3-websockets is installed.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
timeout --kill-after=20 660 "$python" tests/web/browser_play.py build-web/site "$out" \
  --ad-port "$ad_port" --ad-server build/quarrox_adserver --ad-font assets/fonts/Orbitron-Bold.ttf
