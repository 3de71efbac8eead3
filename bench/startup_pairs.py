#!/usr/bin/env python3
"""Start-up of the game against a bare SDL program, as whole processes on one pinned core.

    bench/startup_pairs.py QUARROX BARE_WINDOW [--pairs 30] [--core 3] [--audio dummy|none]

Runs the two programs alternately, PAIRS times each, under the X display in $DISPLAY, and
prints the median and p90 wall time from exec to the end of the process, which both end right
after their first presented frame, and the game's median over the bare program's.
--audio dummy gives both a sound output that opens (SDL's dummy driver); --audio none leaves
the machine's own drivers, which find no device here.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time


def run(cmd, env):
    t = time.perf_counter()
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (time.perf_counter() - t) * 1000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("bare")
    ap.add_argument("--pairs", type=int, default=30)
    ap.add_argument("--core", default="3")
    ap.add_argument("--audio", choices=["dummy", "none"], default="none")
    a = ap.parse_args()
    env = dict(os.environ, QUARROX_EXIT_AFTER_FRAMES="1")
    if a.audio == "dummy":
        env["SDL_AUDIODRIVER"] = "dummy"
    data = tempfile.mkdtemp()
    game = ["taskset", "-c", a.core, a.game, "--size", "960x640", "--data-dir", data]
    bare = ["taskset", "-c", a.core, a.bare, "--size", "960x640"]
    for _ in range(3):  # warm the page cache
        run(game, env)
        run(bare, env)
    g, b = [], []
    for _ in range(a.pairs):
        g.append(run(game, env))
        b.append(run(bare, env))

    def p90(v):
        return sorted(v)[int(0.9 * (len(v) - 1) + 0.5)]

    gm, bm = statistics.median(g), statistics.median(b)
    print(f"startup audio={a.audio} pairs={a.pairs}: game median {gm:.1f} ms p90 {p90(g):.1f}, "
          f"bare median {bm:.1f} ms p90 {p90(b):.1f}, ratio={gm / bm:.2f} (goal <= 1.5)")


if __name__ == "__main__":
    main()
