#!/usr/bin/env python3
"""Lists the page's long tasks from navigation until the menu is up, as a slow phone runs them.

    python3 bench/web/start_tasks.py SITE-DIR OUT-DIR [--cpu 4] [--runs 3]

Headless Chromium as an 844 x 390 landscape phone at pixel ratio 3, its processor slowed down
CPU-times through the DevTools protocol, records a performance trace (the main thread's tasks)
from navigation until the menu shows and two seconds after. Prints each run's tasks of 50 ms or
more with what ran in them (the trace's own event names: the wasm being compiled, the script's
evaluation, a frame's callback, a timer) and the total blocking time they add up to (the part
of each beyond 50 ms), and writes the figures to OUT-DIR/start_tasks.json with the last run's
trace as OUT-DIR/trace.json (it opens in Chromium's performance panel). Reports, never judges.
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

CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "v8.wasm",
              "blink.user_timing", "loading"]
LONG_MS = 50


def main_thread_tasks(events):
    """The renderer's main thread: its top-level tasks and what each ran, in order."""
    threads = {}
    for e in events:
        if e.get("ph") == "M" and e.get("name") == "thread_name":
            threads[(e["pid"], e["tid"])] = e["args"]["name"]
    main = [key for key, name in threads.items() if name == "CrRendererMain"]
    page_events = [e for e in events if (e.get("pid"), e.get("tid")) in main and e.get("ph") == "X"]
    tasks = [e for e in page_events if e["name"] in ("RunTask", "ThreadControllerImpl::RunTask")]
    tasks.sort(key=lambda e: e["ts"])
    inner = sorted((e for e in page_events if e not in tasks), key=lambda e: e["ts"])
    out, j = [], 0
    for t in tasks:
        end = t["ts"] + t.get("dur", 0)
        ran = {}
        while j < len(inner) and inner[j]["ts"] < t["ts"]:
            j += 1
        k = j
        while k < len(inner) and inner[k]["ts"] < end:
            e = inner[k]
            if e.get("dur", 0) >= 5000:  # what took 5 ms or more inside the task
                name = e["name"]
                data = e.get("args", {}).get("data", {})
                if data.get("functionName"):
                    name += f" {data['functionName']}"
                elif data.get("url"):
                    name += f" {data['url'].rsplit('/', 1)[-1]}"
                ran[name] = ran.get(name, 0) + e["dur"] / 1000
            k += 1
        out.append({"startUs": t["ts"], "ms": t.get("dur", 0) / 1000,
                    "ran": {n: round(ms, 1) for n, ms in sorted(ran.items(), key=lambda kv: -kv[1])[:6]}})
    return out


async def one_run(site, out, cpu, keep_trace):
    server_answers = []
    httpd = serve_site.make_server(site, quiet=True, record=lambda *a: server_answers.append(a))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    browser = bp.Browser(bp.find_chromium(), out)
    try:
        ws_url = browser.page_socket()
        async with websockets.connect(ws_url, max_size=None, open_timeout=30) as ws:
            chunks, done = [], asyncio.Event()
            page = bp.Page(ws)
            reader = page.reader

            # The trace arrives as events beside the answers; the page object's reader keeps the
            # answers, this one also collects the trace.
            async def read_all():
                async for raw in ws:
                    msg = json.loads(raw)
                    if "id" in msg:
                        fut = page.pending.pop(msg["id"], None)
                        if fut and not fut.done():
                            fut.set_result(msg)
                    elif msg.get("method") == "Tracing.dataCollected":
                        chunks.extend(msg["params"]["value"])
                    elif msg.get("method") == "Tracing.tracingComplete":
                        done.set()
            reader.cancel()
            page.reader = asyncio.ensure_future(read_all())
            await page.call("Runtime.enable")
            await page.call("Page.enable")
            await page.call("Network.enable")
            await page.call("Network.setCacheDisabled", cacheDisabled=True)
            await bp.set_phone(page, bp.VIEW_W, bp.VIEW_H, 3, landscape=True)
            await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            await page.call("Emulation.setCPUThrottlingRate", rate=cpu)
            await page.call("Tracing.start", traceConfig={"includedCategories": CATEGORIES},
                            transferMode="ReportEvents")
            await page.call("Page.navigate", url=f"http://127.0.0.1:{httpd.server_address[1]}/index.html")
            t0 = time.monotonic()
            await page.wait_for("the menu", lambda: bp.menu_up(page), timeout=180)
            menu_s = time.monotonic() - t0
            await asyncio.sleep(2)
            await page.call("Tracing.end")
            await asyncio.wait_for(done.wait(), 120)
    finally:
        browser.close()
        httpd.shutdown()
        httpd.server_close()
    if keep_trace:
        with open(os.path.join(out, "trace.json"), "w") as f:
            json.dump({"traceEvents": chunks}, f)
    tasks = main_thread_tasks(chunks)
    long_tasks = [t for t in tasks if t["ms"] >= LONG_MS]
    return {"menuWallSeconds": round(menu_s, 2), "tasks": len(tasks),
            "longestMs": round(max((t["ms"] for t in tasks), default=0), 1),
            "blockingMs": round(sum(t["ms"] - LONG_MS for t in long_tasks), 1),
            "long": [{"ms": round(t["ms"], 1), "ran": t["ran"]} for t in long_tasks]}


async def main_async(args):
    os.makedirs(args.out, exist_ok=True)
    runs = []
    for i in range(args.runs):
        r = await one_run(args.site, args.out, args.cpu, keep_trace=i == args.runs - 1)
        runs.append(r)
        print(f"run {i + 1}: longest task {r['longestMs']} ms, {len(r['long'])} of {LONG_MS} ms or more,"
              f" blocking {r['blockingMs']} ms, menu after {r['menuWallSeconds']} s", flush=True)
        for t in r["long"]:
            print(f"  {t['ms']:7.1f} ms  {json.dumps(t['ran'])}")
    with open(os.path.join(args.out, "start_tasks.json"), "w") as f:
        json.dump({"cpuSlowdown": args.cpu, "runs": runs}, f, indent=1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--cpu", type=float, default=4, help="processor slowdown (default 4)")
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    args.site = os.path.abspath(args.site)
    args.out = os.path.abspath(args.out)
    asyncio.run(main_async(args))


if __name__ == "__main__":
    main()
