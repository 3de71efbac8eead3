#!/usr/bin/env bash
# Plays game after game in a real window under Xvfb on one pinned core for MINUTES minutes
# and prints the resident memory every 30 s, then the game's --stats lines.
#
#   bench/window_soak.sh QUARROX [MINUTES] [CORE]
#
# Each round: Enter on the menu and on the instructions, thrust until the rocks take every
# life, wait out the promotion, Enter on the game-over screen (the advert break, then the
# countdown of the next game).
set -euo pipefail
prog=$(readlink -f "$1")
minutes=${2:-30}
core=${3:-3}
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
disp=":$(( 90 + RANDOM % 400 ))"
Xvfb "$disp" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do DISPLAY=$disp xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$disp
taskset -c "$core" "$prog" --stats --size 960x640 --data-dir "$work/data" >"$work/out" 2>"$work/err" &
pid=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
start=$(date +%s)
end=$(( start + minutes * 60 ))
rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
( while kill -0 "$pid" 2>/dev/null; do
    echo "rss t=$(( $(date +%s) - start ))s MiB $(rss)"
    sleep 30
  done ) &
sampler=$!
sleep 3
key() { xdotool key --window "$win" "$1" 2>/dev/null || true; }
while [ "$(date +%s)" -lt "$end" ]; do
  key Return; sleep 1        # menu -> instructions (or game over -> break)
  key Return; sleep 4        # instructions -> countdown -> play
  xdotool keydown --window "$win" Up 2>/dev/null || true
  sleep 50
  xdotool keyup --window "$win" Up 2>/dev/null || true
  sleep 12                   # the promotion, then the game-over screen
done
kill -TERM "$pid"
wait "$pid" || true
kill "$sampler" 2>/dev/null || true
cat "$work/out"
