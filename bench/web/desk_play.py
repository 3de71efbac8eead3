#!/usr/bin/env python3
"""Plays the browser build in headless Chromium as a desktop browser, with keys only and with a
gamepad only, and looks at the instructions' hints on a desktop and on a touch phone.

    python3 bench/web/desk_play.py SITE-DIR OUT-DIR [--only keys|pad|phone|leaks]

A one-off check, not part of the CI: each pass starts a fresh Chromium (1280 x 800, pixel ratio
1, no touch, a mouse) on the site served as web/serve_site.py serves it, and drives it over the
DevTools Protocol:

  keys   the menu's focus ring, the instructions, the countdown, turning, thrust and fire, pause
         and resume, the window losing and regaining the focus, game over, initials typed, the
         table, a watched game left, the settings panel with the fire key remapped and the new
         key firing in a game;
  pad    the same with a scripted standard-mapping gamepad (navigator.getGamepads and the
         gamepadconnected event, put in before the page's own script runs): the game reads it
         through SDL, which samples navigator.getGamepads() each frame and takes a pad's state
         only when its timestamp has changed;
  phone  844 x 390, touch, a coarse pointer: the instructions after a tap name no keys, after a
         key they do;
  leaks  Space, Tab, the arrows and Backspace have their browser default taken while the game
         has them (scrolling, leaving the canvas).

Screenshots and report.json go to OUT-DIR. One line per failed pass; exit status 1 if any failed.
"""
import argparse
import asyncio
import contextlib
import json
import os
import sys
import time

import websockets

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_play as bp  # noqa: E402
from browser_play import Failure, find, nodes  # noqa: E402

DESK_W, DESK_H = 1280, 800

# CDP key events: DOM key, DOM code, Windows key code (SDL maps keys by it), text typed.
KEYS = {
    "enter": ("Enter", "Enter", 13, "\r"),
    "space": (" ", "Space", 32, " "),
    "tab": ("Tab", "Tab", 9, None),
    "escape": ("Escape", "Escape", 27, None),
    "backspace": ("Backspace", "Backspace", 8, None),
    "left": ("ArrowLeft", "ArrowLeft", 37, None),
    "up": ("ArrowUp", "ArrowUp", 38, None),
    "right": ("ArrowRight", "ArrowRight", 39, None),
    "down": ("ArrowDown", "ArrowDown", 40, None),
}
for letter in "abcdefghijklmnopqrstuvwxyz":
    KEYS[letter] = (letter, f"Key{letter.upper()}", ord(letter.upper()), letter)

# The standard mapping's buttons, and the scripted pad (the browser test's own).
PAD = bp.PAD_BUTTONS
FAKE_PAD = bp.SCRIPTED_PAD

# Records, for each key the page was given, whether its browser default was taken.
KEY_DEFAULTS = r"""
(() => {
  window.__keyDefaults = [];
  window.addEventListener("keydown", (e) => {
    setTimeout(() => window.__keyDefaults.push({code: e.code, prevented: e.defaultPrevented,
                                                 active: document.activeElement && document.activeElement.id}), 0);
  }, true);
})();
"""


class Desk:
    """A fresh Chromium with one page, as a desktop browser or a phone."""

    def __init__(self, site, out, name):
        self.site, self.out, self.name = site, out, name

    async def __aenter__(self):
        self.server = bp.SiteServer(self.site)
        # Headless Chromium has no pointing device of its own and says so to the page's media
        # queries; a desk's mouse is put in its place (the phone pass emulates touch over it).
        mouse = [] if self.name == "phone" else [
            "--blink-settings=primaryPointerType=4,availablePointerTypes=4,"
            "primaryHoverType=2,availableHoverTypes=2"]
        self.browser = bp.Browser(bp.find_chromium(), self.out, extra_args=mouse)
        ws_url = self.browser.page_socket()
        self.ws = await websockets.connect(ws_url, max_size=None, open_timeout=bp.STEP_TIMEOUT)
        self.page = bp.Page(self.ws)
        await self.page.call("Runtime.enable")
        await self.page.call("Page.enable")
        return self

    async def __aexit__(self, *exc):
        with contextlib.suppress(Exception):
            await self.ws.close()
        self.browser.close()
        with contextlib.suppress(Exception):
            self.server.stop()

    async def open(self, phone=False, pad=False):
        page = self.page
        if phone:
            await bp.set_phone(page, bp.VIEW_W, bp.VIEW_H, 3, landscape=True)
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        else:
            await page.call("Emulation.setDeviceMetricsOverride", width=DESK_W, height=DESK_H,
                            deviceScaleFactor=1, mobile=False)
        scripts = KEY_DEFAULTS + (FAKE_PAD if pad else "")
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=scripts)
        await page.call("Page.navigate", url=f"http://127.0.0.1:{self.server.port}/index.html")
        await page.wait_for("the game to start", lambda: page.eval("!!(window.quarrox && quarrox.running())"))
        await page.wait_for("the menu", lambda: bp.menu_up(page))
        await asyncio.sleep(1.6)  # the title's fade-in

    async def shot(self, name):
        await self.page.screenshot(os.path.join(self.out, f"{self.name}_{name}.png"))

    # Keys ---------------------------------------------------------------------------------
    async def key_down(self, name):
        key, code, vk, text = KEYS[name]
        params = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code,
                      windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
        if text:
            params.update(text=text, unmodifiedText=text)
        await self.page.call("Input.dispatchKeyEvent", **params)

    async def key_up(self, name):
        key, code, vk, _ = KEYS[name]
        await self.page.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                             windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    async def key(self, name, hold=0.05):
        await self.key_down(name)
        await asyncio.sleep(hold)
        await self.key_up(name)
        await asyncio.sleep(0.12)

    # The pad ------------------------------------------------------------------------------
    async def pad_down(self, name):
        await self.page.eval(f"__pad.button({PAD[name]}, true)")

    async def pad_up(self, name):
        await self.page.eval(f"__pad.button({PAD[name]}, false)")

    async def pad(self, name, hold=0.1):
        await self.pad_down(name)
        await asyncio.sleep(hold)
        await self.pad_up(name)
        await asyncio.sleep(0.15)

    # What is up ---------------------------------------------------------------------------
    async def snap(self):
        return await self.page.snapshot()

    async def wait(self, what, probe, timeout=bp.STEP_TIMEOUT):
        return await self.page.wait_for(what, probe, timeout=timeout)

    async def has(self, file=None, name=None):
        return await bp.page_has(self.page, file, name)

    async def texts(self):
        s = await self.snap()
        return [n.get("text") for n, _, _ in nodes(s["stage"]) if n.get("text") and n.get("visible", True)]

    async def ring(self):
        """Where the focus ring stands (content units), or None when it is not shown."""
        s = await self.snap()
        return find(s, name="focusRing")

    async def game(self):
        return (await self.snap())["game"]


def near(a, b, d=30):
    return a and b and abs(a[0] - b[0]) < d and abs(a[1] - b[1]) < d


async def instructions_hints(d):
    """The hint texts of the instructions screen, once it is up."""
    await d.wait("the instructions", lambda: d.has("images/instruction-3d-dimmed2.png"))
    await asyncio.sleep(0.6)
    return [t for t in await d.texts() if "PLAY" in t or "PAUSE" in t or "ARROWS" in t or "D-PAD" in t]


async def until_playing(d, timeout=bp.STEP_TIMEOUT):
    async def playing():
        g = await d.game()
        return g if g["ship"] and g["lives"] == 3 and not g["paused"] and g["ship"]["active"] else None
    return await d.wait("a game under way", playing, timeout=timeout)


async def steer_and_fire(d, press, release, report, key):
    """Turns, thrusts and fires with the held controls, and checks the ship answers each."""
    before = (await d.game())["ship"]
    await press("turn")
    await press("fire")
    await press("thrust")

    async def steered():
        s = (await d.game())["ship"]
        return s if s and s["firing"] and s["thrustMagnitude"] > 0 and s["rotateRate"] != 0 else None
    try:
        held = await d.wait("the held controls to turn, thrust and fire the ship", steered, timeout=10)
    finally:
        await release("thrust")
    report[key] = {"before": before, "held": held}
    await d.shot("steering")


async def shoot_then_crash(d, press, release, again, report):
    """Turning and firing (held already) until a rock is shot, playing again from the game-over
    screen a few times at most; then thrusting until the game is over."""
    async def scored_or_over():
        g = await d.game()
        if g["score"]:
            return "scored"
        return "over" if await d.has("images/exit-buttons.png") else None
    outcomes = []
    for _ in range(5):
        outcome = await d.wait("a rock shot or the game over", scored_or_over, timeout=120)
        outcomes.append(outcome)
        if outcome == "scored":
            break
        for c in ("turn", "fire"):
            await release(c)
        await asyncio.sleep(1.2)  # the game-over screen settles
        await again()
        await until_playing(d)
        for c in ("turn", "fire"):
            await press(c)
    report["outcomes"] = outcomes
    if outcomes[-1] != "scored":
        raise Failure("five games ended before the ship shot a rock")
    await press("thrust")
    t0 = time.monotonic()
    try:
        await d.wait("the game over screen", lambda: d.has("images/exit-buttons.png"), timeout=240)
    finally:
        for c in ("turn", "fire", "thrust"):
            await release(c)
    report["secondsToGameOver"] = round(time.monotonic() - t0, 1)
    await asyncio.sleep(1.2)


async def pause_and_resume(d, tap_pause, tap_resume, report, key):
    await tap_pause()
    await d.wait("the pause screen", lambda: d.has(None, "pauseOverlay"))
    a = await d.game()
    await asyncio.sleep(0.6)
    b = await d.game()
    await d.shot(f"{key}_paused")
    texts = await d.texts()
    await tap_resume()

    async def going():
        g = await d.game()
        return g if not g["paused"] and not await d.has(None, "pauseOverlay") else None
    await d.wait("the game to go on after the 3-2-1", going, timeout=10)
    report[key] = {"pausedStood": a["score"] == b["score"] and a["paused"] and b["paused"],
                   "pauseTexts": [t for t in texts if "PRESS" in t or "TAP" in t]}


async def blur_and_focus(d, resume, report):
    """The window loses the focus in a game: the game pauses as in a desktop window; back, it
    waits paused for the player."""
    page = d.page
    await page.eval("window.dispatchEvent(new Event('blur'))")
    await asyncio.sleep(0.4)
    a = await page.snapshot()
    await asyncio.sleep(0.8)
    b = await page.snapshot()
    await page.eval("window.dispatchEvent(new Event('focus'))")
    paused = await d.wait("the pause screen after the focus is back", lambda: d.has(None, "pauseOverlay"))
    await asyncio.sleep(0.5)
    still = await d.game()
    report["blur"] = {"gameMsWhileBlurred": b["t"] - a["t"], "pausedAfterFocus": bool(paused) and still["paused"]}
    if b["t"] - a["t"] > 50:
        raise Failure(f"the game ran on for {b['t'] - a['t']:.0f} ms in a blurred window")
    await resume()
    await d.wait("the game to go on after the focus came back",
                 lambda: page.eval("!JSON.parse(quarrox.snapshot()).game.paused"), timeout=10)


class find_now:
    """The place of an image on the screen, looked up when the ring goes for it."""

    def __init__(self, d, file=None, text=None):
        self.d, self.file, self.text = d, file, text

    async def place(self):
        s = await self.d.snap()
        if self.text:
            return next(((x, y) for n, x, y in nodes(s["stage"]) if n.get("text") == self.text
                         and n.get("visible", True)), None)
        return find(s, file=self.file)


async def ring_to(d, target, step, press, what, tries=12):
    """Steps the focus ring until it stands on `target` (content units), then presses it."""
    for _ in range(tries):
        if isinstance(target, find_now):
            target = await target.place()
        if near(await d.ring(), target):
            await press()
            return
        await step()
    raise Failure(f"the focus ring never reached {what} at {target} (it stands at {await d.ring()})")


async def keys_pass(d, report):
    r = report.setdefault("keys", {})
    await d.open()
    r["keyboardBeforeInput"] = await d.page.eval("matchMedia('(hover: hover) and (pointer: fine)').matches")
    snap = await d.snap()
    play = find(snap, file="images/button-up.png")
    # The ring shows once a key is used: Tab puts it on the first button, Enter presses it.
    if await d.ring():
        raise Failure("the focus ring shows on the menu before any key")
    await d.key("tab")
    ring = await d.ring()
    r["menuRingAfterTab"] = ring
    await d.shot("menu_ring")
    if not ring:
        raise Failure("no focus ring on the menu after Tab")
    await ring_to(d, play, lambda: d.key("tab"), lambda: d.key("enter"), "PLAY")
    hints = await instructions_hints(d)
    r["instructionsHints"] = hints
    await d.shot("instructions_key_hints")
    if "ENTER  PLAY" not in hints:
        raise Failure(f"the instructions name no keys on a desktop: {hints}")
    await d.key("enter")
    await until_playing(d)

    held = {"turn": "right", "fire": "space", "thrust": "up"}
    await steer_and_fire(d, lambda c: d.key_down(held[c]), lambda c: d.key_up(held[c]), r, "steering")
    await d.key_up("right")
    await d.key_up("space")
    await pause_and_resume(d, lambda: d.key("p"), lambda: d.key("p"), r, "pause")
    await blur_and_focus(d, lambda: d.key("p"), r)
    await d.key_down("right")
    await d.key_down("space")
    await shoot_then_crash(d, lambda c: d.key_down(held[c]), lambda c: d.key_up(held[c]),
                           lambda: ring_to(d, find_now(d, "images/button-up.png"), lambda: d.key("tab"),
                                           lambda: d.key("enter"), "play again"), r)
    await d.shot("game_over")
    r["gameOverScore"] = (await d.game())["score"]
    # A game that made the table takes typed initials.
    for letter in "kbd":
        await d.key(letter)
    await asyncio.sleep(0.3)
    r["initialsShown"] = [t for t in await d.texts() if t in "KBD" and len(t) == 1]
    await d.shot("initials")
    # Home with the ring (Escape goes back to the menu from the game-over screen where it can).
    home = find(await d.snap(), file="images/home-button.png")
    await ring_to(d, home, lambda: d.key("tab"), lambda: d.key("enter"), "home on game over")
    await d.wait("the menu after the game", lambda: bp.menu_up(d.page), timeout=30)
    await asyncio.sleep(0.5)

    # The table: its rows from this game, one watched and left with Escape.
    trophy = find(await d.snap(), file="images/trophy-button.png")
    await ring_to(d, trophy, lambda: d.key("tab"), lambda: d.key("enter"), "the trophy")
    await d.wait("the table of best games", lambda: d.has(None, "scoresTitle"))
    await asyncio.sleep(0.5)
    table = await d.snap()
    rows = [n.get("text") for n, _, _ in nodes(table["stage"]) if n.get("myName") == "initials"]
    r["tableInitials"] = rows
    await d.shot("table")
    watch = [(x, y) for n, x, y in nodes(table["stage"]) if n.get("file") == "images/button-up.png"]
    if watch:
        await ring_to(d, watch[0], lambda: d.key("tab"), lambda: d.key("enter"), "a row's watch button")
        await d.wait("the row's game to be watched", lambda: bp.page_has_text(
            d.page, f"REPLAY  {rows[0]}" if rows else "REPLAY"), timeout=15)
        await asyncio.sleep(1)
        await d.shot("watching")
        await d.key("escape")
        await d.wait("the table after leaving the watch", lambda: d.has(None, "scoresTitle"))
        r["watchedAndLeft"] = True
    await d.key("escape")
    await d.wait("the menu after the table", lambda: bp.menu_up(d.page), timeout=15)
    await asyncio.sleep(0.5)

    # Settings: fire moves to F; the new key fires in a game, Space no longer does.
    gear = find(await d.snap(), file="images/gear-up.png")
    await ring_to(d, gear, lambda: d.key("tab"), lambda: d.key("enter"), "the settings button")
    await d.wait("the settings panel", lambda: d.has(None, "settingsPanel"))
    await asyncio.sleep(0.4)
    await d.shot("settings")
    row = None
    for _ in range(30):
        if await d.page.eval("JSON.parse(quarrox.snapshot()).game.settings.keys.fire || 'space'") != "space":
            break
        s = await d.snap()
        ring = find(s, name="focusRing")
        fire_row = [(x, y) for n, x, y in nodes(s["stage"]) if n.get("text") == "SPACE"]
        if fire_row and near(ring, fire_row[0], 20):
            row = fire_row[0]
            await d.key("enter")
            await asyncio.sleep(0.2)
            await d.key("f")
            await asyncio.sleep(0.3)
            continue
        await d.key("tab")
    keys = await d.page.eval("JSON.stringify(JSON.parse(quarrox.snapshot()).game.settings.keys)")
    r["keysAfterRemap"] = json.loads(keys)
    await d.shot("settings_remapped")
    if r["keysAfterRemap"].get("fire") != "f":
        raise Failure(f"fire was not remapped to F in the settings (row {row}): {keys}")
    await d.key("escape")
    await d.wait("the menu after the settings", lambda: bp.menu_up(d.page), timeout=15)
    await asyncio.sleep(0.4)
    await ring_to(d, play, lambda: d.key("tab"), lambda: d.key("enter"), "PLAY")
    hints = await instructions_hints(d)
    r["instructionsHintsAfterRemap"] = hints
    await d.key("enter")
    await until_playing(d)
    await d.key_down("space")
    await asyncio.sleep(0.5)
    space_fires = (await d.game())["ship"]["firing"]
    await d.key_up("space")
    await d.key_down("f")
    await asyncio.sleep(0.5)
    f_fires = (await d.game())["ship"]["firing"]
    await d.key_up("f")
    r["afterRemap"] = {"spaceFires": space_fires, "fFires": f_fires}
    if space_fires or not f_fires:
        raise Failure(f"after the remap Space fires: {space_fires}, F fires: {f_fires}")


async def pad_pass(d, report):
    r = report.setdefault("pad", {})
    await d.open(pad=True)
    await d.page.eval("__pad.connect()")
    await asyncio.sleep(0.5)
    snap = await d.snap()
    play = find(snap, file="images/button-up.png")
    await d.pad("down")  # any move puts the ring up
    ring = await d.ring()
    r["menuRing"] = ring
    if not ring:
        raise Failure("no focus ring on the menu after the pad's D-pad")
    await d.shot("menu_ring")
    await ring_to(d, play, lambda: d.pad("rb"), lambda: d.pad("a"), "PLAY")
    hints = await instructions_hints(d)
    r["instructionsHints"] = hints
    await d.shot("instructions_pad_hints")
    if "A  PLAY" not in hints:
        raise Failure(f"the instructions name no pad buttons after the pad: {hints}")
    await d.pad("a")
    await until_playing(d)
    held = {"turn": "right", "fire": "a", "thrust": "b"}
    await steer_and_fire(d, lambda c: d.pad_down(held[c]), lambda c: d.pad_up(held[c]), r, "steering")
    await d.pad_up("right")
    await d.pad_up("a")
    # The left stick turns and the right trigger thrusts too.
    await d.page.eval("__pad.axis(0, 1)")
    await d.page.eval(f"__pad.button({PAD['rt']}, true)")

    async def stick_and_trigger():
        s = (await d.game())["ship"]
        return s if s["rotateRate"] > 0 and s["thrustMagnitude"] > 0 else None
    try:
        r["stickAndTrigger"] = await d.wait("the stick to turn and the trigger to thrust",
                                            stick_and_trigger, timeout=10)
    finally:
        await d.page.eval("__pad.axis(0, 0)")
        await d.page.eval(f"__pad.button({PAD['rt']}, false)")
    await pause_and_resume(d, lambda: d.pad("start"), lambda: d.pad("start"), r, "pause")
    await blur_and_focus(d, lambda: d.pad("start"), r)
    await d.pad_down("right")
    await d.pad_down("a")
    await shoot_then_crash(d, lambda c: d.pad_down(held[c]), lambda c: d.pad_up(held[c]),
                           lambda: ring_to(d, find_now(d, "images/button-up.png"), lambda: d.pad("rb"),
                                           lambda: d.pad("a"), "play again"), r)
    await d.shot("game_over")
    r["gameOverScore"] = (await d.game())["score"]
    # Initials by the pad: up steps the letter, right moves on, A confirms.
    await d.pad("up")
    await d.pad("right")
    await d.pad("up")
    await d.pad("up")
    await d.pad("a")
    await asyncio.sleep(0.3)
    await d.shot("initials")
    r["texts"] = [t for t in await d.texts() if len(t) == 1]
    home = find(await d.snap(), file="images/home-button.png")
    await ring_to(d, home, lambda: d.pad("rb"), lambda: d.pad("a"), "home on game over")
    await d.wait("the menu after the game", lambda: bp.menu_up(d.page), timeout=30)
    await asyncio.sleep(0.5)
    trophy = find(await d.snap(), file="images/trophy-button.png")
    await ring_to(d, trophy, lambda: d.pad("rb"), lambda: d.pad("a"), "the trophy")
    await d.wait("the table of best games", lambda: d.has(None, "scoresTitle"))
    await asyncio.sleep(0.5)
    table = await d.snap()
    r["tableInitials"] = [n.get("text") for n, _, _ in nodes(table["stage"]) if n.get("myName") == "initials"]
    watch = [(x, y) for n, x, y in nodes(table["stage"]) if n.get("file") == "images/button-up.png"]
    if watch:
        await ring_to(d, watch[0], lambda: d.pad("rb"), lambda: d.pad("a"), "a row's watch button")
        await d.wait("the row's game to be watched", lambda: bp.page_has_text(
            d.page, f"REPLAY  {r['tableInitials'][0]}"), timeout=15)
        await asyncio.sleep(1)
        await d.pad("b")
        await d.wait("the table after leaving the watch", lambda: d.has(None, "scoresTitle"))
        r["watchedAndLeft"] = True
    await d.pad("b")
    await d.wait("the menu after the table", lambda: bp.menu_up(d.page), timeout=15)
    await asyncio.sleep(0.5)
    gear = find(await d.snap(), file="images/gear-up.png")
    await ring_to(d, gear, lambda: d.pad("rb"), lambda: d.pad("a"), "the settings button")
    await d.wait("the settings panel", lambda: d.has(None, "settingsPanel"))
    for _ in range(40):
        if await d.page.eval("JSON.parse(quarrox.snapshot()).game.settings.pad.fire || 'a'") != "a":
            break
        s = await d.snap()
        ring = find(s, name="focusRing")
        fire_row = [(x, y) for n, x, y in nodes(s["stage"]) if n.get("text") == "A"]
        if fire_row and near(ring, fire_row[0], 20):
            await d.pad("a")
            await asyncio.sleep(0.2)
            await d.pad("x")
            await asyncio.sleep(0.3)
            continue
        await d.pad("rb")
    pads = json.loads(await d.page.eval("JSON.stringify(JSON.parse(quarrox.snapshot()).game.settings.pad)"))
    r["padAfterRemap"] = pads
    await d.shot("settings_remapped")
    if pads.get("fire") != "x":
        raise Failure(f"fire was not remapped to X in the settings: {pads}")
    await d.pad("b")
    await d.wait("the menu after the settings", lambda: bp.menu_up(d.page), timeout=15)
    await asyncio.sleep(0.4)
    # In a game X fires now and A no longer does; the pad unplugged with B held lets go of it.
    await ring_to(d, play, lambda: d.pad("rb"), lambda: d.pad("a"), "PLAY")
    await d.wait("the instructions", lambda: d.has("images/instruction-3d-dimmed2.png"))
    await asyncio.sleep(0.4)
    await d.pad("a")
    await until_playing(d)
    await d.pad_down("a")
    await asyncio.sleep(0.5)
    a_fires = (await d.game())["ship"]["firing"]
    await d.pad_up("a")
    await d.pad_down("x")
    await asyncio.sleep(0.5)
    x_fires = (await d.game())["ship"]["firing"]
    await d.pad_up("x")
    await d.pad_down("b")
    await asyncio.sleep(0.4)
    thrust_held = (await d.game())["ship"]["thrustMagnitude"]
    await d.page.eval("__pad.disconnect()")
    await asyncio.sleep(0.5)
    thrust_after = (await d.game())["ship"]["thrustMagnitude"]
    r["afterRemap"] = {"aFires": a_fires, "xFires": x_fires, "thrustHeld": thrust_held,
                       "thrustAfterUnplug": thrust_after}
    if a_fires or not x_fires:
        raise Failure(f"after the remap A fires: {a_fires}, X fires: {x_fires}")
    if not thrust_held or thrust_after:
        raise Failure(f"the pad's B thrust {thrust_held}, after the pad was unplugged {thrust_after}")


async def phone_pass(d, report):
    r = report.setdefault("phone", {})
    await d.open(phone=True)
    r["keyboardMedia"] = await d.page.eval("matchMedia('(hover: hover) and (pointer: fine)').matches")
    snap = await d.snap()
    await d.page.tap(*find(snap, file="images/button-up.png"))
    hints = await instructions_hints(d)
    r["hintsAfterTap"] = hints
    await d.shot("instructions_after_tap")
    if hints:
        raise Failure(f"the phone's instructions name keys after a tap: {hints}")
    await d.key("left")  # a keyboard joined the phone
    await asyncio.sleep(0.4)
    hints = await instructions_hints(d)
    r["hintsAfterKey"] = hints
    await d.shot("instructions_after_key")
    if "ENTER  PLAY" not in hints:
        raise Failure(f"the phone's instructions name no keys after a key: {hints}")


async def leaks_pass(d, report):
    r = report.setdefault("leaks", {})
    await d.open()
    page = d.page
    # The menu, then a game: each key the browser would act on has its default taken.
    checked = {}
    for where in ("menu", "game"):
        if where == "game":
            await d.key("enter")
            await d.wait("the instructions", lambda: d.has("images/instruction-3d-dimmed2.png"))
            await d.key("enter")
            await until_playing(d)
        await page.eval("window.__keyDefaults = []")
        for name in ("space", "tab", "left", "up", "right", "down", "backspace"):
            await d.key(name)
        await asyncio.sleep(0.3)
        seen = await page.eval("window.__keyDefaults")
        checked[where] = seen
        if where == "menu":
            await d.key("escape")  # the ring's back on the menu asks nothing
    # The browser's zoom keys stay the browser's (reload, F5 and Ctrl+R, would end the check).
    await page.eval("window.__keyDefaults = []")
    for key, code, vk in (("=", "Equal", 187), ("-", "Minus", 189), ("0", "Digit0", 48)):
        for kind in ("rawKeyDown", "keyUp"):
            await page.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, modifiers=2,
                            windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
    await asyncio.sleep(0.3)
    browser_keys = await page.eval("window.__keyDefaults")
    r["browserKeys"] = browser_keys
    taken = [f"Ctrl+{k['code']}" for k in browser_keys if k["prevented"]]
    if taken:
        raise Failure(f"the browser's own keys taken by the game: {', '.join(taken)}")
    r["defaults"] = checked
    r["scrollY"] = await page.eval("scrollY")
    r["activeElement"] = await page.eval("document.activeElement && document.activeElement.tagName")
    leaked = [f"{where}: {k['code']}" for where, seen in checked.items() for k in seen if not k["prevented"]]
    r["leaked"] = leaked
    if leaked:
        raise Failure(f"keys left to the browser: {', '.join(leaked)}")


PASSES = {"keys": keys_pass, "pad": pad_pass, "phone": phone_pass, "leaks": leaks_pass}


async def run(site, out, only):
    report, failed = {}, []
    for name, fn in PASSES.items():
        if only and name != only:
            continue
        t0 = time.monotonic()
        async with Desk(site, out, name) as d:
            try:
                await asyncio.wait_for(fn(d, report), 420)
                print(f"desk play: {name}: passed in {time.monotonic() - t0:.0f} s")
            except (Failure, asyncio.TimeoutError) as e:
                failed.append(name)
                report.setdefault(name, {})["failure"] = str(e) or "timed out"
                with contextlib.suppress(Exception):
                    await d.shot("failure")
                print(f"desk play: {name}: FAILED: {e or 'timed out'}", file=sys.stderr)
            finally:
                report.setdefault(name, {})["pageErrors"] = d.page.errors
                report[name]["console"] = d.page.console[-20:]
    with open(os.path.join(out, "report.json"), "w") as f:
        json.dump(report, f, indent=2)
    return failed


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--only", choices=sorted(PASSES))
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    failed = asyncio.run(run(os.path.abspath(args.site), out, args.only))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
