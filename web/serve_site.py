#!/usr/bin/env python3
"""Serves the browser version's site the way any web server should be set up for it.

    python3 web/serve_site.py [--port 8080] [--bind 127.0.0.1] SITE-DIR

- Each file is sent from its brotli (.br) or gzip (.gz) copy beside it when the browser takes
  that encoding, with Content-Encoding, Vary: Accept-Encoding and the type of the file itself.
- Files whose names carry a content hash (quarrox.0123456789ab.wasm, first-2x....bin, the
  icons and the manifest) are kept for a year ("immutable"); the page and its service worker
  are revalidated on every visit (no-cache, answered with 304 when unchanged).
The browser test serves the site through this too (tests/web/browser_play.py).
"""
import argparse
import email.utils
import functools
import http.server
import os
import re
import sys
import time

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".bin": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
}


def cache_control(name):
    if HASHED.search(name):
        return "public, max-age=31536000, immutable"
    return "no-cache"


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    quiet = False
    # The encodings offered, best first (a benchmark may take brotli away).
    encodings = (("br", ".br"), ("gzip", ".gz"))
    # Called after each answer with (arrival in ms since the epoch, path, status, bytes sent with
    # the headers): the browser test counts what went over the wire with it.
    record = None

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def handle_one_request(self):
        self._arrived = time.time() * 1000
        self._status = None
        self._sent = 0
        super().handle_one_request()
        if self.record and self._status is not None:
            self.record(self._arrived, self.path.split("?", 1)[0], self._status, self._sent)

    def send_response(self, code, message=None):
        self._status = code
        super().send_response(code, message)

    def end_headers(self):
        self._sent += sum(len(h) for h in getattr(self, "_headers_buffer", []))
        super().end_headers()

    def copyfile(self, source, outputfile):
        while True:
            chunk = source.read(64 * 1024)
            if not chunk:
                return
            outputfile.write(chunk)
            self._sent += len(chunk)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # redirects to the folder's own address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        accepted = {p.split(";")[0].strip() for p in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = path, None
        for name, suffix in self.encodings:
            if name in accepted and os.path.isfile(path + suffix):
                sent, encoding = path + suffix, name
                break
        try:
            f = open(sent, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                    f.close()
                    self.send_response(304)
                    self.send_header("Cache-Control", cache_control(os.path.basename(path)))
                    self.end_headers()
                    return None
            except (TypeError, ValueError, IndexError, OverflowError):
                pass
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
        self.send_header("Cache-Control", cache_control(os.path.basename(path)))
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        return f


def make_server(root, port=0, bind="127.0.0.1", quiet=False, record=None, handler=None,
                encodings=None):
    fields = {"quiet": quiet, "record": staticmethod(record) if record else None}
    if encodings is not None:
        fields["encodings"] = tuple(e for e in SiteHandler.encodings if e[0] in encodings)
    handler = functools.partial(type("Handler", (handler or SiteHandler,), fields), directory=root)
    return http.server.ThreadingHTTPServer((bind, port), handler)


def main():
    ap = argparse.ArgumentParser(description="Serves the site folder with compression and cache headers.")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("site")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"serve_site: {args.site} holds no site (build it with: bash scripts/web.sh)", file=sys.stderr)
        return 1
    httpd = make_server(args.site, args.port, args.bind)
    print(f"serving {args.site} on http://{args.bind}:{httpd.server_address[1]}/ (Ctrl-C stops)")
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
