# Faults end the page's game cleanly: a pack without a sound file gives the Linux build's ERROR
# lines, the frames stop (no loop runs on) and the page says the game stopped on an error; a game
# file the server cannot give is named on the page; and a browser without WebGL2 is told so as the
# page opens, before any download, in words laid out as readable as the start screen's.
import os
import shutil
import subprocess
import tempfile
import time

import webpage

GAME_FILES = ("/cliffhop.js", "/cliffhop.wasm", "/cliffhop-data.js", "/cliffhop.data")
# The narrowest the words may be laid out: measured 544 px over the 800 px canvas; before the fix
# the game's failed window shrank the canvas to 1 x 1 and the words to a column 63 px wide whose
# top stood 17 px above the canvas, over the title.
READABLE_WIDTH = 300
FAULT = "a WebGL fault the test made"


def pack_without(dist, missing):
    """A copy of the page folder whose asset pack lacks one file of the tree."""
    work = tempfile.mkdtemp(prefix="cliffhop-pack-")
    folder = os.path.join(work, "page")
    shutil.copytree(dist, folder)
    tree = os.path.join(work, "cliffhop")
    shutil.copytree(os.path.join(webpage.ROOT, "cliffhop"), tree)
    os.remove(os.path.join(tree, missing))
    subprocess.run([os.environ.get("CLIFFHOP_FILE_PACKAGER", "/usr/share/emscripten/tools/file_packager"), os.path.join(folder, "cliffhop.data"), "--preload", tree + "@/cliffhop",
                    "--js-output=" + os.path.join(folder, "cliffhop-data.js"), "--no-node"],
                   check=True, stdout=subprocess.DEVNULL)
    return work, folder


class MissingSound(webpage.PageTest):
    def setUp(self):
        self.work, self.folder = pack_without(webpage.PAGE, os.path.join("sound", "gripRelease.wav"))
        self.addCleanup(shutil.rmtree, self.work)
        super().setUp()

    def test_error_line_and_clean_stop(self):
        page = self.page
        page.play()
        page.wait_for("ERROR: Could not initialise irrKlang", timeout=webpage.START_TIMEOUT)
        lines = page.lines()
        self.assertIn("ERROR: failed to load soundeffect: cliffhop/sound/gripRelease.wav", lines)
        self.assertEqual(lines[-1], "ERROR: Could not initialise irrKlang")
        self.assertNotIn("game running", lines)
        self.assertIn("ERROR: Could not initialise irrKlang", page.browser_console())
        assert_stopped(self, page)


class MissingFile(webpage.PageTest):
    """The pack is not on the server: the page names it, and offers to try again."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="cliffhop-missing-")
        self.addCleanup(shutil.rmtree, self.work)
        self.folder = os.path.join(self.work, "page")
        shutil.copytree(webpage.PAGE, self.folder)
        for name in os.listdir(self.folder):
            if name.startswith("cliffhop.data"):
                os.remove(os.path.join(self.folder, name))
        super().setUp()

    def test_the_page_names_the_file(self):
        page = self.page
        status = assert_stopped(self, page, "could not load")
        print("the page says: " + status)
        self.assertIn("cliffhop.data", status)
        self.assertIn("404", status)
        self.assertEqual(page.js("return document.getElementById('play').textContent;"), "Try again")
        self.assertIn("ERROR: could not load cliffhop.data", "\n".join(page.lines()))


class ThrownError(webpage.PageTest):
    """The browser throws into the game as it starts (its WebGL refuses a texture's mipmaps): the
    page says the game stopped on that error, and nothing runs on."""

    def setUp(self):
        self.serve()
        fault = "WebGL2RenderingContext.prototype.generateMipmap = function () { throw new Error('%s'); };" % FAULT
        self.page = webpage.Page(self.server.url, before_open=lambda driver: driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument", {"source": fault}), webgl=self.webgl)
        self.addCleanup(self.page.close)

    def test_the_page_says_the_game_stopped(self):
        page = self.page
        page.play()
        status = assert_stopped(self, page, timeout=webpage.START_TIMEOUT)
        print("the page says: " + status)
        said = [line for line in page.lines() if line.startswith("ERROR: the game stopped")]
        self.assertTrue(said and FAULT in said[0], "the console does not name the error: %s" % page.lines()[-3:])
        self.assertNotIn("game running", page.lines())


class NoWebGL2(webpage.PageTest):
    browser_flags = ["--disable-webgl2"]

    def test_said_before_any_download_in_readable_words(self):
        check_not_supported(self, self.page)


def check_not_supported(test, page):
    """The page says what the browser lacks as it opens, fetches no game file, and lays the words
    out at least READABLE_WIDTH wide, inside the canvas's box."""
    test.wait_until(lambda: "no WebGL2" in page.js("return document.getElementById('status').textContent;"),
                    "the page does not say WebGL2 is missing")
    status, width, box, shown = page.js(
        "const s = document.getElementById('status'), r = s.getBoundingClientRect(),"
        " c = document.getElementById('stage').getBoundingClientRect();"
        "return [s.textContent, r.width, [r.left - c.left, r.top - c.top, c.right - r.right, c.bottom - r.bottom],"
        " getComputedStyle(s).display !== 'none'];")
    print("the page says: %s (laid out %d px wide)" % (status, width))
    test.assertTrue(shown)
    test.assertGreaterEqual(width, READABLE_WIDTH, "the words are squeezed into a narrow column")
    test.assertTrue(all(edge >= 0 for edge in box), "the words spill out of the game's box: %s" % box)
    time.sleep(2)
    fetched = [r for r in test.server.responses() if r[0] in GAME_FILES]
    test.assertEqual(fetched, [], "the page downloaded the game for a browser that cannot run it")
    test.assertEqual(page.frame_count(), 0, "frames ran for a browser that cannot run the game")


def assert_stopped(test, page, says="error", timeout=20):
    """The page says the game stopped (its status holds says), and no frame is drawn any more;
    the status text."""
    deadline = time.monotonic() + timeout
    status = ""
    while says not in status:
        status = page.js("return document.getElementById('status').textContent;")
        if time.monotonic() > deadline:
            test.fail("the page does not say the game stopped: " + status)
        time.sleep(0.2)
    frames = page.frame_count()
    lines = len(page.lines())
    time.sleep(2)
    test.assertEqual(page.frame_count(), frames, "frames still run after the stop")
    test.assertEqual(len(page.lines()), lines, "lines still come after the stop")
    return status


if __name__ == "__main__":
    webpage.main()
