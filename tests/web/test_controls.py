# The on-screen controls with a mouse, in a desktop window: the canvas is shown at its own 800 x
# 600 and no grip control covers it (the mouse's button grips), the console is open with no control
# to fold it; with the mouse freed by ESC (the game held), a click on each control gives its key's
# lines, and after a click on the held game the controls and the keys share one state (the F2
# control shows the frame rate, the F2 key hides it again; the freeze control shows the frozen
# state the SHIFT key set).
import time

import webpage


class DesktopControls(webpage.PageTest):
    webgl = "llvmpipe"

    def test_every_control_by_mouse(self):
        page = self.page
        self.assertEqual(page.rect("canvas")[2:], [800, 600], "the canvas is not shown at its own size")
        self.assertEqual(page.js("return getComputedStyle(document.getElementById('grip')).display;"), "none",
                         "a grip control covers the canvas on a desktop")
        # The console is open on a desktop, and no control folds it.
        height, toggle = page.js("return [document.getElementById('console').getBoundingClientRect().height,"
                                 " getComputedStyle(document.getElementById('console-toggle')).display];")
        self.assertGreaterEqual(height, 320, "the console is not open on a desktop")
        self.assertEqual(toggle, "none", "a desktop has a control that folds the console")
        page.start()
        page.tap("ESC")
        deadline = time.monotonic() + 20
        while page.js("return document.pointerLockElement !== null;"):
            self.assertLess(time.monotonic(), deadline, "ESC did not free the pointer")
            time.sleep(0.1)

        for control, key_line, states in webpage.PAD_CONTROLS:
            count = page.lines().count(key_line)
            page.click_on('#pad button[data-key="%s"]' % control)
            lines = page.wait_for(key_line, count + 1)
            if states:
                at = len(lines) - 1 - lines[::-1].index(key_line)
                lines = page.wait_for_line_after(at)
                self.assertIn(lines[at + 1], states, control + " gave its key line but not its state")
        self.assertNotIn("game terminated.", page.lines())

        # The freed pointer holds the game, and a held game's cooldowns stand: a click ends the hold
        # before the keys are pressed again.
        held = page.lines().count("game held")
        self.assertGreaterEqual(held, 1, "the freed pointer did not hold the game")
        page.play()
        page.wait_for("game resumed", held)
        # The F2 control's cooldown then runs out in game time: at most 0.1 s a frame in a page.
        time.sleep(0.6)
        page.wait_frames(6)
        page.tap("F2")
        page.wait_for("Hiding FPS")
        # The SHIFT control froze the player above; the key unfreezes it and the control shows it.
        self.assertEqual(page.js("return document.getElementById('freeze').getAttribute('aria-pressed');"), "true")
        page.tap("SHIFT")
        page.wait_for("Player movement unfrozen")
        deadline = time.monotonic() + 20
        while page.js("return document.getElementById('freeze').getAttribute('aria-pressed');") != "false":
            self.assertLess(time.monotonic(), deadline, "the freeze control still shows the player frozen")
            time.sleep(0.1)


if __name__ == "__main__":
    webpage.main()
