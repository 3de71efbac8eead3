# Sourced by the window benchmarks: a private Xvfb display and the game in a window on it.
#
#   start_display            starts Xvfb on a free-looking display and exports DISPLAY; the
#                            caller's EXIT trap ends it (kill "$xvfb_pid")
#   start_window CORE ARGS   starts the game pinned to CORE with ARGS, output in $work/out and
#                            $work/err; sets $pid and $win (the window, once it is up)

start_display() {
  local disp=":$(( 90 + RANDOM % 400 ))"
  Xvfb "$disp" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do DISPLAY=$disp xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  export DISPLAY=$disp
}

start_window() {
  local core=$1
  shift
  taskset -c "$core" "$prog" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
}
