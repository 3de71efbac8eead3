#!/usr/bin/env python3
"""Plays the browser build in headless Chromium as an 844 x 390 landscape touch phone.

    python3 tests/web/browser_play.py SITE-DIR OUT-DIR [--ad-port N --ad-server PROGRAM --ad-font TTF]

Serves SITE-DIR on 127.0.0.1, drives the page over the DevTools Protocol with touches only:
through the menu and the instructions into a game, steering, thrusting and firing with three
fingers at once, reading the game's state from window.quarrox.snapshot(). The site is served as
web/serve_site.py serves it (compressed, with cache headers). Checks the download budgets (bytes
over the wire before the menu and in all, no file fetched twice), the canvas's pixels (sharp, at
most two per content unit), audio starts on the first touch, the screen kept awake in a game, a
hidden page pauses the game and its sound (and a tap goes on), a blurred window pauses it, the
keys work, the best score and the table of best games survive a reload (a row's recording
watched and left by touch), a gamepad plugged in on the menu plays into a game (the instructions
naming its buttons), a browser asking for reduced motion starts the game
calm, the page plays offline from its service worker, the portrait hint (the game waits under
it), two advert breaks against the house-advert server (its advert shows; a broken advert answer
leaves the break to run its course), and the closing screen after the exit prompt's Exit.
Writes screenshots and measurements (report.json, times only reported) into OUT-DIR. One line on
failure, exit status 1. Chromium comes from QUARROX_CHROMIUM or PATH.

The advert breaks need a page built for an advert server on 127.0.0.1:N (QUARROX_AD_SERVER): the
test starts the house-advert server PROGRAM (with a sample advert drawn in the font TTF) behind a
front on that port, which passes its answers on or, when told to, answers with a broken offer.
Without --ad-port the breaks are not checked.
"""
import argparse
import asyncio
import base64
import contextlib
import http.server
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve_site  # noqa: E402

VIEW_W, VIEW_H, DPR = 844, 390, 3
CONTENT_W, CONTENT_H = 480, 320
STEP_TIMEOUT = 60  # seconds for any one thing the page is waited for
MAX_PIXELS_PER_UNIT = 2  # the art goes up to "@2x"
# Bytes over the wire (compressed, headers included) before the menu shows, and in all.
BUDGET_BEFORE_MENU = 2_500_000
BUDGET_ALL = 6_000_000
# Chromium draws the page on its software GPU here: at the phone's full pixel ratio a frame costs
# it far more than the game's own work, so the long play runs at ratio 1 once sharpness is seen.
PLAY_DPR = 1


class Failure(Exception):
    pass


class PageGone(Failure):
    """The page was being replaced (a reload) when it was asked something."""


def find_chromium():
    named = os.environ.get("QUARROX_CHROMIUM")
    if named:
        if shutil.which(named):
            return shutil.which(named)
        raise Failure(f"QUARROX_CHROMIUM={named} is not a program")
    for name in ("chromium", "chromium-browser", "google-chrome", "google-chrome-stable"):
        if shutil.which(name):
            return shutil.which(name)
    raise Failure("no Chromium found (install Debian's chromium or set QUARROX_CHROMIUM)")


class SiteServer:
    """The site on 127.0.0.1 at a free port; it can be stopped to see the page play offline."""

    def __init__(self, root):
        self.answers = []  # (arrival ms since the epoch, path, status, bytes with headers)
        self.httpd = serve_site.make_server(root, quiet=True, record=lambda *answer: self.answers.append(answer))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def end_process(proc):
    """Asks a process we started to end, then makes it."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(10)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class AdvertServer:
    """The house-advert server on a port of its own, behind a front on the port the page was built
    for. The front passes requests and answers on as they are, or, with `broken` set, answers the
    advert request with an offer cut off in the middle (as a dropped connection would leave it)."""

    BROKEN_OFFER = b'{"image": "/v1/img/full-edi'

    def __init__(self, program, font, port, out_dir):
        self.root = tempfile.mkdtemp(prefix="quarrox-adverts-")
        self.broken = False
        self.answered = {"passed": 0, "broken": 0}
        self.inner_port = free_port()
        self.log = open(os.path.join(out_dir, "adserver.log"), "wb")
        self.proc = subprocess.Popen(
            [program, "--root", self.root, "--host", "127.0.0.1", "--port", str(self.inner_port),
             "--make-sample", "--font", font],
            stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + STEP_TIMEOUT
        while True:
            if self.proc.poll() is not None:
                raise Failure(f"the house-advert server ended at start (see {self.log.name})")
            with contextlib.suppress(OSError), socket.create_connection(("127.0.0.1", self.inner_port), 1):
                break
            if time.monotonic() > deadline:
                raise Failure("the house-advert server did not start listening")
            time.sleep(0.1)
        front = self

        class Front(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                if front.broken and self.path.startswith("/v1/fullscreen"):
                    front.answered["broken"] += 1
                    self._answer(200, {"Content-Type": "application/json"}, front.BROKEN_OFFER)
                    return
                try:
                    with urllib.request.urlopen(f"http://127.0.0.1:{front.inner_port}{self.path}",
                                                timeout=10) as r:
                        status, headers, body = r.status, r.headers, r.read()
                except urllib.error.HTTPError as e:
                    status, headers, body = e.code, e.headers, e.read()
                front.answered["passed"] += 1
                self._answer(status, {k: v for k, v in headers.items()
                                      if k.lower() in ("content-type", "cache-control")}, body)

            def _answer(self, status, headers, body):
                self.send_response(status)
                for k, v in headers.items():
                    self.send_header(k, v)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        try:
            self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Front)
        except OSError as e:
            self.stop()
            raise Failure(f"cannot listen for the page's advert requests on 127.0.0.1:{port}: {e}") from None
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        if getattr(self, "httpd", None):
            self.httpd.shutdown()
            self.httpd.server_close()
        end_process(self.proc)
        self.log.close()
        shutil.rmtree(self.root, ignore_errors=True)


class Browser:
    def __init__(self, chromium, out_dir, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="quarrox-chromium-")
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                "--remote-debugging-address=127.0.0.1",
                # As strict as a phone: audio only after a gesture the browser counts.
                "--autoplay-policy=document-user-activation-required",
                f"--window-size={VIEW_W},{VIEW_H}", *extra_args, "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root otherwise
        self.log = open(os.path.join(out_dir, "chromium.log"), "wb")
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)

    def debugging_port(self):
        marker = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + STEP_TIMEOUT
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"Chromium ended at start (status {self.proc.returncode})")
            with contextlib.suppress(OSError, ValueError, IndexError):
                with open(marker) as f:
                    return int(f.read().split()[0])
            time.sleep(0.1)
        raise Failure("Chromium did not open its debugging port")

    def page_socket(self):
        """The DevTools Protocol address of the browser's page."""
        with urllib.request.urlopen(f"http://127.0.0.1:{self.debugging_port()}/json/list",
                                    timeout=STEP_TIMEOUT) as r:
            targets = json.load(r)
        return next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")

    def close(self):
        end_process(self.proc)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One page over the DevTools Protocol."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 1
        self.pending = {}
        self.console = []
        self.errors = []
        self.reader = asyncio.ensure_future(self._read())
        self.fingers = {}  # id -> (x, y) in CSS pixels

    async def _read(self):
        async for raw in self.ws:
            msg = json.loads(raw)
            if "id" in msg:
                fut = self.pending.pop(msg["id"], None)
                if fut and not fut.done():
                    fut.set_result(msg)
            elif msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"].get("args", [])
                self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.errors.append(d.get("exception", {}).get("description") or d.get("text"))

    async def call(self, method, **params):
        msg_id = self.next_id
        self.next_id += 1
        fut = asyncio.get_running_loop().create_future()
        self.pending[msg_id] = fut
        await self.ws.send(json.dumps({"id": msg_id, "method": method, "params": params}))
        try:
            msg = await asyncio.wait_for(fut, STEP_TIMEOUT)
        except asyncio.TimeoutError:
            raise Failure(f"Chromium did not answer {method}") from None
        if "error" in msg:
            text = msg["error"].get("message", "")
            if "navigated or closed" in text or "context" in text.lower():
                raise PageGone(f"{method} failed: {text}")
            raise Failure(f"{method} failed: {text}")
        return msg.get("result", {})

    async def eval(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                                 awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"the page threw on {expression!r}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    async def snapshot(self):
        text = await self.eval("window.quarrox ? window.quarrox.snapshot() : null")
        return json.loads(text) if text else None

    async def wait_for(self, what, probe, timeout=STEP_TIMEOUT):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                value = await probe()
            except PageGone:
                value = None  # asked while a reload replaced the page: ask again
            if value:
                return value
            await asyncio.sleep(0.05)
        raise Failure(f"timed out after {timeout} s waiting for {what}")

    async def screenshot(self, path):
        shot = await self.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    # Touches, in content units of the game (480 x 320), through the letterbox of the page.
    async def to_css(self, x, y):
        box = await self.eval("(() => { const r = document.getElementById('canvas')"
                              ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        left, top, w, h = box
        scale = min(w / CONTENT_W, h / CONTENT_H)
        return (left + (w - CONTENT_W * scale) / 2 + x * scale,
                top + (h - CONTENT_H * scale) / 2 + y * scale)

    async def _send_fingers(self, kind):
        points = [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                  for i, (x, y) in self.fingers.items()]
        if not points:
            await self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        else:
            await self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    async def finger_down(self, finger, x, y):
        self.fingers[finger] = await self.to_css(x, y)
        await self._send_fingers("touchStart")

    async def finger_move(self, finger, x, y):
        self.fingers[finger] = await self.to_css(x, y)
        await self._send_fingers("touchMove")

    async def finger_up(self, finger):
        self.fingers.pop(finger, None)
        # The points left stand; the one missing is lifted.
        await self._send_fingers("touchMove" if self.fingers else "touchEnd")

    async def tap(self, x, y, finger=1):
        await self.finger_down(finger, x, y)
        await asyncio.sleep(0.08)
        await self.finger_up(finger)


# A gamepad of the standard mapping that the test holds: until connected the browser lists none
# (as with a real one, which a page sees only once a button is pressed on it). Every change
# stamps the pad anew, as a browser does: the game reads a pad's state only when its timestamp
# has moved. Put in before the page's own script runs.
SCRIPTED_PAD = r"""
(() => {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: "Scripted pad (STANDARD GAMEPAD)", index: 0, connected: false, mapping: "standard",
               timestamp: 0, axes: [0, 0, 0, 0], buttons, vibrationActuator: null};
  const stamp = () => { pad.timestamp = performance.now(); };
  const tell = (type) => { const e = new Event(type); e.gamepad = pad; window.dispatchEvent(e); };
  navigator.getGamepads = () => [pad.connected ? pad : null, null, null, null];
  window.__pad = {
    connect() { pad.connected = true; stamp(); tell("gamepadconnected"); },
    disconnect() { pad.connected = false; stamp(); tell("gamepaddisconnected"); },
    button(i, down) {
      buttons[i].pressed = down; buttons[i].touched = down; buttons[i].value = down ? 1 : 0; stamp();
    },
    axis(i, v) { pad.axes[i] = v; stamp(); },
  };
})();
"""
# The standard mapping's buttons.
PAD_BUTTONS = {"a": 0, "b": 1, "x": 2, "y": 3, "lb": 4, "rb": 5, "lt": 6, "rt": 7, "back": 8,
               "start": 9, "up": 12, "down": 13, "left": 14, "right": 15}


async def pad_press(page, button, hold=0.1):
    await page.eval(f"__pad.button({PAD_BUTTONS[button]}, true)")
    await asyncio.sleep(hold)
    await page.eval(f"__pad.button({PAD_BUTTONS[button]}, false)")
    await asyncio.sleep(0.15)


# The smallest target a thumb should have, in CSS pixels (the phone platforms ask for 44 to 48).
MIN_TOUCH_CSS_PX = 44
# A phone held sideways with a notch on the left and the home indicator along the bottom.
SAFE_AREA = {"top": 0, "left": 47, "bottom": 21, "right": 47}


async def touch_areas(page):
    """The boxes that take touches now, in CSS pixels of the page."""
    left, top = await page.to_css(0, 0)
    right, bottom = await page.to_css(CONTENT_W, CONTENT_H)
    unit = (right - left) / CONTENT_W
    return [{"name": a["name"], "left": round(left + a["left"] * unit, 1), "top": round(top + a["top"] * unit, 1),
             "width": round(a["width"] * unit, 1), "height": round(a["height"] * unit, 1)}
            for a in await page.eval("quarrox.touchAreas()")]


def overlap(a, b):
    return (a["left"] < b["left"] + b["width"] and b["left"] < a["left"] + a["width"]
            and a["top"] < b["top"] + b["height"] and b["top"] < a["top"] + a["height"])


async def check_touch_areas(page, screen, report, safe=None):
    """Every box that takes touches is thumb-sized, thrust and fire keep apart, and with a safe
    area given every box lies inside it."""
    areas = await touch_areas(page)
    report.setdefault("touchAreasCssPx", {})[screen] = areas
    if not areas:
        raise Failure(f"nothing takes touches on the {screen}")
    small = [a for a in areas if min(a["width"], a["height"]) < MIN_TOUCH_CSS_PX]
    if small:
        raise Failure(f"on the {screen}, {small[0]['name']} takes touches on {small[0]['width']} x"
                      f" {small[0]['height']} CSS px, under {MIN_TOUCH_CSS_PX}")
    named = {a["name"]: a for a in areas}
    if "thrustButton" in named and "fireButton" in named and overlap(named["thrustButton"], named["fireButton"]):
        raise Failure(f"thrust and fire take touches on overlapping boxes: {named['thrustButton']}, {named['fireButton']}")
    if safe:
        inside = (safe["left"], safe["top"], VIEW_W - safe["right"], VIEW_H - safe["bottom"])
        out = [a for a in areas if a["left"] < inside[0] - 0.5 or a["top"] < inside[1] - 0.5
               or a["left"] + a["width"] > inside[2] + 0.5 or a["top"] + a["height"] > inside[3] + 0.5]
        if out:
            raise Failure(f"on the {screen}, {out[0]['name']} lies outside the safe area {inside}: {out[0]}")


# The display tree of a snapshot, with each node's position on the content area.
def nodes(tree, ox=0.0, oy=0.0):
    x = ox + (tree.get("x") or 0)
    y = oy + (tree.get("y") or 0)
    yield tree, x, y
    for child in tree.get("children", []):
        yield from nodes(child, x, y)


def find(snap, *, file=None, name=None, visible=True):
    for n, x, y in nodes(snap["stage"]):
        if file and n.get("file") != file:
            continue
        if name and n.get("myName") != name:
            continue
        if visible and not n.get("visible", True):
            continue
        return x, y
    return None


def downloads(answers, menu_epoch_ms):
    """What the server sent: bytes over the wire (compressed, headers included) before the menu
    was shown and in all, by file, and the files asked for more than once (sent whole again or
    only revalidated: a 304 is a round trip the page should not need either)."""
    files, asked = {}, {}
    for arrived, path, status, sent in answers:
        name = path.rsplit("/", 1)[-1] or "index.html"
        f = files.setdefault(name, {"wire": 0, "answers": [], "beforeMenu": arrived <= menu_epoch_ms})
        f["wire"] += sent
        f["answers"].append(status)
        if status in (200, 304):
            asked[name] = asked.get(name, 0) + 1
    return {"beforeMenuBytes": sum(a[3] for a in answers if a[0] <= menu_epoch_ms),
            "allBytes": sum(a[3] for a in answers),
            "fetchedTwice": sorted(n for n, count in asked.items() if count > 1), "files": files}


async def set_phone(page, width, height, dpr, landscape):
    orientation = {"type": "landscapePrimary", "angle": 90} if landscape else \
        {"type": "portraitPrimary", "angle": 0}
    await page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                    deviceScaleFactor=dpr, mobile=True, screenOrientation=orientation)
    # An emulated change of pixel ratio alone comes without the resize a real screen sends.
    await page.eval("window.dispatchEvent(new Event('resize'))")


async def frame_rate(page, seconds):
    a = await page.eval("quarrox.frames()")
    t0 = time.monotonic()
    await asyncio.sleep(seconds)
    b = await page.eval("quarrox.frames()")
    dt = time.monotonic() - t0
    frames = b["count"] - a["count"]
    return {"fps": round(frames / dt, 1),
            "wasmMsPerFrame": round((b["busyMs"] - a["busyMs"]) / max(frames, 1), 3)}


async def menu_up(page):
    snap = await page.snapshot()
    return snap and find(snap, file="images/namebrighter.png") and find(snap, file="images/button-up.png")


async def into_game(page, out, shots, report=None):
    """From the menu through the instructions to a game under way."""
    snap = await page.snapshot()
    await page.tap(*find(snap, file="images/button-up.png"))
    await page.wait_for("the instructions", lambda: page_has(page, "images/instruction-3d-dimmed2.png"))
    if shots:
        await asyncio.sleep(0.5)
        await page.screenshot(os.path.join(out, "instructions.png"))
        if report is not None:
            await check_touch_areas(page, "instructions", report)
    snap = await page.snapshot()
    await page.tap(*find(snap, file="images/button-up.png"))

    async def playing():
        s = await page.snapshot()
        return s if s["game"]["ship"] and s["game"]["lives"] == 3 and find(s, name="fireButton") else None
    return await page.wait_for("a game to start", playing, timeout=STEP_TIMEOUT)


async def page_has(page, file, name=None):
    snap = await page.snapshot()
    return snap and find(snap, file=file, name=name)


async def page_has_text(page, text):
    snap = await page.snapshot()
    return snap and any(n.get("text") == text for n, _, _ in nodes(snap["stage"]))


async def pad_into_game(page, report):
    """A gamepad plugged in on the menu: its D-pad puts the focus ring up, A presses PLAY, the
    instructions name the pad's buttons, A again starts a game, B thrusts. Unplugged after."""
    await page.eval("__pad.connect()")
    await asyncio.sleep(0.3)
    await pad_press(page, "down")
    play = find(await page.snapshot(), file="images/button-up.png")
    for _ in range(6):
        ring = find(await page.snapshot(), name="focusRing")
        if ring and abs(ring[0] - play[0]) < 30 and abs(ring[1] - play[1]) < 30:
            break
        await pad_press(page, "rb")
    else:
        raise Failure(f"the pad's ring never reached PLAY (it stands at {ring})")
    await pad_press(page, "a")
    await page.wait_for("the instructions after the pad's A",
                        lambda: page_has(page, "images/instruction-3d-dimmed2.png"))
    await asyncio.sleep(0.3)
    hint = await page_has_text(page, "A  PLAY")
    await pad_press(page, "a")

    async def thrusting():
        s = await page.snapshot()
        ship = s["game"]["ship"]
        return s if ship and s["game"]["lives"] == 3 and ship["thrustMagnitude"] > 0 else None
    await page.eval(f"__pad.button({PAD_BUTTONS['b']}, true)")
    try:
        snap = await page.wait_for("the pad's B to thrust in a game", thrusting, timeout=15)
    finally:
        await page.eval(f"__pad.button({PAD_BUTTONS['b']}, false)")
        await page.eval("__pad.disconnect()")
    report["pad"] = {"instructionsNamePad": bool(hint), "thrustInGame": True}
    if not hint:
        raise Failure("the instructions do not name the pad's buttons after the pad was used")
    return snap


# Where a watched game's LEAVE button stands (content units).
WATCH_LEAVE_AT = (284, 274)


async def play(site, out, args):
    report = {}
    server = SiteServer(site)
    adverts = None
    browser = Browser(find_chromium(), out)
    try:
        if args.ad_port:
            adverts = AdvertServer(args.ad_server, args.ad_font, args.ad_port, out)
        ws_url = browser.page_socket()
        async with websockets.connect(ws_url, max_size=None, open_timeout=STEP_TIMEOUT) as ws:
            page = Page(ws)
            await page.call("Runtime.enable")
            await page.call("Page.enable")
            await set_phone(page, VIEW_W, VIEW_H, DPR, landscape=True)
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            url = f"http://127.0.0.1:{server.port}/index.html"
            with contextlib.suppress(Failure):
                await page.call("Browser.grantPermissions", origin=f"http://127.0.0.1:{server.port}",
                                permissions=["wakeLockScreen"])
            try:
                await run_checks(page, url, out, report, server, adverts)
            except Failure:
                with contextlib.suppress(Exception):
                    await page.screenshot(os.path.join(out, "failure.png"))
                raise
            finally:
                report["pageErrors"] = page.errors
                report["console"] = page.console[-40:]
    finally:
        browser.close()
        with contextlib.suppress(Exception):
            server.stop()
        if adverts:
            adverts.stop()
        with open(os.path.join(out, "report.json"), "w") as f:
            json.dump(report, f, indent=2)
    return report


async def run_checks(page, url, out, report, server, adverts):
    await page.call("Page.addScriptToEvaluateOnNewDocument", source=SCRIPTED_PAD)
    await page.call("Page.navigate", url=url)
    t0 = time.monotonic()
    await page.wait_for("the game to start",
                        lambda: page.eval("!!(window.quarrox && quarrox.running())"))
    started = await page.eval("performance.now()")
    await page.wait_for("the menu", lambda: menu_up(page))
    report["loadToMenuMs"] = round(await page.eval("performance.now()"))
    report["loadToGameStartMs"] = round(started)
    report["menuWallSeconds"] = round(time.monotonic() - t0, 2)
    if page.errors:
        raise Failure(f"the page threw: {page.errors[0]}")

    # The rest arrives while the menu is up; then the budgets, and nothing fetched twice.
    await page.wait_for("the later downloads", lambda: page.eval(
        "quarrox.later().length > 0 && quarrox.later().every(p => p.arrived)"))
    report["menuShownMs"] = round(await page.eval("quarrox.menuShownMs()"))
    report["resolution"] = await page.eval("quarrox.resolution()")
    menu_epoch = await page.eval("performance.timeOrigin + quarrox.menuShownMs()")
    report["download"] = downloads(list(server.answers), menu_epoch)
    d = report["download"]
    if d["beforeMenuBytes"] > BUDGET_BEFORE_MENU:
        raise Failure(f"{d['beforeMenuBytes']} bytes over the wire before the menu, over {BUDGET_BEFORE_MENU}")
    if d["allBytes"] > BUDGET_ALL:
        raise Failure(f"{d['allBytes']} bytes over the wire in all, over {BUDGET_ALL}")
    if d["fetchedTwice"]:
        raise Failure(f"fetched twice: {', '.join(d['fetchedTwice'])}")
    missing = [line for line in page.console if "not found" in line or "cannot be read" in line]
    if missing:
        raise Failure(f"the game misses a file: {missing[0]}")

    # The canvas holds as many device pixels as the art can use: the phone's own, but at most
    # two per content unit.
    canvas = await page.eval("(() => { const c = document.getElementById('canvas');"
                             " return [c.width, c.height, c.clientWidth, c.clientHeight]; })()")
    report["canvas"] = canvas
    unit = min(canvas[2] / CONTENT_W, canvas[3] / CONTENT_H)
    ratio = min(DPR, MAX_PIXELS_PER_UNIT / unit)
    if abs(canvas[0] - canvas[2] * ratio) > 1 or abs(canvas[1] - canvas[3] * ratio) > 1:
        raise Failure(f"the canvas is {canvas[0]} x {canvas[1]} pixels for {canvas[2]} x {canvas[3]}"
                      f" CSS pixels at ratio {DPR}: expected {ratio:.2f} pixels per CSS pixel")
    await asyncio.sleep(1.6)  # the title's fade-in
    await page.screenshot(os.path.join(out, "menu.png"))
    await check_touch_areas(page, "menu", report)
    report["menu"] = await frame_rate(page, 3)
    audio_before = await page.eval("quarrox.audioState()")

    snap = await into_game(page, out, shots=True, report=report)
    # The browser resumes the audio context a moment after the gesture that allows it.
    with contextlib.suppress(Failure):
        await page.wait_for("audio to run", lambda: page.eval("quarrox.audioState() === 'running'"),
                            timeout=10)
    report["audio"] = {"beforeTouch": audio_before, "afterTouch": await page.eval("quarrox.audioState()")}
    if report["audio"]["afterTouch"] != "running":
        raise Failure(f"audio is {report['audio']['afterTouch']} after the first touches")
    await asyncio.sleep(1)
    report["game"] = await frame_rate(page, 3)
    # A game under way keeps the screen awake (where the browser has the API).
    has_wake_lock = await page.eval("!!(navigator.wakeLock && navigator.wakeLock.request)")
    if has_wake_lock:
        await page.wait_for("the screen to be kept awake in a game", lambda: page.eval("quarrox.awake()"),
                            timeout=10)
    report["wakeLock"] = {"api": has_wake_lock, "inGame": await page.eval("quarrox.awake()")}

    # The rest at a lighter pixel ratio; the canvas follows the change.
    await set_phone(page, VIEW_W, VIEW_H, PLAY_DPR, landscape=True)
    await page.wait_for("the canvas to follow the pixel ratio", lambda: page.eval(
        f"document.getElementById('canvas').width === {VIEW_W * PLAY_DPR}"))
    report["gameAtPlayRatio"] = await frame_rate(page, 3)

    # Three fingers at once: turn (right end of the slide control), thrust and fire.
    slider = find(snap, name="slider")
    thrust = find(snap, name="thrustButton")
    fire = find(snap, name="fireButton")
    before = (await page.snapshot())["game"]["ship"]
    await page.finger_down(1, slider[0] + 40, slider[1])
    await page.finger_down(2, *thrust)
    await page.finger_down(3, *fire)

    async def steered():
        s = (await page.snapshot())["game"]["ship"]
        held = s and s["firing"] and s["thrustMagnitude"] > 0 and s["rotateRate"] != 0
        moved = s and s["rotation"] != before["rotation"] and (s["vx"] != 0 or s["vy"] != 0)
        return s if held and moved else None
    try:
        ship = await page.wait_for("three held fingers to turn, thrust and fire the ship", steered,
                                   timeout=20)
    finally:
        report["steering"] = {"before": before, "held": (await page.snapshot())["game"]["ship"]}
    await page.screenshot(os.path.join(out, "game.png"))
    await check_touch_areas(page, "game", report)
    await page.finger_up(2)  # stop thrusting, keep turning and firing
    await shoot_a_rock(page, slider, fire)

    # Hidden page: the game's clock stands, its sound pauses.
    await page.eval("""(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        document.dispatchEvent(new Event('visibilitychange')); })()""")
    a = await page.snapshot()
    # At least a second, and at least ten browser frames, for the game to show it runs on.
    frames_at_hide = (await page.eval("quarrox.frames()"))["count"]
    await asyncio.sleep(1)
    await page.wait_for("ten frames of the hidden page", lambda: page.eval(
        f"quarrox.frames().count >= {frames_at_hide + 10}"))
    b = await page.snapshot()
    audio_hidden = await page.eval("quarrox.audioState()")
    awake_hidden = await page.eval("quarrox.awake()")
    await page.eval("""(() => { delete document.hidden; delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange')); })()""")
    playing = [c for c in b["channels"].values() if c["state"] == "playing"]
    report["hidden"] = {"gameMsBefore": a["t"], "gameMsAfter1s": b["t"], "playingChannels": len(playing),
                        "audio": audio_hidden, "awake": awake_hidden}
    if b["t"] - a["t"] > 50 or playing:
        raise Failure(f"the game ran on for {b['t'] - a['t']:.0f} ms with {len(playing)} channels playing"
                      " while the page was hidden")
    if audio_hidden != "suspended":
        raise Failure(f"the sound device was {audio_hidden} while the page was hidden")
    if awake_hidden:
        raise Failure("the screen was kept awake while the page was hidden")

    # Back in sight, the game waits paused for the player; a tap goes on.
    paused = await page.wait_for("the pause screen once the page is back",
                                 lambda: page_has(page, None, name="pauseOverlay"))
    report["hidden"]["pausedWhenBack"] = bool(paused)
    await page.tap(CONTENT_W / 2, CONTENT_H / 2)

    async def resumed():
        return (await page.snapshot())["t"] > b["t"] + 100
    await page.wait_for("the game to go on after a tap", resumed)
    if await page.eval("quarrox.audioState()") != "running":
        await page.wait_for("the sound device to run again", lambda: page.eval(
            "quarrox.audioState() === 'running'"), timeout=10)

    # A window that loses the focus pauses the game, as on the desktop; back, a tap goes on.
    await page.eval("window.dispatchEvent(new Event('blur'))")
    await asyncio.sleep(0.3)
    a = await page.snapshot()
    await asyncio.sleep(0.7)
    b = await page.snapshot()
    await page.eval("window.dispatchEvent(new Event('focus'))")
    report["blurred"] = {"gameMsBefore": a["t"], "gameMsAfter": b["t"]}
    if b["t"] - a["t"] > 50:
        raise Failure(f"the game ran on for {b['t'] - a['t']:.0f} ms in a blurred window")
    await page.wait_for("the pause screen after the focus is back",
                        lambda: page_has(page, None, name="pauseOverlay"))
    await page.tap(CONTENT_W / 2, CONTENT_H / 2)
    await page.wait_for("the game to go on after a tap", resumed)

    # A phone with a notch and a home indicator: the game stays inside the safe area, and so does
    # everything that takes touches.
    try:
        await page.call("Emulation.setSafeAreaInsetsOverride", insets=SAFE_AREA)
    except Failure as e:
        raise Failure(f"this Chromium cannot emulate a safe area ({e})") from None
    await page.eval("window.dispatchEvent(new Event('resize'))")
    await page.wait_for("the canvas inside the safe area", lambda: page.eval(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        f" return r.left === {SAFE_AREA['left']} && r.bottom === {VIEW_H - SAFE_AREA['bottom']}; }})()"))
    await asyncio.sleep(0.5)
    await page.screenshot(os.path.join(out, "game_safe_area.png"))
    await check_touch_areas(page, "game in a safe area", report, safe=SAFE_AREA)
    await page.call("Emulation.setSafeAreaInsetsOverride", insets={"top": 0, "left": 0, "bottom": 0, "right": 0})
    await page.eval("window.dispatchEvent(new Event('resize'))")

    # The best score survives a reload, and so does the table of best games (a table put in
    # the game's data folder here goes to browser storage with the record).
    # Its row's recording is the game's own demo, copied into the data folder as a player's game
    # would be kept.
    best = (await page.snapshot())["game"]["highScore"]
    table_file = json.dumps({"scores": [{"initials": "WEB", "score": 4321, "date": "2026-12-26",
                                         "recording": "recordings/web.qrec"}]})
    await page.eval("(() => { try { FS.mkdir('/save/recordings'); } catch (e) {}"
                    " FS.writeFile('/save/recordings/web.qrec', FS.readFile('/assets/recordings/demo.qrec'));"
                    " return true; })()")
    await page.eval(f"FS.writeFile('/save/scores.json', {json.dumps(table_file)}), true")
    if not await page.eval("quarrox.flush()"):
        raise Failure("the saved record could not be written to browser storage")
    # Reloaded as a browser that asks for reduced motion: the game starts calm.
    calm_before = (await page.snapshot())["game"]["settings"]["reduceMotion"]
    await page.call("Emulation.setEmulatedMedia",
                    features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
    await page.call("Page.reload")
    await page.wait_for("the game to start after a reload",
                        lambda: page.eval("!!(window.quarrox && quarrox.running())"))
    await page.wait_for("the menu after a reload", lambda: menu_up(page))
    calm_after = (await page.snapshot())["game"]["settings"]["reduceMotion"]
    await page.call("Emulation.setEmulatedMedia", features=[])
    report["reduceMotion"] = {"before": calm_before, "afterTheBrowserAskedForIt": calm_after}
    if calm_before or not calm_after:
        raise Failure(f"reduce motion was {calm_before} before the browser asked for it and "
                      f"{calm_after} after")
    # A key plays as in a window: Enter leaves the menu for the instructions.
    await asyncio.sleep(0.5)
    for kind in ("keyDown", "keyUp"):
        await page.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                        windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)
    await page.wait_for("the instructions after Enter",
                        lambda: page_has(page, "images/instruction-3d-dimmed2.png"))
    report["keys"] = {"enterFromMenu": True}
    await page.tap(*find(await page.snapshot(), file="images/home-button.png"))
    await page.wait_for("the menu again", lambda: menu_up(page))
    # The table of best games by touch: the trophy opens it (its rows come from browser
    # storage, read again after the reload), home goes back.
    await asyncio.sleep(0.3)
    await page.tap(*find(await page.snapshot(), file="images/trophy-button.png"))
    await page.wait_for("the table of best games", lambda: page_has(page, None, name="scoresTitle"))
    await asyncio.sleep(0.4)
    await page.screenshot(os.path.join(out, "table.png"))
    table = await page.snapshot()
    rows = [n.get("text") for n, _, _ in nodes(table["stage"]) if n.get("myName") == "initials"]
    report["table"] = {"initialsAfterReload": rows}
    if rows[:1] != ["WEB"]:
        raise Failure(f"the table after the reload shows {rows}, not the saved WEB row")
    await check_touch_areas(page, "table", report)
    # Its recording came back too: a tap on the row (left of its drawn button) watches it, with
    # its badge; LEAVE by touch goes back to the table.
    row = next((x, y) for n, x, y in nodes(table["stage"]) if n.get("myName") == "row")
    await page.tap(row[0] - 60, row[1] + 12)
    await page.wait_for("the row's game to be watched", lambda: page_has_text(page, "REPLAY  WEB"))
    await asyncio.sleep(1)
    await page.screenshot(os.path.join(out, "watching.png"))
    await page.tap(*WATCH_LEAVE_AT)
    await page.wait_for("the table after leaving the watch",
                        lambda: page_has(page, None, name="scoresTitle"))
    report["table"]["watchedAndLeft"] = True
    table = await page.snapshot()
    await page.tap(*find(table, file="images/home-button.png"))
    await page.wait_for("the menu after the table", lambda: menu_up(page))
    snap = await pad_into_game(page, report)
    report["record"] = {"bestBeforeReload": best, "bestAfterReload": snap["game"]["highScore"]}
    if snap["game"]["highScore"] != best:
        raise Failure(f"the best score was {best} before the reload and {snap['game']['highScore']} after")

    # Offline: the service worker serves the whole game with the server gone.
    controlled = await page.eval("!!navigator.serviceWorker.controller")
    server.stop()
    await page.call("Page.reload")
    await page.wait_for("the game to start offline",
                        lambda: page.eval("!!(window.quarrox && quarrox.running())"))
    await page.wait_for("the menu offline", lambda: menu_up(page))
    report["offline"] = {"controlledBeforeGoingOffline": controlled, "menuShown": True}

    # Hidden on the menu: the screens outside a game keep real time, so the time away counts
    # once the page is back.
    a = await page.snapshot()
    wall_a = time.monotonic()
    await page.eval("""(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        document.dispatchEvent(new Event('visibilitychange')); })()""")
    await asyncio.sleep(1.5)
    await page.eval("""(() => { delete document.hidden; delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange')); })()""")
    b = await page.snapshot()
    wall_ms = (time.monotonic() - wall_a) * 1000
    report["hiddenOnMenu"] = {"gameMs": b["t"] - a["t"], "wallMs": round(wall_ms)}
    if b["t"] - a["t"] < wall_ms - 500:
        raise Failure(f"the menu's clock moved {b['t'] - a['t']:.0f} ms in {wall_ms:.0f} ms"
                      " with the page hidden for 1.5 s")

    # Portrait, in a game: the page asks for the phone to be turned and the game waits under it.
    await page.wait_for("the canvas after going offline", lambda: page.eval(
        f"document.getElementById('canvas').width > 0"))
    snap = await into_game(page, out, shots=False)
    await set_phone(page, VIEW_H, VIEW_W, PLAY_DPR, landscape=False)
    hint_shown = "getComputedStyle(document.getElementById('rotate')).display === 'flex'"
    with contextlib.suppress(Failure):
        await page.wait_for("the turn-your-phone hint", lambda: page.eval(hint_shown), timeout=10)
    hint = await page.eval("getComputedStyle(document.getElementById('rotate')).display")
    await page.screenshot(os.path.join(out, "portrait.png"))
    # Under the hint the game waits.
    a = await page.snapshot()
    frames_then = (await page.eval("quarrox.frames()"))["count"]
    await asyncio.sleep(1)
    await page.wait_for("ten frames in portrait", lambda: page.eval(
        f"quarrox.frames().count >= {frames_then + 10}"))
    b = await page.snapshot()
    await set_phone(page, VIEW_W, VIEW_H, PLAY_DPR, landscape=True)
    report["portrait"] = {"hint": hint, "gameMsBefore": a["t"], "gameMsAfter1s": b["t"]}
    if hint != "flex":
        raise Failure("no turn-your-phone hint in portrait")
    if b["t"] - a["t"] > 50:
        raise Failure(f"the game ran on for {b['t'] - a['t']:.0f} ms under the portrait hint")

    # Back in landscape the game waits paused; a tap goes on. Then to the end of the game, the
    # exit prompt, Exit: the page's closing screen, and back again.
    await page.wait_for("the canvas to be landscape again", lambda: page.eval(
        f"document.getElementById('canvas').width === {VIEW_W * PLAY_DPR}"))
    await page.wait_for("the pause screen after portrait",
                        lambda: page_has(page, None, name="pauseOverlay"))
    await page.tap(CONTENT_W / 2, CONTENT_H / 2)

    async def going_on():
        return (await page.snapshot())["t"] > b["t"] + 100
    await page.wait_for("the game to go on after portrait", going_on)
    await thrust_to_game_over(page, report)
    await page.screenshot(os.path.join(out, "game_over.png"))
    await check_touch_areas(page, "game over", report)
    if adverts:
        await advert_breaks(page, out, report, adverts)
    over = find(await page.snapshot(), file="images/exit-buttons.png")
    await page.tap(*over)
    exit_button = await page.wait_for("the exit prompt", lambda: page.eval("quarrox.alertButton(3)"))
    await asyncio.sleep(0.4)
    await page.screenshot(os.path.join(out, "exit_prompt.png"))
    await page.tap(*exit_button)
    await page.wait_for("the closing screen",
                        lambda: page.eval("document.body.classList.contains('closed')"))
    await page.screenshot(os.path.join(out, "closed.png"))
    report["closed"] = {"gameEnded": not await page.eval("quarrox.running()")}
    again = await page.eval("(() => { const r = document.getElementById('again').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    await page.call("Input.dispatchTouchEvent", type="touchStart",
                    touchPoints=[{"x": again[0], "y": again[1], "id": 9}])
    await page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    await page.wait_for("a new game after Play again", lambda: menu_up(page))
    if page.errors:
        raise Failure(f"the page threw: {page.errors[0]}")


async def thrust_to_game_over(page, report):
    """Thrusts and turns until the rocks have taken every life; the game-over screen settles."""
    t0 = time.monotonic()
    snap = await page.snapshot()
    await page.finger_down(2, *find(snap, name="thrustButton"))
    await page.finger_down(1, find(snap, name="slider")[0] + 40, find(snap, name="slider")[1])
    try:
        await page.wait_for("the game over screen", lambda: page_has(page, "images/exit-buttons.png"),
                            timeout=240)
    finally:
        for finger in (1, 2):
            await page.finger_up(finger)
        report.setdefault("secondsToGameOver", []).append(round(time.monotonic() - t0, 1))
    await asyncio.sleep(1)


async def watch_break(page, what):
    """From a tap that opens the advert break to its end: the states its advert went through."""
    await page.wait_for(f"{what} to begin", lambda: page.eval("quarrox.advert() !== ''"), timeout=10)
    t0 = time.monotonic()
    seen = []
    while True:
        state = await page.eval("quarrox.advert()")
        if state == "":
            break
        if not seen or seen[-1] != state:
            seen.append(state)
        if time.monotonic() - t0 > 30:
            raise Failure(f"{what} did not end within 30 s (its advert went {' -> '.join(seen)})")
        await asyncio.sleep(0.1)
    return {"states": seen, "seconds": round(time.monotonic() - t0, 1)}


async def advert_breaks(page, out, report, adverts):
    """From the game-over screen: home through a break whose advert comes from the house-advert
    server, to the menu; a game; play again through a break whose advert answer is broken, to the
    next game; that game to its game-over screen."""
    adverts.broken = False
    served = dict(adverts.answered)
    await page.tap(*find(await page.snapshot(), file="images/home-button.png"))
    shot = asyncio.ensure_future(page.wait_for("the advert on the break", lambda: page.eval(
        "quarrox.advert() === 'shown'"), timeout=10))
    try:
        await shot
        await asyncio.sleep(0.5)
        await page.screenshot(os.path.join(out, "advert_break.png"))
        await check_touch_areas(page, "advert", report)
    except Failure:
        pass  # reported below with the states the advert went through
    good = await watch_break(page, "the advert break")
    good["answersPassedOn"] = adverts.answered["passed"] - served["passed"]
    report["advertBreak"] = good
    if "shown" not in good["states"]:
        raise Failure(f"the advert from the house-advert server never showed on the break"
                      f" (its advert went {' -> '.join(good['states'])})")
    await page.wait_for("the menu after the advert break", lambda: menu_up(page), timeout=10)

    await into_game(page, out, shots=False)
    await thrust_to_game_over(page, report)
    adverts.broken = True
    lines_before = len(page.console)
    await page.tap(*find(await page.snapshot(), file="images/button-up.png"))
    broken = await watch_break(page, "the advert break with a broken answer")
    adverts.broken = False
    broken["brokenAnswers"] = adverts.answered["broken"]
    broken["lines"] = [line for line in page.console[lines_before:] if line.startswith("adverts:")]
    report["advertBreakBrokenAnswer"] = broken
    if broken["brokenAnswers"] < 1:
        raise Failure("the break after a broken advert answer never asked for an advert")
    if "shown" in broken["states"] or broken["states"][-1] != "none":
        raise Failure(f"a broken advert answer left the advert {' -> '.join(broken['states'])}")
    if len(broken["lines"]) != 1:
        raise Failure(f"a broken advert answer gave {len(broken['lines'])} lines, not one: {broken['lines']}")
    if broken["seconds"] < 8:
        raise Failure(f"the break with a broken advert answer ended after {broken['seconds']} s, not its 10 s")

    await page.wait_for("the game after the break", lambda: page.eval(
        "(() => { const s = JSON.parse(quarrox.snapshot()); return !!(s.game.ship && s.game.lives === 3); })()"),
        timeout=20)
    await asyncio.sleep(0.5)
    await thrust_to_game_over(page, report)


async def shoot_a_rock(page, slider, fire):
    """Turns and fires (fingers 1 and 3 already down) until a rock is shot. The rocks may end
    the game first: then it plays again from the game-over screen, a few times at most."""
    async def scored_or_over():
        snap = await page.snapshot()
        if snap["game"]["score"] and snap["game"]["score"] > 0:
            return "scored"
        return "over" if find(snap, file="images/exit-buttons.png") else None
    for attempt in range(4):
        outcome = await page.wait_for("a rock to be shot (score above 0) or the game to end",
                                      scored_or_over, timeout=120)
        for finger in (1, 3):
            await page.finger_up(finger)
        if outcome == "scored":
            return
        if attempt == 3:
            break
        await asyncio.sleep(0.5)  # the game-over screen settles
        await page.tap(*find(await page.snapshot(), file="images/button-up.png"))

        async def playing():
            snap = await page.snapshot()
            return snap["game"]["ship"] and snap["game"]["lives"] == 3 and find(snap, name="fireButton")
        await page.wait_for("a game after playing again", playing)
        await page.finger_down(1, slider[0] + 40, slider[1])
        await page.finger_down(3, *fire)
    raise Failure("four games ended before the ship shot a rock")


def main():
    ap = argparse.ArgumentParser(description="Plays the browser build in headless Chromium.")
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--ad-port", type=int, help="the advert server's port the page was built for")
    ap.add_argument("--ad-server", help="the house-advert server program")
    ap.add_argument("--ad-font", help="a TTF font for the server's sample advert")
    args = ap.parse_args()
    if args.ad_port and not (args.ad_server and args.ad_font):
        ap.error("--ad-port needs --ad-server and --ad-font")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    try:
        report = asyncio.run(asyncio.wait_for(play(os.path.abspath(args.site), out, args), 600))
    except asyncio.TimeoutError:
        print("browser test: FAILED: the whole run took over 600 s", file=sys.stderr)
        return 1
    except Failure as e:
        print(f"browser test: FAILED: {e} (screenshots and report in {out})", file=sys.stderr)
        return 1
    except (OSError, websockets.WebSocketException) as e:
        print(f"browser test: FAILED: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    d = report["download"]
    print(f"browser test: menu {report['menu']['fps']} fps ({report['menu']['wasmMsPerFrame']} ms wasm/frame),"
          f" game {report['game']['fps']} fps ({report['game']['wasmMsPerFrame']} ms wasm/frame),"
          f" menu {report['loadToMenuMs']} ms after load; over the wire {d['beforeMenuBytes']} bytes before"
          f" the menu (budget {BUDGET_BEFORE_MENU}), {d['allBytes']} in all (budget {BUDGET_ALL})")
    print("browser: 1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
