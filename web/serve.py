#!/usr/bin/env python3
"""Serves the web build on loopback for trying it out: python3 web/serve.py BUILD_WEB [PORT].

Only the site's own files are served (the page, its program and the content pack listed
in content/manifest.json), never the rest of the build folder, with the types browsers
want (application/wasm for streaming compilation), gzip where it pays (the program,
scenes and other text, as any web server or CDN would), and no caching, so that a reload
shows a new build at once (the Service Worker keeps its own copy for offline use).
"""
import gzip
import http.server
import io
import json
import os
import sys
import urllib.parse

PAGE_FILES = {"index.html", "pelliwink-page.js", "pelliwink.js", "pelliwink.wasm", "sw.js",
              "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
              "content/manifest.json"}
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".json": "application/json", ".svg": "image/svg+xml",
         ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".wav": "audio/wav", ".ogg": "audio/ogg", ".opus": "audio/ogg",
         ".txt": "text/plain; charset=utf-8"}
# Pictures and clips are compressed already.
GZIP = {".html", ".js", ".wasm", ".json", ".svg", ".webmanifest", ".txt", ".ttf", ".mesh", ".script"}


def site_files(root):
    files = set(PAGE_FILES)
    try:
        with open(os.path.join(root, "content", "manifest.json"), encoding="utf-8") as f:
            files.update("content/" + entry["path"] for entry in json.load(f)["files"])
    except (OSError, ValueError, KeyError, TypeError) as error:
        print(f"serve-web: no content/manifest.json in {root} ({error}); make web first", file=sys.stderr)
    return files


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py BUILD_WEB [PORT]")
    root = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("PORT", "8080"))
    files = site_files(root)
    zipped = {}  # path -> (mtime, bytes)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def relative(self, path):
            relative = urllib.parse.unquote(path.split("?", 1)[0].split("#", 1)[0]).lstrip("/")
            return relative or "index.html"

        def send_head(self):
            path = self.relative(self.path)
            parts = path.split("/")
            # Scripts that the browser tests put in tests/ are served too, for ?script=.
            script = parts[0] == "tests" and path.endswith(".script") and ".." not in parts
            if path not in files and not script:
                self.send_error(404)
                return None
            if os.path.splitext(path)[1] in GZIP and "gzip" in self.headers.get("Accept-Encoding", ""):
                return self.send_gzip(path)
            return super().send_head()

        def send_gzip(self, path):
            full = os.path.join(root, path)
            try:
                mtime = os.path.getmtime(full)
                if path not in zipped or zipped[path][0] != mtime:
                    with open(full, "rb") as f:
                        zipped[path] = (mtime, gzip.compress(f.read(), 6, mtime=0))
            except OSError:
                self.send_error(404)
                return None
            body = zipped[path][1]
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return io.BytesIO(body)

        def translate_path(self, path):
            return os.path.join(root, self.relative(path))

        def guess_type(self, path):
            return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

        def end_headers(self):
            self.send_header("Cache-Control", "no-cache")
            self.send_header("X-Content-Type-Options", "nosniff")
            super().end_headers()

        def log_message(self, format, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"serve-web: http://127.0.0.1:{server.server_address[1]}/ serves {root}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
