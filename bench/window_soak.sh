#!/usr/bin/env bash
# Plays game after game in a real window (960 x 640) under Xvfb on one pinned core for
# MINUTES minutes and prints the resident memory every 30 s, then the game's --stats lines
# (one per screen, so they show which screens the rounds went through).
#
#   bench/window_soak.sh QUARROX [MINUTES] [CORE]
#
# Each round: play from the menu through the instructions, fire and thrust until the rocks
# take every life, wait out the promotion, type initials on the game-over screen (a game that
# scored enters the table of best games). Then, in turn: play again (the advert break, then
# the countdown of the next game); or go home and visit the rest of the menu: the table,
# watching its best game (paused and left), the settings panel, and every third time the
# demo that starts after 30 s without input, ended by a key.
# With SOAK_SHOTS=DIR it also saves an xwd screenshot of the window at each step there.
set -euo pipefail
prog=$(readlink -f "$1")
minutes=${2:-30}
core=${3:-3}
shots=${SOAK_SHOTS:-}
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=bench/window_session.sh
source "$(dirname "$0")/window_session.sh"
start_display
start_window "$core" --stats --size 960x640 --data-dir "$work/data"
start=$(date +%s)
end=$(( start + minutes * 60 ))
rss() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
( while kill -0 "$pid" 2>/dev/null; do
    echo "rss t=$(( $(date +%s) - start ))s MiB $(rss)"
    sleep 30
  done ) &
sampler=$!

key() { xdotool key --window "$win" "$1" 2>/dev/null || true; }
down() { xdotool keydown --window "$win" "$1" 2>/dev/null || true; }
up() { xdotool keyup --window "$win" "$1" 2>/dev/null || true; }
# A click at a point of the 960 x 640 window (content units times two).
click() { xdotool mousemove --window "$win" "$1" "$2" click 1 2>/dev/null || true; }
step=0
shot() {
  [ -n "$shots" ] || return 0
  step=$(( step + 1 ))
  xwd -silent -id "$win" >"$shots/$(printf %03d "$step")-$1.xwd" 2>/dev/null || true
}
# Where the buttons stand in the window.
play=(470 520); trophy=(352 577); gear=(672 577); home=(592 577); watch_first=(416 131)
# One letter three times: the turn taps that come after the game's end move the cursor
# on the game-over screen, and three typed letters fill the slots from wherever it is.
initials=(ZZZ KKK LLL OOO RRR TTT)

sleep 3                        # the splash
round=0
while [ "$(date +%s)" -lt "$end" ]; do
  shot menu
  click "${play[@]}"; sleep 1.5   # menu -> instructions
  shot instructions
  click "${play[@]}"; sleep 3.5   # instructions -> countdown -> play
  while :; do
    # A game: fire all along (the right mouse button, which no other screen takes), thrust
    # in bursts with a turn now and then, until the rocks have taken every life (about 45 s
    # at most), then the promotion and the game over.
    xdotool mousemove --window "$win" 480 300 mousedown 3 2>/dev/null || true
    for i in $(seq 9); do
      down Up; sleep 3; up Up
      key Left; sleep 2
      [ "$i" = 3 ] && shot play
    done
    xdotool mouseup 3 2>/dev/null || true
    sleep 12
    shot gameover
    xdotool type --window "$win" --delay 150 "${initials[$(( round % 6 ))]}" 2>/dev/null || true
    sleep 1
    shot initials
    round=$(( round + 1 ))
    [ $(( round % 2 )) = 1 ] || break
    [ "$(date +%s)" -lt "$end" ] || break 2
    key Return; sleep 15         # play again: the advert break, the countdown
  done
  click "${home[@]}"; sleep 11.5  # home: the advert break, then the menu
  click "${trophy[@]}"; sleep 1.5
  shot table
  click "${watch_first[@]}"; sleep 6
  shot watching
  key p; sleep 2
  shot watch-paused
  key p; sleep 2
  key Escape; sleep 1.5         # leave the watch: back to the table
  click "${home[@]}"; sleep 1.5
  click "${gear[@]}"; sleep 1.5
  shot settings
  key Escape; sleep 1.5
  if [ $(( round % 3 )) = 2 ]; then
    xdotool mousemove --window "$win" 10 10 2>/dev/null || true
    sleep 33                     # 30 s without input: the demo
    shot demo
    key x; sleep 2
  fi
done
kill -TERM "$pid"
wait "$pid" || true
kill "$sampler" 2>/dev/null || true
cat "$work/out"
