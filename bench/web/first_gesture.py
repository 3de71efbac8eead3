#!/usr/bin/env python3
"""What the player's first tap costs on the page, and whether the menu's music sounds after it.

    python3 bench/web/first_gesture.py SITE-DIR [SITE-DIR ...] [--cpu 1 4] [--runs 2]

Headless Chromium as an 844 x 390 landscape phone at pixel ratio 3 (audio only after a gesture,
as on a phone), its processor slowed down CPU-times through the DevTools protocol. Once the
menu is up and has stood for two seconds, the menu's play button is tapped, then, once the
instructions are up, their button. For each of the two taps it reports the browser's own timing
of the touch's end (the Event Timing API: the time in the page's handlers of its pointerup and
touchend, and from the touch to the next paint, i.e. how late the tap's answer reaches the screen), the longest task around it,
and when the game's screen changed after it; then the sound device's state, the game's channels
(state, file, level heard) and the level the page's sound output really produces (an analyser
on what goes to the speakers) a second after the first tap. Several sites run alternately.
Reports, never judges.
"""
import argparse
import asyncio
import json
import os
import sys
import threading
import time

import websockets

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
import browser_play as bp  # noqa: E402
import serve_site  # noqa: E402

# Put in before the page's script: the Event Timing and long task entries are kept, and
# whatever is connected to the speakers is also fed to an analyser, whose level can be read.
WATCH = r"""
(() => {
  window.__seen = {events: [], long: []};
  new PerformanceObserver((list) => {
    for (const e of list.getEntries())
      window.__seen.events.push({name: e.name, start: e.startTime, duration: e.duration,
                                 handlers: e.processingEnd - e.processingStart,
                                 wait: e.processingStart - e.startTime});
  }).observe({type: "event", durationThreshold: 16, buffered: true});
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.__seen.long.push({start: e.startTime, duration: e.duration});
  }).observe({type: "longtask", buffered: true});
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && !window.__analyser) {
      window.__analyser = target.context.createAnalyser();
      window.__analyser.fftSize = 8192;
      connect.call(this, window.__analyser);
    }
    return connect.call(this, target, ...rest);
  };
  window.__level = () => {
    const a = window.__analyser;
    if (!a) return null;
    const d = new Float32Array(a.fftSize);
    a.getFloatTimeDomainData(d);
    let sum = 0;
    for (const v of d) sum += v * v;
    return Math.sqrt(sum / d.length);
  };
})();
"""


def around(seen, t0, t1):
    events = [e for e in seen["events"] if t0 <= e["start"] <= t1 and e["name"] in
              ("touchend", "pointerup", "click", "mouseup")]
    long = [e for e in seen["long"] if t0 - 50 <= e["start"] <= t1]
    return events, long


async def tap_and_time(page, x, y, change):
    """Taps, then waits for the game's screen to change; returns the timings of the tap."""
    t0 = await page.eval("performance.now()")
    await page.tap(x, y)
    await page.wait_for("the next screen", change, timeout=60)
    t1 = await page.eval("performance.now()")
    await asyncio.sleep(0.3)
    seen = await page.eval("window.__seen")
    events, long = around(seen, t0, t1 + 300)
    # The touch's end comes as a pointerup and a touchend (each with the page's handlers); the
    # paint after them is the tap's answer.
    return {"handlersMs": round(sum(e["handlers"] for e in events), 1),
            "toPaintMs": round(max((e["duration"] for e in events), default=0), 1),
            "events": [{k: (round(v, 1) if isinstance(v, float) else v) for k, v in e.items()
                        if k != "start"} for e in events],
            "longTasksMs": [round(e["duration"], 1) for e in long],
            "screenChangedAfterMs": round(t1 - t0, 1)}


async def one_run(site, out, cpu):
    httpd = serve_site.make_server(site, quiet=True)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    browser = bp.Browser(bp.find_chromium(), out)
    try:
        ws_url = browser.page_socket()
        async with websockets.connect(ws_url, max_size=None, open_timeout=30) as ws:
            page = bp.Page(ws)
            await page.call("Runtime.enable")
            await page.call("Page.enable")
            await page.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
            await bp.set_phone(page, bp.VIEW_W, bp.VIEW_H, 3, landscape=True)
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            await page.call("Page.navigate", url=f"http://127.0.0.1:{httpd.server_address[1]}/index.html")
            await page.wait_for("the menu", lambda: bp.menu_up(page), timeout=180)
            await asyncio.sleep(2)
            await page.call("Emulation.setCPUThrottlingRate", rate=cpu)
            before = {"audio": await page.eval("quarrox.audioState()"),
                      "channels": (await page.snapshot())["channels"]}
            snap = await page.snapshot()
            first = await tap_and_time(page, *bp.find(snap, file="images/button-up.png"),
                                       lambda: bp.page_has(page, "images/instruction-3d-dimmed2.png"))
            await asyncio.sleep(0.7)
            after = {"audio": await page.eval("quarrox.audioState()"),
                     "channels": (await page.snapshot())["channels"],
                     "outputLevel": await page.eval("window.__level()")}
            snap = await page.snapshot()

            async def game_on():
                s = await page.snapshot()
                return s and s["game"]["ship"] and bp.find(s, name="fireButton")
            second = await tap_and_time(page, *bp.find(snap, file="images/button-up.png"), game_on)
    finally:
        browser.close()
        httpd.shutdown()
        httpd.server_close()
    return {"cpu": cpu, "firstTap": first, "secondTap": second, "before": before, "after": after}


def channels_line(channels):
    return ", ".join(f"{ch} {c['state']} {c.get('file', '')} heard {c.get('heard')}"
                     for ch, c in sorted(channels.items(), key=lambda kv: int(kv[0])))


async def main_async(args):
    os.makedirs(args.out, exist_ok=True)
    results = []
    for i in range(args.runs):
        for cpu in args.cpu:
            for site in args.sites:
                r = await one_run(site, args.out, cpu)
                r["site"] = site
                results.append(r)
                load = open("/proc/loadavg").read().split()[0]
                print(f"{site} run {i + 1} cpu {cpu}x (load {load})",
                      flush=True)
                for name in ("firstTap", "secondTap"):
                    t = r[name]
                    print(f"  {name}: in the page's handlers {t['handlersMs']} ms, to the next paint"
                          f" {t['toPaintMs']} ms, screen changed after {t['screenChangedAfterMs']} ms,"
                          f" long tasks {t['longTasksMs']}")
                print(f"  before: audio {r['before']['audio']}; {channels_line(r['before']['channels'])}")
                print(f"  after:  audio {r['after']['audio']}, output level {r['after']['outputLevel']};"
                      f" {channels_line(r['after']['channels'])}", flush=True)
    with open(os.path.join(args.out, "first_gesture.json"), "w") as f:
        json.dump(results, f, indent=1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sites", nargs="+")
    ap.add_argument("--out", default="/tmp/quarrox-first-gesture")
    ap.add_argument("--cpu", type=float, nargs="+", default=[1, 4])
    ap.add_argument("--runs", type=int, default=2)
    args = ap.parse_args()
    args.sites = [os.path.abspath(s) for s in args.sites]
    asyncio.run(main_async(args))


if __name__ == "__main__":
    main()
