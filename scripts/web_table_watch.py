#!/usr/bin/env python3
"""Plays the table of best games, watching and the menu's demo in the browser build, in headless
Chromium as an 844 x 390 landscape touch phone at pixel ratio 3, by touch alone.

    python3 scripts/web_table_watch.py [SITE-DIR [OUT-DIR]]

SITE-DIR defaults to build-web/site (bash scripts/web.sh builds it), OUT-DIR to
build-web/table-watch. With a fresh browser profile (empty storage): a game played until it
scores and ends, so it enters the table; its initials changed by taps and a swipe on the
game-over screen; the table opened by the trophy; its row watched (the REPLAY badge with the
initials) and left by touch, back at the table; the page reloaded: the table and the recording
are still there (IndexedDB) and the row plays again; then 30 s without input on the menu bring
the demo, and a tap ends it, back at the menu; last the settings panel by touch. Every screen's
touch areas are checked to be at least 44 CSS px. Writes screenshots and report.json into OUT-DIR;
one line on failure, exit status 1. It takes about three minutes (the game to its end is most).
"""
import asyncio
import contextlib
import json
import os
import sys
import time

import websockets

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from browser_play import (CONTENT_H, CONTENT_W, DPR, STEP_TIMEOUT, VIEW_H, VIEW_W,  # noqa: E402
                          WATCH_LEAVE_AT, Browser, Failure, Page, SiteServer, check_touch_areas,
                          find, find_chromium, into_game, menu_up, nodes, page_has,
                          page_has_text, set_phone, shoot_a_rock, thrust_to_game_over)

# The menu waits this long without input before its demo.
DEMO_WAIT_S = 30


def texts(snap, name=None):
    return [n.get("text") for n, _, _ in nodes(snap["stage"])
            if n.get("type") == "text" and (name is None or n.get("myName") == name)]


def named(snap, name):
    return [(x, y, n) for n, x, y in nodes(snap["stage"]) if n.get("myName") == name]


async def swipe(page, x, y, dy):
    await page.finger_down(4, x, y)
    for step in range(1, 5):
        await asyncio.sleep(0.03)
        await page.finger_move(4, x, y + dy * step / 4)
    await page.finger_up(4)


async def open_table(page, out, shot=None, report=None):
    await asyncio.sleep(0.3)
    await page.tap(*find(await page.snapshot(), file="images/trophy-button.png"))
    await page.wait_for("the table of best games", lambda: page_has(page, None, name="scoresTitle"))
    await asyncio.sleep(0.5)
    if shot:
        await page.screenshot(os.path.join(out, shot))
    if report is not None:
        await check_touch_areas(page, "table", report)
    return await page.snapshot()


async def watch_and_leave(page, out, initials, where, shot):
    """Taps the first row away from its drawn button; the game plays with its badge; LEAVE by
    touch goes back to the table. Returns the seconds from the tap to the badge."""
    snap = await page.snapshot()
    rows = named(snap, "row")
    if not rows:
        raise Failure(f"{where}: the table shows no rows")
    x, y, _ = rows[0]
    t0 = time.monotonic()
    await page.tap(x - 60, y + 12)  # on the row, left of its watch button
    badge = f"REPLAY  {initials}"
    await page.wait_for(f"{where}: the badge {badge!r}", lambda: page_has_text(page, badge))
    to_badge = time.monotonic() - t0
    await asyncio.sleep(2.5)
    await page.screenshot(os.path.join(out, shot))
    playing = await page.snapshot()
    if not playing["game"].get("ship") and not find(playing, name="fireButton"):
        raise Failure(f"{where}: the badge shows but no recorded game plays")
    await page.tap(*WATCH_LEAVE_AT)
    await page.wait_for(f"{where}: the table after LEAVE", lambda: page_has(page, None, name="scoresTitle"))
    return round(to_badge, 2)


async def run(page, url, out, report):
    await page.call("Page.navigate", url=url)
    await page.wait_for("the game to start", lambda: page.eval("!!(window.quarrox && quarrox.running())"))
    await page.wait_for("the menu", lambda: menu_up(page))
    await page.wait_for("the later downloads", lambda: page.eval(
        "quarrox.later().length > 0 && quarrox.later().every(p => p.arrived)"))

    # A game that scores, to its end: it enters the (empty) table.
    snap = await into_game(page, out, shots=False)
    slider, fire = find(snap, name="slider"), find(snap, name="fireButton")
    await page.finger_down(1, slider[0] + 40, slider[1])
    await page.finger_down(3, *fire)
    await shoot_a_rock(page, slider, fire)
    await thrust_to_game_over(page, report)
    over = await page.snapshot()
    slots = named(over, "initialsSlot")
    report["gameOver"] = {"score": over["game"]["score"], "initialsShown": texts(over, "initial")}
    if len(slots) != 3:
        raise Failure(f"the game-over screen of a game that scored {over['game']['score']} shows"
                      f" {len(slots)} initials slots, not 3")
    await page.screenshot(os.path.join(out, "initials_first.png"))
    await check_touch_areas(page, "game over with initials", report)
    # Initials by touch: two taps on the first (A -> C), a swipe up on the third (A -> B),
    # each slot touched near its edge, where only the thumb-sized area reaches.
    await page.tap(slots[0][0] - 17, slots[0][1])
    await asyncio.sleep(0.2)
    await page.tap(slots[0][0], slots[0][1] + 17)
    await asyncio.sleep(0.2)
    await swipe(page, slots[2][0], slots[2][1], -20)
    await asyncio.sleep(0.5)
    shown = "".join(texts(await page.snapshot(), "initial"))
    report["gameOver"]["initialsAfterTouches"] = shown
    await page.screenshot(os.path.join(out, "initials_changed.png"))
    if shown != "CAB":
        raise Failure(f"after two taps on the first letter and a swipe up on the third the initials"
                      f" are {shown!r}, not 'CAB'")
    saved = json.loads(await page.eval("FS.readFile('/save/scores.json', {encoding: 'utf8'})"))
    report["scoresJson"] = saved
    if [r["initials"] for r in saved["scores"]] != ["CAB"]:
        raise Failure(f"scores.json holds {saved}, not the CAB row")
    recording = saved["scores"][0]["recording"]

    # Home (through the break) to the menu; the trophy; the row watched and left.
    await page.tap(*find(await page.snapshot(), file="images/home-button.png"))
    await page.wait_for("the menu after the game", lambda: menu_up(page), timeout=40)
    table = await open_table(page, out, "table.png", report)
    rows = texts(table, "initials")
    report["table"] = {"initials": rows, "watchable": not texts(table, "cannotWatch")}
    if rows != ["CAB"] or texts(table, "cannotWatch"):
        raise Failure(f"the table shows {rows} (cannot watch: {texts(table, 'cannotWatch')})")
    report["table"]["secondsToBadge"] = await watch_and_leave(page, out, "CAB", "watching", "watching.png")

    # A reload: the table and its recording come back from IndexedDB.
    if not await page.eval("quarrox.flush()"):
        raise Failure("the table could not be written to browser storage")
    await page.call("Page.reload")
    await page.wait_for("the game to start after a reload",
                        lambda: page.eval("!!(window.quarrox && quarrox.running())"))
    await page.wait_for("the menu after a reload", lambda: menu_up(page))
    kept = await page.eval(f"(() => {{ try {{ return FS.stat('/save/{recording}').size; }}"
                           " catch (e) { return -1; } })()")
    report["afterReload"] = {"recordingBytes": kept}
    if kept <= 0:
        raise Failure(f"the recording {recording} is not in browser storage after the reload")
    table = await open_table(page, out, "table_after_reload.png")
    report["afterReload"]["initials"] = texts(table, "initials")
    if texts(table, "initials") != ["CAB"] or texts(table, "cannotWatch"):
        raise Failure(f"after the reload the table shows {texts(table, 'initials')}"
                      f" (cannot watch: {texts(table, 'cannotWatch')})")
    report["afterReload"]["secondsToBadge"] = await watch_and_leave(
        page, out, "CAB", "watching after the reload", "watching_after_reload.png")
    await page.tap(*find(await page.snapshot(), file="images/home-button.png"))
    await page.wait_for("the menu after the table", lambda: menu_up(page))

    # The demo: 30 s without input on the menu, then a tap ends it and the menu is back.
    quiet_from = time.monotonic()
    await page.wait_for("the demo after 30 s on the menu",
                        lambda: page_has_text(page, "DEMO - TAP TO PLAY"), timeout=DEMO_WAIT_S + 20)
    report["demo"] = {"secondsOfQuiet": round(time.monotonic() - quiet_from, 1)}
    if report["demo"]["secondsOfQuiet"] < DEMO_WAIT_S - 1:
        raise Failure(f"the demo began after {report['demo']['secondsOfQuiet']} s on the menu")
    await asyncio.sleep(3)
    await page.screenshot(os.path.join(out, "demo.png"))
    await page.tap(CONTENT_W / 2, CONTENT_H / 2)
    await page.wait_for("the menu after a tap on the demo", lambda: menu_up(page))
    snap = await page.snapshot()
    if any(t and "DEMO" in t for t in texts(snap)):
        raise Failure("the demo's banner stays after the tap")
    after = json.loads(await page.eval("FS.readFile('/save/scores.json', {encoding: 'utf8'})"))
    report["demo"]["tableUntouched"] = after == saved
    if after != saved:
        raise Failure(f"the demo changed scores.json: {after}")
    await asyncio.sleep(1.6)
    await page.screenshot(os.path.join(out, "menu_after_demo.png"))

    # The settings panel by touch: thumb-sized cells; BACK closes it.
    await page.tap(*find(await page.snapshot(), file="images/gear-up.png"))
    await page.wait_for("the settings panel", lambda: page_has(page, None, name="settingsPanel"))
    await asyncio.sleep(0.3)
    await page.screenshot(os.path.join(out, "settings.png"))
    await check_touch_areas(page, "settings", report)
    back = next((x, y) for n, x, y in nodes((await page.snapshot())["stage"]) if n.get("text") == "BACK")
    await page.tap(*back)
    await page.wait_for("the menu after the settings", lambda: menu_up(page))
    if await page_has(page, None, name="settingsPanel"):
        raise Failure("BACK left the settings panel up")
    if page.errors:
        raise Failure(f"the page threw: {page.errors[0]}")


async def play(site, out):
    report = {}
    server = SiteServer(site)
    browser = Browser(find_chromium(), out)
    try:
        ws_url = browser.page_socket()
        async with websockets.connect(ws_url, max_size=None, open_timeout=STEP_TIMEOUT) as ws:
            page = Page(ws)
            await page.call("Runtime.enable")
            await page.call("Page.enable")
            await set_phone(page, VIEW_W, VIEW_H, DPR, landscape=True)
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            try:
                await run(page, f"http://127.0.0.1:{server.port}/index.html", out, report)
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
        with open(os.path.join(out, "report.json"), "w") as f:
            json.dump(report, f, indent=2)
    return report


def main():
    root = os.path.join(HERE, "..")
    site = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-web", "site"))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build-web", "table-watch"))
    os.makedirs(out, exist_ok=True)
    t0 = time.monotonic()
    try:
        report = asyncio.run(asyncio.wait_for(play(site, out), 480))
    except asyncio.TimeoutError:
        print("table and watching: FAILED: the run took over 480 s", file=sys.stderr)
        return 1
    except Failure as e:
        print(f"table and watching: FAILED: {e} (screenshots and report in {out})", file=sys.stderr)
        return 1
    except (OSError, websockets.WebSocketException) as e:
        print(f"table and watching: FAILED: {type(e).__name__}: {e}", file=sys.stderr)
        return 1
    print(f"table and watching: passed in {time.monotonic() - t0:.0f} s: initials"
          f" {report['gameOver']['initialsAfterTouches']} by touch, watched in"
          f" {report['table']['secondsToBadge']} s, kept over a reload"
          f" ({report['afterReload']['recordingBytes']} bytes of recording), demo after"
          f" {report['demo']['secondsOfQuiet']} s (screenshots in {out})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
