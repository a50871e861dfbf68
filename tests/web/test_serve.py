# The page's server (tools/web/serve.sh) and the build's precompressed copies: a browser that
# accepts brotli or gzip gets the copy with its Content-Encoding, the file's own type and
# "Vary: Accept-Encoding"; one that accepts neither (or refuses one with q=0) gets the plain file;
# a copy older than its file is never sent; a revalidation is answered "304 Not Modified". And
# every copy in the built page decompresses to its file.
import gzip
import http.client
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.parse

import webpage

PLAIN = bytes(range(256)) * 64
GZ = b"the gzip copy"
BR = b"the brotli copy"


def get(url, headers, method="GET"):
    parts = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=30)
    try:
        connection.request(method, parts.path, headers=headers)
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
    finally:
        connection.close()


class Precompressed(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="cliffhop-serve-")
        self.addCleanup(shutil.rmtree, self.folder)
        for name, data in (("index.html", b"<!doctype html>"), ("index.html.gz", b"the page gzipped"), ("game.wasm", PLAIN), ("game.wasm.gz", GZ),
                           ("game.wasm.br", BR), ("only.js", b"plain"), ("only.js.gz", b"gzipped"),
                           ("old.data", b"new bytes"), ("old.data.gz", b"a stale copy")):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
        # A copy older than its file (a file rewritten after the build) must not be sent.
        now = time.time()
        os.utime(os.path.join(self.folder, "old.data.gz"), (now - 60, now - 60))
        os.utime(os.path.join(self.folder, "old.data"), (now, now))
        self.server = webpage.Server(self.folder)
        self.addCleanup(self.server.close)

    def test_content_coding_by_accept_encoding(self):
        cases = [
            # path, Accept-Encoding (None: no header), the coding sent, the body sent, its type
            ("game.wasm", "gzip", "gzip", GZ, "application/wasm"),
            ("game.wasm", "gzip, deflate, br", "br", BR, "application/wasm"),
            ("game.wasm", "br;q=1.0, gzip;q=0.8", "br", BR, "application/wasm"),
            ("game.wasm", "br;q=0, gzip", "gzip", GZ, "application/wasm"),
            ("game.wasm", "gzip;q=0", None, PLAIN, "application/wasm"),
            ("game.wasm", "identity", None, PLAIN, "application/wasm"),
            ("game.wasm", "*", "br", BR, "application/wasm"),
            ("game.wasm", None, None, PLAIN, "application/wasm"),
            ("only.js", "gzip, deflate, br", "gzip", b"gzipped", "text/javascript"),
            ("only.js", "deflate", None, b"plain", "text/javascript"),
            ("old.data", "gzip, br", None, b"new bytes", "application/octet-stream"),
        ]
        for path, accept, coding, body, kind in cases:
            with self.subTest(path=path, accept=accept):
                headers = {} if accept is None else {"Accept-Encoding": accept}
                status, got, data = get(self.server.url + path, headers)
                self.assertEqual(status, 200)
                self.assertEqual(got.get("content-encoding"), coding)
                self.assertEqual(data, body)
                self.assertEqual(int(got["content-length"]), len(body))
                self.assertTrue(got["content-type"].startswith(kind), got["content-type"])
                self.assertEqual(got.get("vary"), "Accept-Encoding")
        # The folder's address is its index.html, also compressed; a file without copies is sent as
        # it is; a copy asked for by name is a file of its own.
        status, got, data = get(self.server.url, {"Accept-Encoding": "gzip"})
        self.assertEqual((status, got.get("content-encoding"), data), (200, "gzip", b"the page gzipped"))
        self.assertTrue(got["content-type"].startswith("text/html"))
        status, got, data = get(self.server.url + "old.data.gz", {})
        self.assertEqual((status, got.get("content-encoding"), data), (200, None, b"a stale copy"))
        status, got, data = get(self.server.url + "game.wasm.gz", {"Accept-Encoding": "gzip"})
        self.assertEqual((status, got.get("content-encoding"), data), (200, None, GZ))
        # The log counts each response's body as sent.
        self.assertIn(("/game.wasm", 200, "gzip", len(GZ)), self.server.responses())

    def test_revalidation_and_head(self):
        status, got, data = get(self.server.url + "game.wasm", {"Accept-Encoding": "gzip"})
        status, again, data = get(self.server.url + "game.wasm", {"Accept-Encoding": "gzip",
                                                                  "If-Modified-Since": got["last-modified"]})
        self.assertEqual((status, data), (304, b""))
        status, got, data = get(self.server.url + "game.wasm", {"Accept-Encoding": "gzip"}, method="HEAD")
        self.assertEqual((status, got.get("content-encoding"), got["content-length"], data), (200, "gzip", str(len(GZ)), b""))


class BuiltCopies(unittest.TestCase):
    def test_every_copy_decompresses_to_its_file(self):
        names = sorted(os.listdir(webpage.PAGE))
        copies = [n for n in names if n.endswith((".gz", ".br"))]
        self.assertIn("cliffhop.wasm.gz", copies, "the build wrote no gzip copy of the program")
        if shutil.which("brotli"):
            self.assertIn("cliffhop.wasm.br", copies, "brotli is installed, but the build wrote no brotli copy")
        else:
            print("NOT CHECKED: brotli copies (brotli is not installed)")
        for name in copies:
            with self.subTest(copy=name):
                path = os.path.join(webpage.PAGE, name)
                if name.endswith(".gz"):
                    with gzip.open(path) as f:
                        data = f.read()
                else:
                    data = subprocess.run(["brotli", "-d", "-c", path], check=True, stdout=subprocess.PIPE).stdout
                with open(path[:-3], "rb") as f:
                    self.assertEqual(data, f.read(), name + " is not its file compressed")
                self.assertGreaterEqual(os.stat(path).st_mtime_ns, os.stat(path[:-3]).st_mtime_ns,
                                        name + " is older than its file, so no server sends it")
        sizes = {n: os.path.getsize(os.path.join(webpage.PAGE, n)) for n in names}
        plain = sum(sizes[n] for n in names if not n.endswith((".gz", ".br")) and os.path.isfile(os.path.join(webpage.PAGE, n)))
        packed = sum(min([sizes[n]] + [sizes[n + s] for s in (".gz",) if n + s in sizes])
                     for n in names if not n.endswith((".gz", ".br")) and os.path.isfile(os.path.join(webpage.PAGE, n)))
        print("the page's files: %.2f MB, %.2f MB with the gzip copies" % (plain / 1e6, packed / 1e6))


if __name__ == "__main__":
    webpage.main()
