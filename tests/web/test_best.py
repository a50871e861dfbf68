# The best distance and its ghost in the browser: a fresh page has no best, races the par run and
# shows its lead where the best line would be, and no best line once G hides the ghost; a swing on the first right handle (the same turn, grip and release as the
# native end-to-end test, as mouse events on the canvas, which keep their place while the pointer is
# locked as a real mouse's do) turns the view onto the lit handle and ends in a new best, whose line comes once
# the browser's storage holds it, and "ghost saved" once it holds the run too; after a reload of
# the page the game reads both back: the best on the heads-up display, the ghost as "your best
# run" with its lead under the best, which the on-screen G control hides.
import os
import time

import webpage
from test_phone import figures, handle_aimed

FILE = "/cliffhop-data/best-distance.txt"
GHOST = "/cliffhop-data/ghost.txt"
# The short best line, top left of the 800 x 600 canvas (rows, columns), the ghost's lead under
# it, and the HUD's orange.
HUD_BEST = (slice(16, 48), slice(15, 235))
HUD_GHOST = (slice(46, 78), slice(15, 235))
# What the page says of itself when an awaited line does not come.
PAGE_STATE = """return JSON.stringify({frames: window.cliffhopFrames, hidden: document.hidden,
    pointerLocked: document.pointerLockElement !== null, overlayHidden: document.getElementById('overlay').hidden,
    status: typeof Module._cliffhop_page_status === 'function' ? Module._cliffhop_page_status() : null,
    title: document.title});"""


def orange_share(picture, region=HUD_BEST):
    region = picture[region[0], region[1], :] / 255.0
    r, g, b = region[:, :, 0], region[:, :, 1], region[:, :, 2]
    return float(((r > 0.7) & (g > 0.35) & (g < 0.8) & (b < 0.4)).mean())


class BestAcrossReloads(webpage.PageTest):
    webgl = "llvmpipe"

    def test_best_survives_a_reload(self):
        page = self.page
        page.start()
        self.assertFalse(page.js("return FS.analyzePath(arguments[0]).exists;", FILE), "a fresh page has a best")
        self.assertIn("ghost: par run, 5538 units", page.lines(), "a fresh page does not race the par run")
        page.tap("SHIFT")
        page.wait_for("Player movement frozen")
        page.tap("BACKSPACE")
        page.wait_for("BACKSPACE key pressed. GAME RESTARTING")
        # The par run's lead takes the best line's place while there is no best; the G key hides it.
        page.wait_frames(3)
        lead = orange_share(self.keep("web-best-none-par-lead", page.picture()))
        page.tap("G")
        page.wait_for("Ghost hidden")
        page.wait_frames(3)
        before = orange_share(self.keep("web-best-none", page.picture()))
        print("no best: %.3f of the best line's place is orange, %.3f with the par run's lead" % (before, lead))
        self.assertLess(before, 0.01, "a best line shows without a best")
        self.assertGreater(lead, 0.04, "the par run's lead does not show in the best line's place")
        time.sleep(0.6)  # the key's cooldown
        page.tap("G")
        page.wait_for("Ghost shown")

        # The first move only sets where the mouse look begins; the handle lies 75 px right and
        # 67 px down of it (0.25 degrees a pixel, the vertical axis inverted).
        self.mouse("mousemove", 1, 1)
        page.wait_frames(2)
        self.mouse("mousemove", 75, 67)
        page.wait_frames(3)
        aimed = page.picture()
        self.assertTrue(handle_aimed(aimed), "the mouse did not turn the view onto the handle: " + figures(aimed))
        self.mouse("mousedown")
        page.wait_frames(2)
        page.tap("SHIFT")
        page.wait_for("Player movement unfrozen")
        page.wait_frames(3)
        self.mouse("mouseup")
        lines = self.wait_for_prefix("new best distance: ", timeout=300)
        best = int([line for line in lines if line.startswith("new best distance: ")][0].split(": ")[1])
        print("new best distance: %d" % best)
        self.assertGreater(best, 0)
        # The line comes once the page's storage holds the new best, and the ghost's once it holds the run.
        self.assertEqual(self.stored(), "CliffHop best distance 1\n%d\n" % best)
        lines = page.wait_for("ghost saved")
        self.assertEqual(lines[lines.index("new best distance: %d" % best) + 1:].count("ghost saved"), 1)
        ghost = self.stored(GHOST)
        self.assertIsNotNone(ghost, "'ghost saved' before the storage holds the ghost")
        self.assertTrue(ghost.startswith("CliffHop ghost 1\ndistance %d\nsamples " % best), ghost[:80])
        print("the kept ghost: %d bytes" % len(ghost))
        page.wait_frames(2)
        self.keep("web-best-game-over", page.picture())
        page.tap("END")
        page.wait_for("game terminated.")

        page.load()
        page.start()
        lines = page.lines()
        self.assertFalse([line for line in lines if line.startswith("ignored the best distance file")], lines)
        self.assertIn("ghost: your best run, %d units" % best, lines)
        self.assertEqual(page.js("return FS.readFile(arguments[0], {encoding: 'utf8'});", FILE),
                         "CliffHop best distance 1\n%d\n" % best)
        page.tap("SHIFT")
        page.wait_for("Player movement frozen")
        page.tap("BACKSPACE")
        page.wait_for("BACKSPACE key pressed. GAME RESTARTING")
        page.wait_frames(3)
        picture = self.keep("web-best-after-reload", page.picture())
        after = orange_share(picture)
        lead = orange_share(picture, HUD_GHOST)
        print("after the reload: %.3f of the best line's place is orange, %.3f of the ghost's lead's" % (after, lead))
        self.assertGreater(after, 0.04, "the kept best does not show after a reload")
        self.assertGreater(lead, 0.04, "the ghost's lead does not show after a reload")
        # The mouse is freed (as in test_controls.py) so that a click reaches the control.
        page.tap("ESC")
        self.wait_until(lambda: not page.js("return document.pointerLockElement !== null;"), "ESC did not free the pointer")
        count = page.lines().count("G key pressed.")
        page.click_on('#pad button[data-key="G"]')
        lines = page.wait_for("Ghost hidden")
        self.assertEqual(lines.count("G key pressed."), count + 1)
        self.assertEqual(lines[lines.index("Ghost hidden") - 1], "G key pressed.")
        page.wait_frames(3)
        hidden = orange_share(self.keep("web-ghost-hidden", page.picture()), HUD_GHOST)
        print("the G control hid the ghost: %.3f of its lead's place is orange" % hidden)
        self.assertLess(hidden, 0.01, "the ghost's lead shows after the G control hid the ghost")
        page.tap("END")
        page.wait_for("game terminated.")
        self.assertNotIn("the best distance will not be kept", " ".join(page.lines()))

    def keep(self, name, picture):
        """Saves the picture as NAME.png under $CLIFFHOP_WEB_SHOTS, when set, for a person to see."""
        shots = os.environ.get("CLIFFHOP_WEB_SHOTS")
        if shots:
            import numpy
            from PIL import Image
            os.makedirs(shots, exist_ok=True)
            Image.fromarray(picture.astype(numpy.uint8)).save(os.path.join(shots, name + ".png"))
        return picture

    def mouse(self, kind, dx=0, dy=0):
        """A mouse event on the canvas: a move by (dx, dy) from the last place, or the left button.
        While the pointer is locked its place stays where the lock took it, as a real mouse's does."""
        self.page.js("""
            const canvas = document.getElementById('canvas');
            const rect = canvas.getBoundingClientRect();
            window.testMouse = window.testMouse || {x: 400, y: 300};
            if (document.pointerLockElement !== canvas) {
                window.testMouse.x += arguments[1];
                window.testMouse.y += arguments[2];
            }
            canvas.dispatchEvent(new MouseEvent(arguments[0], {
                bubbles: true, button: 0, buttons: arguments[0] === 'mousedown' ? 1 : 0,
                clientX: rect.left + window.testMouse.x, clientY: rect.top + window.testMouse.y,
                movementX: arguments[1], movementY: arguments[2]}));""", kind, dx, dy)

    def stored(self, path=FILE):
        """A file of the data folder (the best's by default) as the page's IndexedDB holds it, or None."""
        return self.page.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const request = indexedDB.open('/cliffhop-data');
            request.onerror = () => done(null);
            request.onsuccess = () => {
                const db = request.result;
                if (!db.objectStoreNames.contains('FILE_DATA')) { done(null); return; }
                const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(arguments[0]);
                get.onerror = () => done(null);
                get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
            };""", path)

    def wait_for_prefix(self, prefix, timeout):
        deadline = time.monotonic() + timeout
        while True:
            lines = self.page.lines()
            if any(line.startswith(prefix) for line in lines):
                return lines
            if time.monotonic() > deadline or self.page.js("return document.title.indexOf('ended') >= 0;"):
                self.fail("no line beginning %r; the page: %s; last lines:\n%s"
                          % (prefix, self.page.js(PAGE_STATE), "\n".join(lines[-15:])))
            time.sleep(0.2)


if __name__ == "__main__":
    webpage.main()
