# Offline and installable: after one visit the service worker holds every page file in a cache
# named after this build (the SHA-256 stamps in sw.js, each equal to its file's), and with the
# network cut (DevTools offline) a reload starts the game. A new build (one file changed, the
# worker stamped anew) replaces the cached one and its cache, once the old page is closed; a
# server holding files of two builds (a worker stamped for a file it does not yet serve) leaves
# the cached build as it was. The manifest makes the page installable (DevTools' own check). The
# first visit downloads no game file twice (the worker takes the page's downloads).
import hashlib
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import webpage

# This build's cache name and the files it holds, or the worker's state, read in the page.
# The caches' names alone: open() makes a cache it does not find, so a cache the worker deletes
# while a probe opens it (the hand-over as the worker installs, the last build's as a new one
# takes over) would be made again, empty, and stay. Caches are opened only once their names are
# the wanted ones, when none is going.
CACHE_NAMES = """
const done = arguments[arguments.length - 1];
caches.keys().then(done, e => done('error: ' + e));
"""
CACHES = """
const done = arguments[arguments.length - 1];
(async function () {
  const result = {};
  for (const key of await caches.keys()) {
    result[key] = (await (await caches.open(key)).keys()).map(r => r.url.split('/').pop()).sort();
  }
  return result;
})().then(done, e => done('error: ' + e));
"""
UPDATE = """
const done = arguments[arguments.length - 1];
(async function () {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  const worker = registration.installing || registration.waiting;
  if (!worker) return 'no new worker';
  while (worker.state === 'installing') {
    await new Promise(r => worker.addEventListener('statechange', r, { once: true }));
  }
  return worker.state;
})().then(done, e => done('error: ' + e));
"""


def stamps(folder):
    """The file names and hashes sw.js was stamped with."""
    with open(os.path.join(folder, "sw.js")) as f:
        text = f.read()
    block = re.search(r"const BUILD_FILES = (\{.*?\});", text, re.S).group(1)
    return json.loads(block)


def cache_name(files):
    """The cache this build's files belong in: named after all of their hashes."""
    return "cliffhop-" + hashlib.sha256("".join(files.values()).encode()).hexdigest()[:16]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def stamp(folder):
    """Stamps the folder's worker anew from its files, as the build does."""
    names = ",".join(stamps(folder).keys())
    subprocess.run(["cmake", "-DPAGE=" + folder, "-DTEMPLATE=" + os.path.join(webpage.ROOT, "web", "sw.js"),
                    "-DFILES=" + names, "-P", os.path.join(webpage.ROOT, "tools", "web", "stamp-worker.cmake")],
                   check=True)


class Offline(webpage.PageTest):
    webgl = "llvmpipe"

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="cliffhop-offline-")
        self.addCleanup(shutil.rmtree, self.work)
        self.folder = os.path.join(self.work, "page")
        shutil.copytree(webpage.PAGE, self.folder)
        super().setUp()

    def caches(self, wanted, what, timeout=120):
        """Waits until the page's caches are the wanted ones (names and files); returns them."""
        driver = self.page.driver
        deadline = time.monotonic() + timeout
        while True:
            names = driver.execute_async_script(CACHE_NAMES)
            if sorted(names) == sorted(wanted):
                found = driver.execute_async_script(CACHES)
                if found == wanted:
                    return found
            if time.monotonic() > deadline:
                self.fail("%s: caches %s, not %s" % (what, driver.execute_async_script(CACHES), wanted))
            time.sleep(0.5)

    def offline(self, cut):
        self.page.driver.execute_cdp_cmd("Network.enable", {})
        self.page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": cut, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def check_installable(self):
        errors = self.page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        self.assertEqual(errors, [], "the page is not installable")

    def offline_start(self):
        """The first visit fills this build's cache; offline, a reload starts the game from it.
        Returns the files kept and the cache's name."""
        page = self.page
        files = stamps(self.folder)
        # The precompressed copies are the server's, not the page's.
        on_disk = sorted(os.path.relpath(os.path.join(d, f), self.folder) for d, _, fs in os.walk(self.folder)
                         for f in fs if f != "sw.js" and not f.endswith((".gz", ".br")))
        self.assertEqual(sorted(files), on_disk, "the worker does not keep exactly the page's files")
        for name, digest in files.items():
            self.assertEqual(sha256(os.path.join(self.folder, name)), digest, name + "'s stamp is not its hash")
        first = cache_name(files)
        kept = sorted(os.path.basename(name) for name in files)
        self.caches({first: kept}, "after the first visit")
        # The worker took the page's own downloads: no game file came over the network twice.
        sent = [r[0] for r in self.server.responses() if r[1] == 200]
        twice = sorted(set(name for name in sent if sent.count(name) > 1 and name.startswith("/cliffhop")))
        self.assertEqual(twice, [], "the first visit downloaded game files twice")
        self.check_installable()

        self.offline(True)
        page.load()
        self.assertTrue(page.js("return navigator.serviceWorker.controller !== null;"), "the worker does not serve the page")
        page.opened = time.monotonic()
        print("game running %.1f s after the page opened offline" % page.start())
        page.tap("END")
        page.wait_for("game terminated.")
        return kept, first

    def test_offline_start_and_new_build(self):
        page = self.page
        driver = page.driver
        kept, first = self.offline_start()

        # A new build: the first stays in use until its page is closed, then gives way.
        self.offline(False)
        with open(os.path.join(self.folder, "controls.js"), "a") as f:
            f.write("// the next build\n")
        stamp(self.folder)
        second = cache_name(stamps(self.folder))
        self.assertNotEqual(second, first)
        self.assertEqual(driver.execute_async_script(UPDATE), "installed")
        # The page is closed and opened anew in another tab, until the page that opens is not
        # the old build's (a tab that closes slowly still holds it when the new one opens).
        for attempt in range(10):
            old = driver.current_window_handle
            driver.switch_to.new_window("tab")
            new = driver.current_window_handle
            driver.switch_to.window(old)
            driver.close()
            driver.switch_to.window(new)
            time.sleep(1)
            page.load(self.server.url)
            if driver.execute_async_script(CACHE_NAMES) == [second]:
                break
        self.caches({second: kept}, "after a new build")
        self.offline(True)
        page.load()
        text = driver.execute_async_script("const done = arguments[arguments.length - 1];"
                                           "fetch('controls.js').then(r => r.text()).then(done, e => done('error: ' + e));")
        self.assertTrue(text.endswith("// the next build\n"), "offline, the page's script is not the new build's")

        # A server half way through an update: its worker is stamped for a file it does not serve.
        self.offline(False)
        script = os.path.join(self.folder, "controls.js")
        shutil.copy(script, script + ".kept")
        with open(script, "a") as f:
            f.write("// a third build\n")
        stamp(self.folder)
        shutil.move(script + ".kept", script)
        self.assertEqual(driver.execute_async_script(UPDATE), "redundant", "a worker kept files of two builds")
        self.caches({second: kept}, "after a server with files of two builds")


if __name__ == "__main__":
    webpage.main()
