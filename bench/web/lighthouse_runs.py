#!/usr/bin/env python3
"""Runs Lighthouse (mobile) on built sites and shows what its scores are made of.

    python3 bench/web/lighthouse_runs.py --port 8730 --runs 3 OUT-DIR SITE-DIR [SITE-DIR ...]

Each run serves one site with web/serve_site.py on --port, runs Lighthouse on it under the
machine's Lighthouse lock (one run at a time machine-wide; the CPU figures are the machine's),
in its default simulated mode (recorded unthrottled, tasks counted 4x) or with --devtools (CPU
really slowed 4x, network throttled), and keeps the report and trace in OUT-DIR. Several sites
run alternately (A, B, A, B ...). Prints one table of scores and metrics, then for each run the
main-thread tasks over 12.5 ms observed (the ones the simulation counts as blocking, at 4x;
over 50 ms with --devtools) from the observed first paint to the trace's end, with what ran in them (the trace's own event
names), and which downloads had finished before the observed first paint (the ones the
simulated paint times wait for). Reports, never judges. Lighthouse's own mobile device is a
portrait phone (412 x 823 at DPR 1.75), on which the game stands under its turn-your-phone hint;
--landscape emulates the 844 x 390 phone at DPR 3 of the browser test instead, where it plays.
"""
import argparse
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
LIGHTHOUSE = os.environ.get("QUARROX_LIGHTHOUSE", "/work/wt26-tools/node_modules/.bin/lighthouse")
LOCK = "/tmp/quarrox-lh.lock"
LONG_US = 12500  # observed; the simulation counts 4x of it, blocking beyond 50 ms
LONG_DEVTOOLS_US = 50000  # with the CPU really slowed, the ordinary long task
TASKS = ("RunTask", "ThreadControllerImpl::RunTask", "TaskQueueManager::ProcessTaskFromWorkQueue")
CATEGORIES = (("performance", "Perf"), ("accessibility", "A11y"), ("best-practices", "BP"), ("seo", "SEO"))
METRICS = (("first-contentful-paint", "FCP"), ("largest-contentful-paint", "LCP"),
           ("total-blocking-time", "TBT"), ("interactive", "TTI"))


# The browser test's phone, held sideways.
LANDSCAPE = ["--screenEmulation.mobile", "--screenEmulation.width=844", "--screenEmulation.height=390",
             "--screenEmulation.deviceScaleFactor=3"]


def run_lighthouse(site, port, prefix, devtools, landscape=False):
    """One Lighthouse run on SITE; returns the load average at its start."""
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "web", "serve_site.py"), "--port",
                               str(port), site], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        time.sleep(0.5)
        if server.poll() is not None:
            sys.exit(f"lighthouse_runs: could not serve {site} on port {port}: "
                     f"{server.stderr.read().decode().strip()}")
        # The load is read once the lock is ours, just before Lighthouse starts.
        cmd = ["flock", LOCK, "sh", "-c", 'cat /proc/loadavg >"$0.load" && exec "$@"', prefix,
               LIGHTHOUSE, f"http://127.0.0.1:{port}/", "--form-factor=mobile", "--save-assets",
               "--output=json", "--output=html", f"--output-path={prefix}", "--quiet",
               "--chrome-flags=--headless=new --no-sandbox --disable-gpu"]
        if devtools:
            cmd.append("--throttling-method=devtools")
        if landscape:
            cmd += LANDSCAPE
        env = dict(os.environ, CHROME_PATH=os.environ.get("CHROME_PATH", "/usr/bin/chromium"))
        with open(prefix + ".log", "w") as log:
            rc = subprocess.call(cmd, env=env, stdout=log, stderr=subprocess.STDOUT, timeout=600)
        if rc != 0:
            print(f"lighthouse_runs: Lighthouse failed on {site} (exit {rc}; see {prefix}.log)", file=sys.stderr)
    finally:
        server.terminate()
        server.wait()
    with open(prefix + ".load") as f:
        return f.read().split()[0]


def main_thread(events, pid):
    """The page's main thread's complete events, in order of start."""
    tids = {e["tid"] for e in events if e.get("pid") == pid and e.get("ph") == "M"
            and e.get("name") == "thread_name" and e["args"].get("name") == "CrRendererMain"}
    return sorted((e for e in events if e.get("pid") == pid and e.get("tid") in tids and e.get("ph") == "X"),
                  key=lambda e: (e["ts"], -e.get("dur", 0)))


def label(e):
    data = e.get("args", {}).get("data", {}) or {}
    name = e["name"]
    if data.get("functionName"):
        return f"{name} {data['functionName']}"
    if name == "FunctionCall" and data.get("url"):  # an anonymous function: where it is
        where = "script" if data["url"].startswith("blob:") else data["url"].rsplit("/", 1)[-1][:24]
        return f"{name} {where}:{data.get('lineNumber')}:{data.get('columnNumber')}"
    if data.get("url") and name in ("EvaluateScript", "v8.compile", "ParseHTML", "FunctionCall"):
        return f"{name} {data['url'].rsplit('/', 1)[-1][:32]}"
    return name


def what_ran(task, inner, urls, data_at, frames):
    """The events directly inside the task (1 ms or more), largest first, with the downloads whose
    data or end the task handled and the JS functions the profile saw most."""
    end = task["ts"] + task.get("dur", 0)
    parts, stack, top = {}, [], None
    for e in inner:
        if e["ts"] < task["ts"] or e["ts"] >= end:
            continue
        while stack and e["ts"] >= stack[-1]:
            stack.pop()
        if not stack:
            top = [label(e), e.get("dur", 0)] if e.get("dur", 0) >= 1000 else None
            if top:
                parts[top[0]] = parts.get(top[0], 0) + top[1] / 1000
        elif top and e["name"] == "FunctionCall" and " " not in top[0]:
            # A timer's or a frame's callback: named by the function it called.
            ms = parts.pop(top[0])
            top[0] = label(e) .replace("FunctionCall", top[0])
            parts[top[0]] = parts.get(top[0], 0) + ms
        stack.append(e["ts"] + e.get("dur", 0))
    out = [f"{n} {ms:.0f}" for n, ms in sorted(parts.items(), key=lambda kv: -kv[1])[:6]]
    got = sorted({urls[r] for r, ts in data_at if task["ts"] <= ts < end and r in urls})
    if got:
        out.append("data of " + ", ".join(got))
    if frames:
        samples = [f for t, f in frames if task["ts"] <= t < end]
        counts = {}
        for f in samples:
            counts[f] = counts.get(f, 0) + 1
        top = sorted(counts.items(), key=lambda kv: -kv[1])[:4]
        if top:
            out.append("js: " + ", ".join(f"{n} {c}" for n, c in top))
    return "; ".join(out)


def profile_frames(events, pid):
    """(time, function name) of each sample of a CPU profile in the trace, if there is one."""
    nodes, out = {}, []
    for e in events:
        if e.get("pid") != pid or e.get("name") != "ProfileChunk":
            continue
        data = e["args"]["data"]
        prof = data.get("cpuProfile", {})
        for n in prof.get("nodes", []):
            nodes[n["id"]] = n["callFrame"].get("functionName") or "(anonymous)"
        t = e["ts"]
        for node, delta in zip(prof.get("samples", []), data.get("timeDeltas", [])):
            t += delta
            name = nodes.get(node, "?")
            if name not in ("(program)", "(idle)", "(garbage collector)", "(root)"):
                out.append((t, name))
    return out


def analyse(trace_path, long_us=LONG_US):
    with open(trace_path) as f:
        d = json.load(f)
    events = d["traceEvents"] if isinstance(d, dict) else d
    fcp = next((e for e in events if e.get("name") == "firstContentfulPaint"), None)
    if fcp is None:
        return None
    pid = fcp["pid"]
    nav = max(e["ts"] for e in events if e.get("name") == "navigationStart" and e.get("pid") == pid
              and e["ts"] <= fcp["ts"])
    fp = next((e["ts"] for e in events if e.get("name") == "firstPaint" and e.get("pid") == pid), fcp["ts"])
    urls, sizes, finished = {}, {}, {}
    data_at = []
    for e in events:
        data = (e.get("args") or {}).get("data") or {}
        if e.get("name") == "ResourceSendRequest":
            if not data["url"].startswith(("blob:", "data:")):
                urls[data["requestId"]] = data["url"].split("?")[0].rsplit("/", 1)[-1] or "the page"
        elif e.get("name") == "ResourceFinish" and data.get("finishTime"):
            finished[data["requestId"]] = data["finishTime"] * 1e6
            sizes[data["requestId"]] = data.get("encodedDataLength", 0)
        if e.get("name") in ("ResourceReceivedData", "ResourceFinish") and e.get("pid") == pid \
                and e.get("tid") == fcp["tid"]:
            data_at.append((data.get("requestId"), e["ts"]))
    thread = main_thread(events, pid)
    tasks = [e for e in thread if e["name"] in TASKS]
    inner = [e for e in thread if e["name"] not in TASKS]
    frames = profile_frames(events, pid)
    end = max(e["ts"] + e.get("dur", 0) for e in thread)
    long_tasks = []
    for t in tasks:
        if t["ts"] >= fcp["ts"] and t.get("dur", 0) > long_us:
            long_tasks.append({"at": (t["ts"] - nav) / 1000, "ms": t["dur"] / 1000,
                               "ran": what_ran(t, inner, urls, data_at, frames)})
    before = sorted(((finished[r] - nav) / 1000, urls.get(r, r), sizes.get(r, 0))
                    for r in finished if finished[r] <= fp and r in urls)
    return {"firstPaintMs": (fp - nav) / 1000, "fcpMs": (fcp["ts"] - nav) / 1000,
            "traceEndMs": (end - nav) / 1000, "long": long_tasks, "finishedBeforePaint": before}


def summary(prefix):
    try:
        with open(prefix + ".report.json") as f:
            report = json.load(f)
    except (OSError, ValueError):
        return None
    row = [report["categories"][c]["score"] for c, _ in CATEGORIES]
    row += [report["audits"][a].get("numericValue") for a, _ in METRICS]
    return row


def fmt(v, score=False):
    if v is None:
        return "-"
    return f"{v:.2f}" if score else f"{v:.0f}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("out", help="folder for the reports, traces and logs")
    ap.add_argument("sites", nargs="+", help="built site folders (run alternately)")
    ap.add_argument("--port", type=int, required=True, help="port to serve on (your own)")
    ap.add_argument("--runs", type=int, default=3, help="runs per site (default 3)")
    ap.add_argument("--devtools", action="store_true", help="DevTools throttling instead of simulated")
    ap.add_argument("--landscape", action="store_true", help="an 844 x 390 phone at DPR 3 instead of "
                    "Lighthouse's portrait one")
    ap.add_argument("--names", help="comma-separated short names for the sites (default: folder names)")
    ap.add_argument("--again", action="store_true", help="only read the reports already in OUT-DIR")
    args = ap.parse_args()
    names = args.names.split(",") if args.names else [os.path.basename(os.path.normpath(s)) for s in args.sites]
    if len(names) != len(args.sites):
        sys.exit("lighthouse_runs: --names needs one name per site")
    for s in args.sites:
        if not os.path.isfile(os.path.join(s, "index.html")):
            sys.exit(f"lighthouse_runs: {s} holds no site (build one with: bash scripts/web.sh)")
    os.makedirs(args.out, exist_ok=True)
    mode = ("dt" if args.devtools else "sim") + ("-land" if args.landscape else "")
    runs = []
    for i in range(1, args.runs + 1):
        for site, name in zip(args.sites, names):
            prefix = os.path.join(args.out, f"{name}-{mode}-{i}")
            if args.again:
                load = open(prefix + ".load").read().split()[0] if os.path.exists(prefix + ".load") else "?"
            else:
                load = run_lighthouse(os.path.abspath(site), args.port, prefix, args.devtools, args.landscape)
                print(f"{name} run {i} done (load {load})", file=sys.stderr, flush=True)
            runs.append((name, i, load, prefix))

    print(f"Lighthouse mobile{', 844 x 390 at DPR 3' if args.landscape else ''}, "
          f"{'DevTools throttling' if args.devtools else 'simulated'}; times in ms")
    head = ["site", "run", "load"] + [h for _, h in CATEGORIES] + [h for _, h in METRICS]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for name, i, load, prefix in runs:
        row = summary(prefix)
        cells = [name, str(i), load] + (["failed"] * 8 if row is None else
                                        [fmt(v, True) for v in row[:4]] + [fmt(v) for v in row[4:]])
        print("| " + " | ".join(cells) + " |")
    for name, i, load, prefix in runs:
        trace = prefix + "-0.trace.json"
        long_us = LONG_DEVTOOLS_US if args.devtools else LONG_US
        got = analyse(trace, long_us) if os.path.exists(trace) else None
        if got is None:
            print(f"\n{name} run {i}: no trace with a first paint")
            continue
        print(f"\n{name} run {i}: first paint {got['firstPaintMs']:.0f} ms, trace to {got['traceEndMs']:.0f} ms;"
              f" tasks over {long_us / 1000:g} ms observed after it (start, ms,"
              f"{'' if args.devtools else ' x4,'} what ran):")
        for t in got["long"]:
            times4 = "" if args.devtools else f" {4 * t['ms']:6.0f}"
            print(f"  {t['at']:7.0f} {t['ms']:6.1f}{times4}  {t['ran']}")
        if got["finishedBeforePaint"]:
            print("  finished before the first paint: " + ", ".join(
                f"{u} ({b / 1e3:.0f} KB at {at:.0f})" for at, u, b in got["finishedBeforePaint"]))


if __name__ == "__main__":
    main()
