#!/usr/bin/python3
# Measures how the page loads and starts over a slow link: a page folder served on this machine at
# 9 Mbit/s (tools/web/serve.py --rate, every connection sharing the rate) to headless chromium with
# software WebGL2 (ANGLE on llvmpipe), and prints the figures. Three visits, each in a new profile
# unless said: the click 10 s after the page opened (time from the click to the first frame of
# play, bytes sent before and after the click), the click at once (when the loading progress first
# shows, the first frame of play from the opening) and a second visit in the first one's profile
# (the service worker's cache). The first frame of play is the frame that drew "game resumed"
# (or, for a page that starts the game at the click, the first frame after "game running").
# Usage: load-bench.py FOLDER [FOLDER...] [--rate BITS] [--wait SECONDS]
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import webpage  # noqa: E402

# Added to every document before its own scripts: the console lines, the frames' ends, the first
# pointer press and the first time the page's status shows a loading figure, on the page's clock.
PROBE = """
window.cliffhopBench = {lines: [], frames: [], click: null, progress: null};
(function () {
  const bench = window.cliffhopBench;
  const log = console.log;
  console.log = function (text) { bench.lines.push([performance.now(), String(text)]); return log.apply(console, arguments); };
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (callback) {
    return frame(function (time) { callback(time); bench.frames.push(performance.now()); });
  };
  addEventListener("pointerdown", function () { if (bench.click === null) bench.click = performance.now(); }, true);
  function watch() {
    const status = document.getElementById("status");
    if (!status) return false;
    const seen = function () {
      if (bench.progress === null && /^loading [0-9.]+ of/.test(status.textContent)) bench.progress = performance.now();
    };
    new MutationObserver(seen).observe(status, {childList: true, characterData: true, subtree: true});
    seen();
    return true;
  }
  if (!watch()) document.addEventListener("readystatechange", function again() {
    if (watch()) document.removeEventListener("readystatechange", again);
  });
})();
"""


class ThrottledServer:
    def __init__(self, folder, rate, log):
        self.log = log
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "serve.py"), folder, "--port", "0",
                                         "--rate", str(rate), "--log", log], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if " at http://" not in line:
            self.process.kill()
            raise RuntimeError("the server did not start: " + line)
        self.url = line.split(" at ")[1].strip()

    def responses(self):
        """(start, end, path, status, encoding, bytes) of every response so far."""
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            rows = [line.split() for line in f if line.strip()]
        return [(float(a), float(b), path, status, coding, int(size)) for a, b, path, status, coding, size in rows]

    def bytes_between(self, start, end):
        """Bytes sent in the interval, a response in flight at an edge counted by its share of time."""
        total = 0.0
        for begun, done, _, _, _, size in self.responses():
            if done <= begun:
                total += size if start <= done <= end else 0
                continue
            overlap = max(0.0, min(done, end) - max(begun, start))
            total += size * overlap / (done - begun)
        return total

    def close(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()


def open_page(url, profile=None):
    def probe(driver):
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
    return webpage.Page(url, before_open=probe, webgl="llvmpipe", profile=profile)


def bench(page):
    return page.js("const b = window.cliffhopBench; return [b.lines, b.frames, b.click, b.progress, performance.timeOrigin];")


def first_play_frame(page, timeout=600):
    """Waits for the first frame of play; returns (click, frame) in ms on the page's clock."""
    deadline = time.monotonic() + timeout
    while True:
        lines, frames, click, _, _ = bench(page)
        if click is not None:
            resumed = [t for t, text in lines if text == "game resumed" and t >= click]
            running = [t for t, text in lines if text == "game running"]
            held = any(text == "game held" for _, text in lines)
            mark = resumed[0] if resumed else (running[0] if running and not held else None)
            if mark is not None:
                after = [t for t in frames if t >= mark]
                if after:
                    return click, after[0]
        if time.monotonic() > deadline:
            raise RuntimeError("no frame of play within %d s" % timeout)
        time.sleep(0.05)


def wait_for_worker(page, timeout=300):
    """Waits until the page's service worker is active (its cache filled)."""
    page.driver.set_script_timeout(timeout)
    return page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "if (!('serviceWorker' in navigator)) { done('none'); return; }"
        "navigator.serviceWorker.ready.then(r => done(r.active ? r.active.state : 'none'));")


def run(folder, rate, wait):
    print("== %s" % folder)
    work = tempfile.mkdtemp(prefix="cliffhop-load-bench-")
    results = {}

    # The click 10 s after the page opened, then the second visit in the same profile.
    server = ThrottledServer(folder, rate, os.path.join(work, "first.log"))
    profile = tempfile.mkdtemp(prefix="cliffhop-bench-profile-")
    try:
        page = open_page(server.url, profile)
        time.sleep(wait)
        clicked_at = time.monotonic()
        page.play()
        click, frame = first_play_frame(page)
        results["click to first frame of play, page opened %d s before (s)" % wait] = (frame - click) / 1000.0
        state = wait_for_worker(page)
        time.sleep(2)
        total = server.bytes_between(0, time.monotonic())
        after = server.bytes_between(clicked_at, time.monotonic())
        results["bytes over the wire, first visit (MB)"] = total / 1e6
        results["bytes sent after the click (MB)"] = after / 1e6
        results["share of the bytes sent after the click"] = after / total if total else 0.0
        results["service worker"] = state
        page.driver.quit()

        # Second visit: a new browser on the same profile, the files from the worker's cache.
        before = server.bytes_between(0, time.monotonic())
        page = open_page(server.url, profile)
        time.sleep(wait)
        page.play()
        click, frame = first_play_frame(page)
        results["second visit: click to first frame of play (s)"] = (frame - click) / 1000.0
        results["second visit: bytes over the wire (MB)"] = (server.bytes_between(0, time.monotonic()) - before) / 1e6
        page.driver.quit()
    finally:
        server.close()
        shutil.rmtree(profile, ignore_errors=True)

    # The click at once.
    server = ThrottledServer(folder, rate, os.path.join(work, "once.log"))
    try:
        page = open_page(server.url)
        page.play()
        click, frame = first_play_frame(page)
        progress = bench(page)[3]
        paint = page.js("const p = performance.getEntriesByName('first-contentful-paint')[0]; return p ? p.startTime : null;")
        results["click at once: first paint of the page after opening (s)"] = None if paint is None else paint / 1000.0
        results["click at once: progress shown after opening (s)"] = None if progress is None else progress / 1000.0
        results["click at once: first frame of play after opening (s)"] = frame / 1000.0
        results["click at once: click to first frame of play (s)"] = (frame - click) / 1000.0
        page.close()
    finally:
        server.close()
    for name, value in results.items():
        if isinstance(value, float):
            print("  %-66s %8.3f" % (name, value))
        else:
            print("  %-66s %8s" % (name, value))
    shutil.rmtree(work, ignore_errors=True)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--rate", type=float, default=9e6, help="bits a second (default 9 Mbit/s)")
    parser.add_argument("--wait", type=float, default=10, help="seconds between opening the page and the click")
    options = parser.parse_args()
    print("load benchmark: %.1f Mbit/s, click %d s after opening; load %s" % (
        options.rate / 1e6, options.wait, " ".join("%.2f" % x for x in os.getloadavg())))
    for folder in options.folders:
        run(os.path.abspath(folder), options.rate, options.wait)


if __name__ == "__main__":
    main()
