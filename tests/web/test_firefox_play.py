# The page in Debian's firefox-esr (firefoxpage.py): a whole game session with real X keys and
# clicks (the start lines equal to the Linux build's, the canyon on the canvas, F2, F5 without a
# reload, the F10 walk, F7 and F6 changing the picture, the mouse taken by a click and freed by
# ESC, F3 saying whether wireframe can be drawn, END with the teardown lines) and no WebGL warning
# in the console all along; and a Firefox without WebGL2, where the page says what is missing as it
# opens, before any download.
# Sound is not checked: a machine without a sound device keeps the audio context suspended, and
# the test says so.
import time

import firefoxpage
import webpage
from test_faults import check_not_supported

ARGS = ["800", "600", "0", "60", "1"]


def webgl_warnings(page):
    return [m["text"] for m in page.messages() if "WebGL" in m["text"] or "incomplete" in m["text"]]


class FirefoxPlay(firefoxpage.FirefoxPageTest):
    def query(self):
        return "?args=" + ",".join(ARGS)

    def test_session(self):
        page = self.page
        # The player reads the start screen until the game has loaded behind it: the click then
        # only ends the hold, and must take the pointer itself.
        page.wait_for("game held", timeout=webpage.START_TIMEOUT)
        seconds = page.start()
        print("game running %.1f s after the page opened (Firefox)" % seconds)
        lines = page.lines()
        start = lines[:lines.index("game running") + 1]
        linux = webpage.linux_start_lines(ARGS)
        if linux is None:
            print("SKIPPED the comparison with the Linux build's lines: CLIFFHOP_LINUX_GAME is not set")
        else:
            self.assertEqual(start, linux)
        self.assertEqual(page.browser_console()[:len(start)], start)
        self.assertTrue(page.pointer_locked(), "the play click did not take the pointer")
        state = page.js("return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';")
        print("NOT CHECKED: sound (this machine has no sound device; the audio context is '%s')" % state)

        page.wait_frames(3)
        size = page.js("const c = document.getElementById('canvas'); return [c.width, c.height];")
        self.assertEqual(size, [800, 600])
        picture = page.picture()
        self.assertEqual(picture.shape[:2], (600, 800))
        # The sunlit canyon wall fills the right of the start view with warm rock: red above blue.
        right = picture[:, 500:, :]
        warm = (right[:, :, 0] > right[:, :, 2] + 20).mean()
        print("warm rock covers %.2f of the canvas's right part" % warm)
        self.assertGreater(warm, 0.3, "no warm rock on the right of the canvas")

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

        for key, line, least in (("F7", "Bloom/HDR disabled", 0.01), ("F6", "Displaying shadow map.", 0.05)):
            page.wait_frames(3)
            before = page.picture()
            page.tap(key)
            page.wait_for(line)
            page.wait_frames(3)
            change = webpage.rms_difference(before, page.picture())
            print("%s changed the picture by %.3f (root mean square, 0..1)" % (key, change))
            self.assertGreater(change, least, key + " did not change the picture")

        page.tap("ESC")
        self.wait_until(lambda: page.js("return document.pointerLockElement === null;"),
                        "ESC did not free the pointer")
        page.wait_frames(3)
        self.assertNotIn("game terminated.", page.lines(), "the ESC that freed the mouse ended the game")
        page.click_canvas()
        self.wait_until(page.pointer_locked, "a click did not take the pointer again")

        # Wireframe needs WEBGL_polygon_mode, which this Firefox lacks: F3 says so in the console.
        polygon_mode = page.js("return !!document.createElement('canvas').getContext('webgl2')"
                               ".getExtension('WEBGL_polygon_mode');")
        print("WEBGL_polygon_mode is %s" % ("present" if polygon_mode else "missing"))
        page.tap("F3")
        page.wait_for("Wireframing enabled" if polygon_mode else "Wireframing is not available here")

        warnings = webgl_warnings(page)
        print("%d frames drawn, %d WebGL warnings in the console" % (page.frame_count(), len(warnings)))
        self.assertEqual(warnings, [], "WebGL warned during play")

        page.tap("END")
        lines = page.wait_for("game terminated.")
        self.assertEqual(lines[-3:], ["Bloom destuctor was called", "", "game terminated."])
        self.wait_until(lambda: "has ended" in page.js("return document.getElementById('status').textContent;"),
                        "the page does not say the game has ended")
        self.assertEqual(page.js("return document.getElementById('play').textContent;"), "Start again")

    def wait_until(self, condition, message, timeout=20):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                self.fail(message)
            time.sleep(0.1)


class FirefoxWithoutWebGL2(firefoxpage.FirefoxPageTest):
    prefs = {"webgl.enable-webgl2": False}

    def test_the_page_says_what_is_missing(self):
        check_not_supported(self, self.page)


if __name__ == "__main__":
    webpage.main()
