#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1 for scripts/web serve and its test.

Each file goes out as the smallest copy the browser accepts: FILE.br with Content-Encoding br,
FILE.gz with gzip, else FILE itself; the copies are made by scripts/web build. Every answer says
Vary: Accept-Encoding and Cache-Control: no-cache, so a new build is always asked for again (the
browser revalidates by ETag). Only files inside the folder are served.

  web-serve.py FOLDER PORT
"""
import http.server
import mimetypes
import os
import sys
import urllib.parse

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png"}
# Copies by the encoding's name, best first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    names = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        q = 1.0
        for field in fields[1:]:
            key, _, value = field.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            names.add(name)
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    protocol_version = "HTTP/1.1"

    def find(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.folder, path.lstrip("/")))
        root = os.path.realpath(self.folder)
        if not full.startswith(root + os.sep) or not os.path.isfile(full):
            return None, None, None
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in allowed and os.path.isfile(full + suffix):
                return full, full + suffix, name
        return full, full, None

    def answer(self, body):
        full, sent, encoding = self.find()
        if full is None:
            self.send_error(404, "Not found")
            return
        stat = os.stat(sent)
        # The copy's own time to the nanosecond and size: a build rewritten within the same second
        # is still a new one.
        tag = '"%x-%x-%s"' % (stat.st_mtime_ns, stat.st_size, encoding or "plain")
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        kind = TYPES.get(os.path.splitext(full)[1]) or mimetypes.guess_type(full)[0] or "application/octet-stream"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            with open(sent, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web-serve.py FOLDER PORT")
    Handler.folder = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), Handler)
    print(f"serving {sys.argv[1]} on http://127.0.0.1:{sys.argv[2]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
