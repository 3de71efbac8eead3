#!/usr/bin/env bash
# Plays GAMES games in a real window under Xvfb with the mouse dragging the slider back and
# forth the whole time at RATE moves a second (Up and Space held: the ship thrusts into the
# rocks and fires, so each game scores, enters the table and keeps its recording), then
# prints the size of each kept recording against the game's length and the KB per minute of
# all of them together.
#
#   bench/window_drag.sh QUARROX [RATE] [GAMES] [SECONDS_PER_GAME] [CORE]
#
# SHOT=FILE.png keeps a screenshot of the last moment, KEEP=FOLDER the data folder, KEYS the
# keys held meanwhile (default "Up space"; "space" alone makes longer games).
set -euo pipefail
prog=$(readlink -f "$1")
rate=${2:-120}
games=${3:-3}
seconds=${4:-55}
core=${5:-4}
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=bench/window_session.sh
source "$(dirname "$0")/window_session.sh"
start_display
start_window "$core" --mute --size 960x640 --data-dir "$work/data"
sleep 3
key() { xdotool key --window "$win" "$1" 2>/dev/null || true; }
# The slider sits at content (60, 280): window (120, 560) at two pixels a unit, 200 pixels wide.
# One xdotool run per game: a chain of moves with a sleep between them.
step=$(python3 -c "print(f'{1 / $rate:.5f}')")
chain=$(python3 - "$rate" "$seconds" "$step" <<'PY'
import sys
rate, seconds, step = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
out = []
for i in range(rate * seconds):
    # 0.8 s from one end to the other: 200 pixels a second, a few pixels a move
    phase = (i / rate) % 1.6
    x = 40 + int(160 * (phase / 0.8 if phase < 0.8 else (1.6 - phase) / 0.8))
    out.append(f"mousemove --window WIN {x} {556 + i % 9} sleep {step}")
print(" ".join(out))
PY
)
for _ in $(seq "$games"); do
  key Return; sleep 1        # menu -> instructions (or game over -> break)
  key Return; sleep 1        # instructions -> countdown
  xdotool mousemove --window "$win" 120 560 mousedown 1 2>/dev/null || true
  for k in ${KEYS:-Up space}; do xdotool keydown --window "$win" "$k" 2>/dev/null || true; done
  # shellcheck disable=SC2086
  xdotool ${chain//WIN/$win} 2>/dev/null || true
  for k in ${KEYS:-Up space}; do xdotool keyup --window "$win" "$k" 2>/dev/null || true; done
  xdotool mouseup 1 2>/dev/null || true
  sleep 12                   # the promotion, then the game-over screen
done
[ -n "${SHOT:-}" ] && xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$SHOT" || true
kill -TERM "$pid"
wait "$pid" || true
[ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp -r "$work/data/." "$KEEP/"
python3 - "$work/data" <<'PY'
import json, os, sys
folder = os.path.join(sys.argv[1], "recordings")
total_bytes = total_us = 0
for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
    data = open(os.path.join(folder, name), "rb").read()
    head = json.loads(data.split(b"\n", 2)[1])
    total_bytes += len(data)
    total_us += head["lengthUs"]
    print(f"{name}: {len(data)} bytes, {head['lengthUs'] / 60e6:.2f} min, {head['inputs']} inputs, "
          f"{len(data) / 1024 / (head['lengthUs'] / 60e6):.1f} KB/min")
if total_us:
    print(f"all: {total_bytes} bytes over {total_us / 60e6:.2f} min = "
          f"{total_bytes / 1024 / (total_us / 60e6):.1f} KB/min")
else:
    print("no recording was kept")
PY
