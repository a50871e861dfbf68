#!/usr/bin/env python3
# The page's static server on this machine only (tools/web/serve.sh runs it; the browser tests and
# the load benchmark start it themselves). A file with a precompressed copy beside it (NAME.br,
# NAME.gz, written by tools/web/build.sh) is sent as that copy with its Content-Encoding to a
# browser that accepts it, and plain to any other; a copy older than its file is never sent.
# --rate paces everything sent (all connections together) to that many bits a second; --log
# appends one line per response: "start end path status encoding bytes" (times on the machine's
# monotonic clock, Python's time.monotonic()).
# Usage: serve.py FOLDER [--port N] [--rate BITS] [--log FILE]
import argparse
import email.utils
import functools
import http.server
import os
import threading
import time

# Preferred first: brotli's copies are the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream"}


def accepted(header):
    """The content codings an Accept-Encoding header allows (q above 0), "*" standing for any other."""
    codings = {}
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for field in fields[1:]:
            if field.startswith("q="):
                try:
                    q = float(field[2:])
                except ValueError:
                    q = 0.0
        codings[fields[0].lower()] = q
    star = codings.get("*", 0.0)
    return {name for name, _ in ENCODINGS if codings.get(name, star) > 0}


class Pacer:
    """Shares one link of the given rate among every connection: each write waits its turn."""

    def __init__(self, bits_per_second):
        self.bytes_per_second = bits_per_second / 8.0
        self.lock = threading.Lock()
        self.free_at = time.monotonic()

    def wait(self, size):
        with self.lock:
            now = time.monotonic()
            start = max(now, self.free_at)
            self.free_at = start + size / self.bytes_per_second
            done = self.free_at
        delay = done - time.monotonic()
        if delay > 0:
            time.sleep(delay)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    pacer = None
    log_file = None
    log_lock = threading.Lock()
    CHUNK = 16384

    def log_message(self, *args):
        pass

    def send_head(self):
        """The plain file, or its precompressed copy for a browser that accepts it."""
        self.encoding = ""
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            has_copy = False
            ok = accepted(self.headers.get("Accept-Encoding"))
            for coding, suffix in ENCODINGS:
                copy = path + suffix
                if not os.path.isfile(copy):
                    continue
                has_copy = True
                if coding in ok and os.stat(copy).st_mtime_ns >= os.stat(path).st_mtime_ns:
                    return self.send_file(copy, path, coding)
            if has_copy:
                return self.send_file(path, path, "")
        return super().send_head()

    def send_file(self, source, path, coding):
        self.encoding = coding
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get("If-Modified-Since")
        if since and "If-None-Match" not in self.headers:
            try:
                unchanged = email.utils.parsedate_to_datetime(since).timestamp() >= modified
            except (TypeError, ValueError, IndexError, OverflowError):
                unchanged = False
            if unchanged:
                self.send_response(304)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return None
        f = open(source, "rb")
        stat = os.fstat(f.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.end_headers()
        return f

    def copyfile(self, source, outputfile):
        sent = 0
        while True:
            chunk = source.read(self.CHUNK)
            if not chunk:
                break
            if self.pacer:
                self.pacer.wait(len(chunk))
            outputfile.write(chunk)
            sent += len(chunk)
        self.sent = sent

    def do_GET(self):
        self.sent = 0
        self.encoding = ""
        start = time.monotonic()
        super().do_GET()
        if self.log_file:
            with self.log_lock, open(self.log_file, "a") as log:
                log.write("%.6f %.6f %s %s %s %d\n" % (start, time.monotonic(), self.path.split("?")[0],
                                                        getattr(self, "status", "-"), self.encoding or "-", self.sent))

    def send_response(self, code, message=None):
        self.status = code
        super().send_response(code, message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--rate", type=float, default=0, help="bits a second for everything sent (0: no limit)")
    parser.add_argument("--log", default="")
    options = parser.parse_args()
    Handler.pacer = Pacer(options.rate) if options.rate > 0 else None
    Handler.log_file = options.log or None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port),
                                             functools.partial(Handler, directory=options.folder))
    server.daemon_threads = True
    print(f"serving {options.folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
