# A whole game session in headless chromium: the page loads the game as it opens, with its
# progress under the play button (over a server that sends 8 Mbit/s), and starts it held ("game
# held") behind the button with the canyon in sight; the click ends the hold ("game resumed") at
# the next frame, with no game file fetched again. Then the start lines (equal to the Linux
# build's with the same five arguments, given through the address), the sound running after the
# click and heard (the page's output not silent, audiotap.py), the canyon on the canvas, the switch
# keys by short taps (F2, F5 without a reload, the F10 walk, F7 and F6 changing the picture), the
# mouse taken by a click and freed by the browser's ESC without ending the game, and END with the
# teardown lines and the page's "ended" message.
import re
import time

import audiotap
import webpage

ARGS = ["800", "600", "0", "60", "1"]
GAME_FILES = ("/cliffhop.js", "/cliffhop.wasm", "/cliffhop-data.js", "/cliffhop.data")
# The least mean brightness of the canvas behind the button against the scene's once the overlay
# has gone: measured 0.46 to 0.62 in chromium and 0.91 in WebKit (the overlay dims it a little);
# 0.0 for a black canvas.
BEHIND_BUTTON = 0.3
# Records the frame of the click and the frame that printed "game resumed".
FRAME_MARKS = r"""
window.addEventListener('click', function () { window.cliffhopClickFrame = window.cliffhopFrames; }, true);
new MutationObserver(function (records) {
  for (const record of records) for (const node of record.addedNodes) {
    if (node.textContent === 'game resumed\n' && window.cliffhopResumeFrame === undefined) {
      window.cliffhopResumeFrame = window.cliffhopFrames;
    }
  }
}).observe(document.getElementById('console'), { childList: true });
"""


class PlaySession(webpage.PageTest):
    rate = 8e6

    def query(self):
        return "?args=" + ",".join(ARGS)

    def wait_for_progress(self):
        """The loading progress under the play button before any click: (MB loaded, MB in all)."""
        page = self.page
        deadline = time.monotonic() + 60
        while True:
            status, hidden = page.js("return [document.getElementById('status').textContent,"
                                     " document.getElementById('progress').hidden];")
            found = re.match(r"loading ([0-9.]+) of ([0-9.]+) MB$", status)
            if found and not hidden and 0 < float(found.group(1)) < float(found.group(2)):
                return float(found.group(1)), float(found.group(2))
            if time.monotonic() > deadline or "game held" in page.lines():
                self.fail("no loading progress under the button before the game was ready: %r" % status)
            time.sleep(0.05)

    def test_session(self):
        page = self.page
        loaded, total = self.wait_for_progress()
        print("before the click: loading %.1f of %.1f MB" % (loaded, total))
        page.wait_for("game held", timeout=webpage.START_TIMEOUT)
        print("game held %.1f s after the page opened" % (time.monotonic() - page.opened))
        self.assertEqual(page.js("return document.getElementById('play').textContent;"), "Click to play")
        tap = audiotap.Tap(page)
        tap.install()
        page.wait_frames(2)
        behind = page.picture()
        served = len(self.server.responses())
        page.js(FRAME_MARKS)
        page.play()
        lines = page.wait_for("game resumed")
        self.assertLess(lines.index("game held"), lines.index("game resumed"))
        click_frame, resume_frame = page.js("return [window.cliffhopClickFrame, window.cliffhopResumeFrame];")
        print("the click came at frame %d, the game resumed at frame %d" % (click_frame, resume_frame))
        self.assertLessEqual(resume_frame - click_frame, 2, "the game did not resume at the frames after the click")
        fetched = [r for r in self.server.responses()[served:] if r[0] in GAME_FILES]
        self.assertEqual(fetched, [], "the click fetched game files again")

        start = lines[:lines.index("game running") + 1]
        linux = webpage.linux_start_lines(ARGS)
        if linux is None:
            print("SKIPPED the comparison with the Linux build's lines: CLIFFHOP_LINUX_GAME is not set")
        else:
            self.assertEqual(start, linux)
        self.assertEqual(page.browser_console()[:len(start)], start)
        # The click that started the game lets the sound play: SDL's audio context runs.
        self.wait_until(lambda: page.js("return !!(Module.SDL2 && Module.SDL2.audioContext && "
                                        "Module.SDL2.audioContext.state === 'running');"),
                        "the sound's audio context does not run after the click")
        audiotap.assert_heard(self, tap, "after the click")

        page.wait_frames(3)
        size = page.js("return [arguments[0].width, arguments[0].height];", page.canvas())
        self.assertEqual(size, [800, 600])
        picture = page.picture()
        # The sunlit canyon wall fills the right of the start view with warm rock: red above blue.
        right = picture[:, 500:, :]
        warm = ((right[:, :, 0] > right[:, :, 2] + 20)).mean()
        self.assertGreater(warm, 0.3, "no warm rock on the right of the canvas")
        # Before the click the same canyon showed behind the button, dimmed but plainly there.
        brightness = behind.mean() / picture.mean()
        warm_behind = ((behind[:, 500:, 0] > behind[:, 500:, 2] + 10)).mean()
        print("behind the button: %.2f of the scene's brightness, warm rock on %.2f of the right part"
              % (brightness, warm_behind))
        self.assertGreater(brightness, BEHIND_BUTTON, "the canyon is not in sight behind the button")
        self.assertGreater(warm_behind, 0.3, "no warm rock behind the button")

        page.tap("F2")
        page.wait_for("Showing FPS")

        page.js("window.cliffhopNotReloaded = true;")
        page.tap("F5")
        page.wait_for("MipMaps: off")
        page.wait_frames(2)
        self.assertTrue(page.js("return window.cliffhopNotReloaded === true;"), "F5 reloaded the page")

        for state in ("Motion Blur: off, Depth of Field: off", "Motion Blur: ON, Depth of Field: off",
                      "Motion Blur: off, Depth of Field: ON"):
            page.tap("F10")
            page.wait_for(state)
            time.sleep(0.6)  # the key's cooldown
        self.assertEqual(page.lines().count("F10 key pressed."), 3)

        # The same least changes as the native build's render path test asks for.
        for key, line, least in (("F7", "Bloom/HDR disabled", 0.01), ("F6", "Displaying shadow map.", 0.05)):
            page.wait_frames(3)
            before = page.picture()
            page.tap(key)
            page.wait_for(line)
            page.wait_frames(3)
            change = webpage.rms_difference(before, page.picture())
            print("%s changed the picture by %.3f (root mean square, 0..1)" % (key, change))
            self.assertGreater(change, least, key + " did not change the picture")

        page.click_canvas()
        self.wait_until(lambda: page.js("return document.pointerLockElement === arguments[0];", page.canvas()),
                        "a click did not take the pointer")
        page.tap("ESC")
        self.wait_until(lambda: page.js("return document.pointerLockElement === null;"),
                        "ESC did not free the pointer")
        page.wait_frames(3)
        self.assertNotIn("game terminated.", page.lines(), "the ESC that freed the mouse ended the game")
        # A browser refuses to lock the pointer again for a moment after ESC freed it, as a
        # person's next click comes.
        time.sleep(1.5)
        page.click_canvas()
        self.wait_until(lambda: page.js("return document.pointerLockElement === arguments[0];", page.canvas()),
                        "a second click did not take the pointer again")

        page.tap("END")
        lines = page.wait_for("game terminated.")
        self.assertEqual(lines[-3:], ["Bloom destuctor was called", "", "game terminated."])
        self.wait_until(lambda: "has ended" in page.js("return document.getElementById('status').textContent;"),
                        "the page does not say the game has ended")
        self.assertEqual(page.js("return document.getElementById('play').textContent;"), "Start again")


if __name__ == "__main__":
    webpage.main()
