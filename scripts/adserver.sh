#!/usr/bin/env bash
# Builds the house-advert server and runs it on 127.0.0.1 with a sample advert (drawn by the
# server tool itself the first time), so that the game shows real adverts locally. Ctrl-C stops it.
#
#   bash scripts/adserver.sh [port]          (default port 8642)
#
# Then build the game with the matching setting, in another terminal:
#   cmake --preset default -DQUARROX_AD_SERVER=127.0.0.1:8642 && bash scripts/play.sh
# Edit build/adserver-sample/ads.json (or point --root elsewhere) to serve other adverts; an
# empty "adverts" list answers "no fill".
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8642}"
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quarrox_adserver
sample=build/adserver-sample
args=(--root "$sample" --host 127.0.0.1 --port "$port")
if [ ! -f "$sample/ads.json" ]; then
  args+=(--make-sample --font assets/fonts/Orbitron-Bold.ttf)
fi
exec ./build/quarrox_adserver "${args[@]}"
