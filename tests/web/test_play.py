# A whole game session in headless chromium: the start lines (equal to the Linux build's with the
# same five arguments, given through the address), the sound running after the click and heard
# (the page's output not silent, audiotap.py), the canyon on the canvas, the switch keys by short
# taps (F2, F5 without a reload, the F10 walk, F7 and F6 changing the picture), the mouse taken by
# a click and freed by the browser's ESC without ending the game, and END with the teardown lines
# and the page's "ended" message.
import time

import audiotap
import webpage

ARGS = ["800", "600", "0", "60", "1"]


class PlaySession(webpage.PageTest):
    def query(self):
        return "?args=" + ",".join(ARGS)

    def test_session(self):
        page = self.page
        tap = audiotap.Tap(page)
        tap.install()
        seconds = page.start()
        print("game running %.1f s after the page opened" % seconds)
        lines = page.lines()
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
