#!/usr/bin/env python3
"""Puts the browser version's site together (scripts/web.sh runs it).

    make_site.py --assets DIR --first LIST --music FILE... --program DIR --page DIR
                 --icons DIR --licences DIR --out SITE

The assets (already made small: palette images, MP3 sounds) are split into packs: for each of
the two image resolutions, the files the splash and the menu need ("first", the patterns in
LIST) and the art of the later screens ("art"); the music files come last, one pack each, in
the order given. A device downloads the first pack of one resolution before the game starts
and the rest while the menu is up. Every pack, the script, the wasm, the icons and the manifest
get a name made from their contents, so a server may keep them for a year; the page
(index.html) carries the list of packs, their files and sizes. Each file the page fetches also
gets a gzip and a brotli copy beside it, for servers that send those as they are
(web/serve_site.py does).
"""
import argparse
import fnmatch
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys

RESOLUTIONS = ("1x", "2x")
HI = "@2x"


def fail(message):
    print(f"make_site: {message}", file=sys.stderr)
    sys.exit(1)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return 0, 0
    return struct.unpack(">II", head[16:24])


def hi_name(name):
    root, ext = os.path.splitext(name)
    return root + HI + ext


def all_files(root):
    found = []
    for base, _, names in os.walk(root):
        for n in names:
            found.append(os.path.relpath(os.path.join(base, n), root).replace(os.sep, "/"))
    return sorted(found)


def resolution_set(files, res):
    """The files a device of that resolution opens: of an image with a high-resolution twin,
    only the twin it draws (the game draws either one when the other is not there)."""
    names = set(files)
    chosen = []
    for f in files:
        root, ext = os.path.splitext(f)
        is_hi = root.endswith(HI)
        if res == "1x" and is_hi:
            continue
        if res == "2x" and not is_hi and hi_name(f) in names:
            continue
        chosen.append(f)
    return chosen


def plain_name(name):
    root, ext = os.path.splitext(name)
    return (root[: -len(HI)] if root.endswith(HI) else root) + ext


def content_name(stem, data, ext):
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:12]}{ext}"


def write_pack(assets, files, out, stem):
    blob = bytearray()
    entries = []
    for f in files:
        with open(os.path.join(assets, f), "rb") as src:
            data = src.read()
        w, h = png_size(os.path.join(assets, f)) if f.endswith(".png") else (0, 0)
        entries.append([f, len(blob), len(data), w, h])
        blob += data
    name = content_name(stem, bytes(blob), ".bin")
    with open(os.path.join(out, name), "wb") as dst:
        dst.write(blob)
    return {"url": name, "bytes": len(blob), "files": entries}


def precompress(path, brotli):
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, 9, mtime=0)
    if len(packed) < len(data):
        with open(path + ".gz", "wb") as f:
            f.write(packed)
    if brotli:
        subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)
        if os.path.getsize(path + ".br") >= len(data):
            os.remove(path + ".br")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--first", required=True)
    ap.add_argument("--music", action="append", default=[])
    ap.add_argument("--program", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--icons", required=True)
    ap.add_argument("--licences", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    with open(args.first) as f:
        patterns = [ln.strip() for ln in f if ln.strip() and not ln.startswith("#")]
    files = all_files(args.assets)
    for m in args.music:
        if m not in files:
            fail(f"the music file {m} is not among the assets")
    out = args.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)

    def first(f):
        return any(fnmatch.fnmatchcase(plain_name(f), p) for p in patterns)

    packs = {}
    music = [write_pack(args.assets, [m], out, "music-" + os.path.splitext(os.path.basename(m))[0])
             for m in args.music]
    for res in RESOLUTIONS:
        chosen = [f for f in resolution_set(files, res) if f not in args.music]
        packs[res] = {
            "first": write_pack(args.assets, [f for f in chosen if first(f)], out, "first-" + res),
            "art": write_pack(args.assets, [f for f in chosen if not first(f)], out, "art-" + res),
        }
        if not packs[res]["first"]["files"]:
            fail(f"no file of {args.first} is among the assets")

    program = {}
    for kind, ext in (("js", ".js"), ("wasm", ".wasm")):
        with open(os.path.join(args.program, "quarrox" + ext), "rb") as f:
            data = f.read()
        name = content_name("quarrox", data, ext)
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        program[kind] = {"url": name, "bytes": len(data)}

    # The icons and the manifest carry their contents in their names too, so the browser keeps
    # each for a year and fetches it once: the page's icon, the manifest read for the install
    # prompt and the service worker's copy are then one download of one address.
    os.makedirs(os.path.join(out, "icons"))
    renamed = {}
    for icon in sorted(os.listdir(args.icons)):
        with open(os.path.join(args.icons, icon), "rb") as f:
            data = f.read()
        stem, ext = os.path.splitext(icon)
        named = "icons/" + content_name(stem, data, ext)
        with open(os.path.join(out, named), "wb") as f:
            f.write(data)
        renamed["icons/" + icon] = named

    def own_file(path, where):
        if path not in renamed:
            fail(f"{where} names {path}, which the build did not make")
        return renamed[path]

    with open(os.path.join(args.page, "manifest.webmanifest")) as f:
        manifest = json.load(f)
    for entry in manifest.get("icons", []) + manifest.get("screenshots", []):
        entry["src"] = own_file(entry["src"], "the manifest")
    manifest_text = json.dumps(manifest, indent=1, ensure_ascii=False).encode() + b"\n"
    manifest_name = content_name("manifest", manifest_text, ".webmanifest")
    with open(os.path.join(out, manifest_name), "wb") as f:
        f.write(manifest_text)
    renamed["manifest.webmanifest"] = manifest_name

    shutil.copytree(args.licences, os.path.join(out, "licences"))
    with open(os.path.join(args.page, "index.html")) as f:
        page = f.read()
    with open(os.path.join(args.page, "sw.js")) as f:
        worker = f.read()
    site = {"program": program, "packs": packs, "music": music}
    # The version changes with anything the offline copy holds: the page, its worker, the
    # manifest and icons (by their names) and the files listed in the site.
    made_of = json.dumps([site, page, worker, renamed], sort_keys=True).encode()
    version = hashlib.sha256(made_of).hexdigest()[:16]
    site["version"] = version

    for link in re.findall(r'href="([^"]+)"', page):
        if link.startswith("icons/") or link == "manifest.webmanifest":
            page = page.replace(f'href="{link}"', f'href="{own_file(link, "the page")}"')
    page = page.replace("@QUARROX_SITE@", json.dumps(site, separators=(",", ":")))
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write(page)
    # The install prompt's larger icons and the screenshot are the browser's business.
    shell = ["index.html", manifest_name, own_file("icons/icon-192.png", "the worker")]
    worker = worker.replace("@QUARROX_SITE_VERSION@", version)
    worker = worker.replace("@QUARROX_SHELL_FILES@", ", ".join(json.dumps(s) for s in shell))
    with open(os.path.join(out, "sw.js"), "w") as f:
        f.write(worker)

    brotli = shutil.which("brotli")
    if not brotli:
        print("make_site: no brotli program (Debian's brotli): gzip copies only", file=sys.stderr)
    for name in all_files(out):
        if not name.startswith("licences/"):
            precompress(os.path.join(out, name), brotli)

    one = lambda res: (program["js"]["bytes"] + program["wasm"]["bytes"],
                       packs[res]["first"]["bytes"],
                       packs[res]["art"]["bytes"] + sum(m["bytes"] for m in music))
    for res in RESOLUTIONS:
        p, f, later = one(res)
        print(f"make_site: {res}: program {p} bytes, first pack {f}, later {later}")


if __name__ == "__main__":
    main()
