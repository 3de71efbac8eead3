#!/usr/bin/env bash
# Plays one game in a real window under Xvfb on one pinned core and prints, per screen, the
# frames per second and the frame work (median, p99, processor ms per frame) that the game's
# own --stats measured, with the resident memory at the menu and in play.
#
#   bench/window_screens.sh QUARROX [CORE] [WxH]
#
# Needs Xvfb and xdotool (scripts/deps.sh installs them). The window uses the renderer the
# game picks on this machine (SDL's software renderer over Xvfb's llvmpipe GL).
set -euo pipefail
prog=$(readlink -f "$1")
core=${2:-3}
size=${3:-960x640}
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=bench/window_session.sh
source "$(dirname "$0")/window_session.sh"
start_display

rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
key() { xdotool key --window "$win" "$1"; }

start_window "$core" --stats --size "$size" --data-dir "$work/data"
sleep 2.5                              # the splash
sleep 8; echo "rss menu MiB $(rss $pid)"
key Return; sleep 2                    # the instructions
key Return; sleep 4                    # the countdown, then play
xdotool keydown --window "$win" Up     # thrust about the field until the rocks take every life
for i in $(seq 12); do
  sleep 5
  [ "$i" = 2 ] && echo "rss play MiB $(rss $pid)"
done
xdotool keyup --window "$win" Up
echo "rss late MiB $(rss $pid)"
sleep 12                               # the promotion, then the game-over screen
sleep 6
echo "rss end MiB $(rss $pid)"
kill -TERM "$pid"
wait "$pid" || true
cat "$work/out"
