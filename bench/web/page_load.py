#!/usr/bin/env python3
"""Measures how the browser version loads and runs, as a phone would see it.

    python3 bench/web/page_load.py SITE-DIR OUT-DIR [--runs N] [--quick]

Headless Chromium as an 844 x 390 landscape phone at pixel ratio 3, a cold load (a new browser
profile each time: empty cache, no service worker yet), the network throttled through the
DevTools protocol. For each network (1.6 Mbit/s with 150 ms, and 9 Mbit/s with 40 ms) and each
encoding the server offers (gzip only, brotli and gzip; "plain" is a bare static server that
sends the files as they are, with no cache headers): the time from navigation to the splash and
to the menu, the bytes over the wire before the menu (everything but the files the page fetches
only once the menu is up) and in all, by file, and the longest task. Then, unthrottled, the
frame rate on the menu and in play at pixel ratio 1, 2 and 3 (frames the browser drew for the
page), and the hit area of every button on those screens in CSS pixels. Screenshots of the
loading screen at 1 s and 5 s on the slow network, of the menu at ratio 3 and of a game on a
phone with a notch and a home indicator go to OUT-DIR, the figures to OUT-DIR/page_load.json.
A site without compressed copies (an old build) is compressed on the fly, so the figures
compare. Times are measured, never judged: this only reports.
"""
import argparse
import asyncio
import gzip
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

NETWORKS = {"1.6 Mbit/s, 150 ms": (1.6e6, 150), "9 Mbit/s, 40 ms": (9e6, 40)}


class OnTheFly(serve_site.SiteHandler):
    """Compresses what has no compressed copy beside it (a site from before they were made), into
    a copy beside it."""
    made = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        offered = any(name == "gzip" for name, _ in self.encodings)
        if offered and os.path.isfile(path) and "gzip" in accepted and not os.path.isfile(path + ".gz"):
            if path not in self.made:
                with open(path, "rb") as f:
                    self.made[path] = gzip.compress(f.read(), 6)
            with open(path + ".gz", "wb") as f:
                f.write(self.made[path])
        return super().send_head()


class Plain(serve_site.SiteHandler):
    """A bare static server: the files as they are, without compression or cache headers (what
    Python's http.server sends), still counting what goes over the wire."""

    def send_head(self):
        return serve_site.http.server.SimpleHTTPRequestHandler.send_head(self)


class Server:
    def __init__(self, site, encodings):
        self.answers = []
        plain = encodings == "plain"
        self.httpd = serve_site.make_server(site, quiet=True, handler=Plain if plain else OnTheFly,
                                            encodings=() if plain else encodings,
                                            record=lambda *a: self.answers.append(a))
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


async def open_page(browser):
    ws_url = browser.page_socket()
    ws = websockets.connect(ws_url, max_size=None, open_timeout=30)
    return ws


# Counts the frames the browser draws for the page (the game draws one per animation frame), on
# any build of the page.
COUNT_FRAMES = """(() => { window.__frames = 0;
  const tick = () => { window.__frames++; requestAnimationFrame(tick); };
  requestAnimationFrame(tick); })()"""


class WatchedPage(bp.Page):
    """A page whose workers get the page's network conditions too: DevTools throttles each target
    on its own, and a worker's downloads would otherwise go at the machine's full speed."""
    conditions = None

    async def _read(self):
        async for raw in self.ws:
            msg = json.loads(raw)
            if msg.get("method") == "Target.attachedToTarget":
                asyncio.ensure_future(self._start_worker(msg["params"]["sessionId"]))
            elif "id" in msg:
                fut = self.pending.pop(msg["id"], None)
                if fut and not fut.done():
                    fut.set_result(msg)
            elif msg.get("method") == "Runtime.consoleAPICalled" and "sessionId" not in msg:
                args = msg["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif msg.get("method") == "Runtime.exceptionThrown" and "sessionId" not in msg:
                d = msg["params"]["exceptionDetails"]
                self.errors.append(d.get("exception", {}).get("description") or d.get("text"))

    async def _send(self, session, method, **params):
        # Not waited for: the worker's session answers in order, and the page's reader needs none.
        msg_id = self.next_id
        self.next_id += 1
        await self.ws.send(json.dumps({"id": msg_id, "sessionId": session, "method": method, "params": params}))

    async def _start_worker(self, session):
        # The worker waits for the last of these before it runs its first line.
        if self.conditions:
            await self._send(session, "Network.enable")
            await self._send(session, "Network.emulateNetworkConditions", **self.conditions)
        await self._send(session, "Runtime.runIfWaitingForDebugger")

    async def throttle(self, **conditions):
        self.conditions = conditions
        await self.call("Network.emulateNetworkConditions", **conditions)
        await self.call("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True, flatten=True)


async def prepare(ws):
    page = WatchedPage(ws)
    await page.call("Runtime.enable")
    await page.call("Page.enable")
    await page.call("Network.enable")
    await bp.set_phone(page, bp.VIEW_W, bp.VIEW_H, 3, landscape=True)
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    await page.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_FRAMES)
    return page


async def frame_rate(page, seconds):
    """Frames the browser drew for the page per second and, where the page counts them, the
    game's own frames per second."""
    ask = "[window.__frames, window.quarrox && quarrox.frames ? quarrox.frames().count : null]"
    a = await page.eval(ask)
    t0 = time.monotonic()
    await asyncio.sleep(seconds)
    b = await page.eval(ask)
    dt = time.monotonic() - t0
    rate = {"fps": round((b[0] - a[0]) / dt, 1)}
    if a[1] is not None:
        rate["gameFps"] = round((b[1] - a[1]) / dt, 1)
    return rate


async def splash_up(page):
    snap = await page.snapshot()
    return snap and bp.find(snap, file="images/splash.png")


async def load_once(site, out, net_name, encodings, shots):
    bps, latency = NETWORKS[net_name]
    server = Server(site, encodings)
    browser = bp.Browser(bp.find_chromium(), out)
    try:
        async with await open_page(browser) as ws:
            page = await prepare(ws)
            await page.throttle(offline=False, latency=latency, downloadThroughput=bps / 8,
                                uploadThroughput=bps / 8 / 2)
            await page.call("Page.addScriptToEvaluateOnNewDocument", source="""(() => {
                window.__long = []; try { new PerformanceObserver(l => {
                for (const e of l.getEntries()) window.__long.push(e.duration); })
                .observe({type: 'longtask', buffered: true}); } catch (e) {} })()""")
            await page.call("Page.navigate", url=f"http://127.0.0.1:{server.port}/index.html")
            t0 = time.monotonic()
            taken = set()
            async def watch_shots():
                for at in (1, 5):
                    await asyncio.sleep(max(0, t0 + at - time.monotonic()))
                    if shots:
                        await page.screenshot(os.path.join(out, f"loading_{shots}_{at}s.png"))
                        taken.add(at)
            shooter = asyncio.ensure_future(watch_shots())
            await page.wait_for("the splash", lambda: splash_up(page), timeout=240)
            splash_ms = await page.eval("performance.now()")
            await page.wait_for("the menu", lambda: bp.menu_up(page), timeout=240)
            menu_ms = await page.eval("performance.now()")
            await shooter
            # What the page fetches only once the menu is up (an old page fetched all before).
            later_urls = await page.eval("window.quarrox && quarrox.later ?"
                                         " quarrox.later().map(p => p.url) : []")
            later = len(later_urls)
            if later:
                await page.wait_for("the later downloads", lambda: page.eval(
                    "quarrox.later().every(p => p.arrived)"), timeout=300)
            else:
                await asyncio.sleep(1)
            long_tasks = await page.eval("window.__long || []")
    finally:
        browser.close()
        server.stop()
    later_paths = {"/" + u.rsplit("/", 1)[-1] for u in later_urls}
    before = sum(a[3] for a in server.answers if a[1] not in later_paths)
    by_file = {}
    for a in server.answers:
        f = by_file.setdefault(a[1], {"wire": 0, "answers": []})
        f["wire"] += a[3]
        f["answers"].append(a[2])
    return {"splashMs": round(splash_ms), "menuMs": round(menu_ms), "wireBeforeMenu": before,
            "wireAll": sum(a[3] for a in server.answers), "wireByFile": by_file,
            "longestTaskMs": round(max(long_tasks or [0])), "longTasks": len(long_tasks)}


# The boxes that take touches, in CSS pixels. A page from before it listed them took touches on
# the drawn boxes of its buttons: those are read from its display tree.
BUTTONS = """(() => {
  const c = document.getElementById('canvas').getBoundingClientRect();
  const unit = Math.min(c.width / 480, c.height / 320);
  let areas = quarrox.touchAreas ? quarrox.touchAreas() : null;
  if (!areas) {
    areas = [];
    const walk = (n) => {
      if (n.visible !== false && n.myName && /button|switch/i.test(n.myName) && n.width && n.height)
        areas.push({name: n.myName, width: n.width, height: n.height});
      (n.children || []).forEach(walk);
    };
    walk(JSON.parse(quarrox.snapshot()).stage);
  }
  return areas.map(a => (
    {name: a.name, w: +(a.width * unit).toFixed(1), h: +(a.height * unit).toFixed(1)})); })()"""


async def run_and_play(site, out):
    """Frame rates at each pixel ratio, on the menu and in play, and the buttons' hit areas."""
    server = Server(site, ("br", "gzip"))
    browser = bp.Browser(bp.find_chromium(), out)
    result = {}
    try:
        async with await open_page(browser) as ws:
            page = await prepare(ws)
            await page.call("Page.navigate", url=f"http://127.0.0.1:{server.port}/index.html")
            await page.wait_for("the menu", lambda: bp.menu_up(page), timeout=120)
            with bp.contextlib.suppress(bp.Failure):
                await page.wait_for("the later downloads", lambda: page.eval(
                    "!window.quarrox.later || quarrox.later().every(p => p.arrived)"), timeout=120)
            await asyncio.sleep(1.6)
            await page.screenshot(os.path.join(out, "menu_dpr3.png"))
            menu_buttons = await page.eval(BUTTONS)
            for dpr in (1, 2, 3):
                await bp.set_phone(page, bp.VIEW_W, bp.VIEW_H, dpr, landscape=True)
                await asyncio.sleep(0.5)
                result[f"menuDpr{dpr}"] = await frame_rate(page, 3)
                result[f"menuDpr{dpr}"]["canvas"] = await page.eval(
                    "[document.getElementById('canvas').width, document.getElementById('canvas').height]")
            snap = await bp.into_game(page, out, shots=False)
            game_buttons = await page.eval(BUTTONS)
            for dpr in (1, 2, 3):
                await bp.set_phone(page, bp.VIEW_W, bp.VIEW_H, dpr, landscape=True)
                await asyncio.sleep(0.5)
                result[f"gameDpr{dpr}"] = await frame_rate(page, 3)
            result["hitAreasCssPx"] = {"menu": menu_buttons, "game": game_buttons}
            # A phone with a notch and a home indicator.
            await page.call("Emulation.setSafeAreaInsetsOverride", insets=bp.SAFE_AREA)
            await page.eval("window.dispatchEvent(new Event('resize'))")
            await asyncio.sleep(1)
            await page.screenshot(os.path.join(out, "game_safe_area_dpr3.png"))
            result["safeAreaCanvas"] = await page.eval(
                "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height]; })()")
    finally:
        browser.close()
        server.stop()
    return result


async def main_async(args):
    os.makedirs(args.out, exist_ok=True)
    report = {"loads": {}, "loadAverageAtStart": os.getloadavg()}
    nets = list(NETWORKS) if not args.quick else [list(NETWORKS)[1]]
    if args.networks:
        wanted = args.networks.split(",")
        nets = [n for n in nets if ("slow" if n.startswith("1.6") else "fast") in wanted]
    for net in nets:
        for enc_name in args.encodings.split(","):
            enc = {"plain": "plain", "none": (), "gzip": ("gzip",), "brotli": ("br", "gzip")}[enc_name]
            runs = [await load_once(args.site, args.out, net, enc,
                                    shots=enc_name if net.startswith("1.6") and i == 0 else None)
                    for i in range(args.runs)]
            key = f"{net}, {enc_name}"
            report["loads"][key] = runs
            best = min(runs, key=lambda r: r["menuMs"])
            print(f"{key}: splash {best['splashMs']} ms, menu {best['menuMs']} ms, "
                  f"{best['wireBeforeMenu']} bytes before the menu, {best['wireAll']} in all, "
                  f"longest task {best['longestTaskMs']} ms", flush=True)
    report["loadAverageAfterLoads"] = os.getloadavg()
    if not args.no_play:
        report["running"] = await run_and_play(args.site, args.out)
        report["loadAverageAtEnd"] = os.getloadavg()
    print(json.dumps(report.get("running"), indent=1)[:3000])
    with open(os.path.join(args.out, "page_load.json"), "w") as f:
        json.dump(report, f, indent=2)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--quick", action="store_true", help="the fast network only")
    ap.add_argument("--encodings", default="gzip,brotli",
                    help="what the server offers, of plain, none, gzip, brotli (default gzip,brotli)")
    ap.add_argument("--no-play", action="store_true", help="the loads only, no frame rates")
    ap.add_argument("--networks", default="", help="only these networks: slow, fast")
    args = ap.parse_args()
    args.site = os.path.abspath(args.site)
    args.out = os.path.abspath(args.out)
    asyncio.run(main_async(args))


if __name__ == "__main__":
    main()
