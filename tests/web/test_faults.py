# Faults end the page's game cleanly with the Linux build's ERROR lines: a pack without a sound
# file, and a browser without WebGL2. The frames stop (no loop runs on), and the page says the game
# stopped on an error, naming what the browser lacks.
import os
import shutil
import subprocess
import tempfile
import time

import webpage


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


class NoWebGL2(webpage.PageTest):
    browser_flags = ["--disable-webgl2"]

    def test_error_line_and_what_is_missing(self):
        page = self.page
        page.play()
        page.wait_for("Failed to create GLFW window. Terminating...", timeout=webpage.START_TIMEOUT)
        lines = page.lines()
        self.assertIn("Failed to open window", lines)
        status = assert_stopped(self, page)
        self.assertIn("no WebGL2", status)


def assert_stopped(test, page):
    """The page says the game stopped on an error, and no frame is drawn any more; the status text."""
    deadline = time.monotonic() + 20
    status = ""
    while "error" not in status:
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
