# The page holds the game (no game time passes, frames are still drawn) while a mouse player's
# pointer is free and while the page is hidden. After ESC frees the pointer the game says
# "game held", the overlay asks for a click and the scene stands still across frames (with the
# page's clock running, not held by the test), as it does not while playing; a click ends the
# hold ("game resumed") and takes the pointer again, but not a click the browser refuses the
# pointer to (the game stays held under the overlay); ESC while it is free ends the game. A player
# on a touch screen (no pointer to free) whose page is hidden (its window minimised) is held at
# once and hears nothing; shown again, the game says it was held and resumed, and the sound
# comes back.
import time

import audiotap
import webpage

# Across three frames the start view changed by 14.9 to 33.8 of 255 on average while playing
# (the player falls) and by 0.00 held.
STILL = 0.5

# Records the page's calls of the game's hold with the page's visibility at each (installed once
# the page's first call has replaced emscripten's lazy export wrapper by the export itself).
HOLD_SPY = """
const hold = Module._cliffhop_page_hold;
window.cliffhopHolds = [];
Module._cliffhop_page_hold = function (held) {
  window.cliffhopHolds.push([held, document.visibilityState]);
  return hold(held);
};
"""


class Holding:
    """What both tests read of the page: pictures across frames, the pointer, the window."""
    webgl = "llvmpipe"

    def change_across_frames(self):
        page = self.page
        page.wait_frames(1)
        before = page.game_picture()
        page.wait_frames(3)
        return webpage.mean_difference(before, page.game_picture())

    def overlay_shown(self):
        return not self.page.js("return document.getElementById('overlay').hidden;")

    def click_taken(self):
        """Clicks play on the held game and waits for the browser's answer: whether the click took
        the pointer (else the overlay must be back)."""
        self.page.play()
        self.wait_until(lambda: self.page.pointer_locked() or self.overlay_shown(),
                        "a click left the game playing with the mouse free (no pointer taken, no overlay)")
        return self.page.pointer_locked()

    def take_pointer_back(self, message):
        """Clicks until a click takes the pointer (the browser may refuse the first ones) and waits
        for the end of the hold."""
        self.assertTrue(any(self.click_taken() for _ in range(10)), message)
        self.wait_until(lambda: not self.page.held(), "the pointer taken again, the game stayed held")

    def window_state(self, state):
        driver = self.page.driver
        window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]
        driver.execute_cdp_cmd("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": state}})


class FreePointer(Holding, webpage.PageTest):
    def test_free_pointer(self):
        page = self.page
        page.wait_for("game held", timeout=webpage.START_TIMEOUT)
        page.play()
        page.wait_for("game resumed")
        self.wait_until(page.pointer_locked, "the click did not take the pointer")
        playing = self.change_across_frames()

        page.tap("ESC")
        self.wait_until(lambda: page.js("return document.pointerLockElement === null;"), "ESC did not free the pointer")
        page.wait_for("game held", count=2)
        self.assertTrue(self.overlay_shown(), "no overlay over the held game")
        self.assertEqual(page.js("return document.getElementById('play').textContent;"), "Click to play")
        held = self.change_across_frames()
        print("the picture changed by %.2f of 255 across three frames while playing, %.2f held" % (playing, held))
        self.assertGreater(playing, STILL, "the scene stood still while playing: the check cannot tell")
        self.assertLess(held, STILL, "the scene moved while the game was held")
        self.assertNotIn("game terminated.", page.lines(), "the ESC that freed the pointer ended the game")

        # The browser may refuse the pointer to the first clicks this soon after ESC (below).
        self.take_pointer_back("no click on the held game took the pointer again")
        self.assertEqual([line for line in page.lines() if line in ("game held", "game resumed")][-1], "game resumed")
        self.assertFalse(self.overlay_shown(), "the overlay stayed after the click")

        # A click the browser refuses the pointer to (chromium does, in most tries here, for a
        # moment after ESC freed it) leaves the game held under its overlay; a later one plays on.
        for _ in range(8):
            page.tap("ESC")
            self.wait_until(lambda: not page.pointer_locked() and page.held(), "ESC did not free the pointer and hold the game")
            if self.click_taken():
                continue
            print("the browser refused the pointer to a click right after ESC: the game stayed held")
            self.assertTrue(page.held(), "a click refused the pointer ended the hold: the game plays with the mouse free")
            page.wait_frames(2)
            self.assertTrue(page.held() and self.overlay_shown(), "a click refused the pointer ended the hold")
            self.take_pointer_back("no click after the refused one took the pointer")
            break
        else:
            print("NOT CHECKED: a refused click (the browser took the pointer at each of 8 clicks right after ESC)")

        # ESC while the pointer is free still ends the game, held as it is.
        page.tap("ESC")
        self.wait_until(lambda: page.held() and self.overlay_shown(), "ESC did not hold the game")
        page.tap("ESC")
        lines = page.wait_for("game terminated.")
        self.assertEqual(lines[-3:], ["Bloom destuctor was called", "", "game terminated."])


class HiddenPage(Holding, webpage.PageTest):
    phone = webpage.PHONE_LANDSCAPE

    def test_hidden_page(self):
        page = self.page
        page.wait_for("game held", timeout=webpage.START_TIMEOUT)
        tap = audiotap.Tap(page)
        tap.install()
        webpage.Touch(page).tap(*page.centre("play"))
        page.wait_for("game resumed")
        self.assertFalse(page.pointer_locked(), "a tap took the pointer")
        audiotap.assert_heard(self, tap, "while playing")
        page.js(HOLD_SPY)

        # Hidden: held at once, and silent though no frame runs.
        self.window_state("minimized")
        self.wait_until(lambda: page.js("return document.visibilityState;") == "hidden", "the page is not hidden")
        self.assertEqual(page.js("return window.cliffhopHolds;"), [[1, "hidden"]], "the hidden page did not hold the game")
        state, rate, _, _ = tap.state()
        start = tap.now()
        time.sleep(2)
        end = tap.now()
        heard = tap.samples(start, end) if end > start else []
        rms = audiotap.loudness(heard)[1] if len(heard) else 0.0
        print("hidden: the audio context is %r, %.1f s of its clock passed, RMS %.3f" % (state, (end - start) / rate, rms))
        self.assertLess(rms, audiotap.LEAST_RMS, "the hidden page is not silent")

        self.window_state("normal")
        self.wait_until(lambda: page.js("return document.visibilityState;") == "visible", "the page is not shown again")
        self.assertEqual(page.js("return window.cliffhopHolds;"), [[1, "hidden"], [0, "visible"]])
        page.wait_for("game held", count=2)
        page.wait_for("game resumed", count=2)
        self.wait_until(lambda: tap.state()[0] == "running", "the sound did not come back")
        audiotap.assert_heard(self, tap, "when shown again")


if __name__ == "__main__":
    webpage.main()
