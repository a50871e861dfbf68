# The game on a phone: headless chromium emulating a 390 x 844 touch screen, in portrait and in
# landscape, driven by real touch events. The canvas and the on-screen controls fit the screen
# without scrolling, the console folded until its control opens it; a tap starts the game and its
# sound (heard through audiotap.py); a drag turns the camera by the mouse's 0.25 degrees a
# pixel whatever size the canvas is shown at (the native tests' mouse move of 75 x 67 pixels
# brings the first right handle into the aim box), with invert-Y honoured; the grip control
# grips while held, with the grip sound in the page's output, a tap shorter than a frame still grips (the game's latch), and a finger aims
# while another holds the grip; a drag or a pinch over the game neither scrolls nor zooms the page;
# after a game over the restart control is highlighted and restarts. Screenshots of the whole
# screen are kept in $CLIFFHOP_WEB_SHOTS when it is set.
import os
import time

import audiotap
import webpage

SHOTS = os.environ.get("CLIFFHOP_WEB_SHOTS")
TURN = (75, 67)  # the first right handle, from the start view, in pixels of mouse movement
# The grip sound's attack against the page's mixer output (normalised correlation; the music under
# it lowers the figure by how loud it is there): measured 0.28 to 0.42 after a grip, at gains of
# 0.46 to 0.55 against the file (the game plays it at 0.5); 0.07 to 0.14 over the music alone
# before it, and 0.08 and 0.09 at a gain of 0.09 after a grip with the grip sound not played.
# The music alone must stay under the same mark: a loud stretch of it before the grip can bring
# it to half the grip's own figure (0.14 against 0.28 seen).
LEAST_GRIP_MATCH = 0.2
GRIP_GAIN = (0.35, 0.7)


class PhoneTest(webpage.PageTest):
    webgl = "llvmpipe"
    args = "800,600,0,60,1"
    orientation = "portrait"

    def query(self):
        return "?args=" + self.args

    def setUp(self):
        super().setUp()
        self.touch = webpage.Touch(self.page)
        self.sound = audiotap.Tap(self.page)
        self.sound.install()

    def shot(self, name):
        if SHOTS:
            path = os.path.join(SHOTS, "%s-%s.png" % (self.orientation, name))
            self.page.screenshot(path)
            print("kept", path)

    def wait_for_picture(self, what, condition, timeout=60):
        """Waits until the game's picture meets the condition; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.page.game_picture()
            if condition(picture):
                return picture
            if time.monotonic() > deadline:
                self.fail("no picture where " + what + " within %d s: %s" % (timeout, figures(picture)))
            time.sleep(0.3)

    def assert_fits(self):
        """The canvas at the game's aspect and every on-screen control inside the screen, nothing
        wider than it; returns the canvas's box. Read in one command: each waits for a frame of the
        running game."""
        page = self.page
        width, height, scroll_width, canvas, controls = page.js(
            "const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };"
            "return [window.innerWidth, window.innerHeight, document.documentElement.scrollWidth,"
            " box(document.getElementById('canvas')),"
            " Array.from(document.querySelectorAll('#pad button'), b => [b.textContent, box(b)])];")
        left, top, shown_width, shown_height = canvas
        print("%s: screen %d x %d, canvas shown at %.0f x %.0f at (%.0f, %.0f)"
              % (self.orientation, width, height, shown_width, shown_height, left, top))
        self.assertAlmostEqual(shown_width / shown_height, 800 / 600, delta=0.01)
        self.assertLessEqual(scroll_width, width, "the page is wider than the screen")
        boxes = {"canvas": (left, top, shown_width, shown_height)}
        boxes.update((control, box) for control, box in controls)
        for name, (x, y, w, h) in boxes.items():
            self.assertTrue(x >= 0 and y >= 0 and x + w <= width + 0.5 and y + h <= height + 0.5,
                            "%s (%.0f, %.0f, %.0f x %.0f) is not inside the %d x %d screen" % (name, x, y, w, h, width, height))
        return left, top, shown_width, shown_height

    def assert_no_gesture(self):
        """A pinch and a thumb's scroll over the canvas leave the page where it was, unzoomed;
        the view is turned back where it was."""
        page = self.page
        before = page.js("return [window.scrollX, window.scrollY, visualViewport.scale];")
        left, top, width, height = page.rect("canvas")
        x = left + width / 2  # along the middle, clear of the play control and the grip
        self.touch.press(1, x - 20, top + 30)
        self.touch.press(2, x + 20, top + 30)
        self.touch.move(2, 100, 60)
        self.touch.release(2)
        self.touch.release(1)
        self.touch.drag(x, top + height - 20, 0, -(height - 50))
        after = page.js("return [window.scrollX, window.scrollY, visualViewport.scale];")
        self.assertEqual(after, before, "gestures over the game scrolled or zoomed the page (x, y, zoom)")
        # In a game the thumb's scroll turned the camera, and the still first finger of the pinch
        # kept the second from turning it: the thumb turns it back.
        self.touch.drag(x, top + 30, 0, height - 50)

    def start_by_tap(self):
        self.touch.tap(*self.page.centre("play"))
        self.page.wait_for("game running", timeout=webpage.START_TIMEOUT)
        seconds = time.monotonic() - self.page.opened
        print("%s: game running %.1f s after the page opened" % (self.orientation, seconds))
        self.assertFalse(self.page.js("return document.pointerLockElement !== null;"), "a tap took the mouse pointer")
        audiotap.assert_heard(self, self.sound, "after a tap")

    def assert_console_folded(self):
        """The console starts folded, so the game and its controls fill the screen (the page does
        not scroll), and a control shows to open it."""
        side, scroll, height, control = self.page.js(
            "return [getComputedStyle(document.getElementById('side')).display,"
            " document.documentElement.scrollHeight, window.innerHeight,"
            " document.getElementById('console-toggle').getBoundingClientRect().height];")
        self.assertEqual(side, "none", "the console is not folded on a touch screen")
        self.assertLessEqual(scroll, height, "the page scrolls: the game and its controls do not fill the screen")
        self.assertGreater(control, 0, "no control opens the folded console")

    def assert_grip_heard(self, pressed):
        """The grip sound shows in the page's mixer output over the 3 s after the grip was pressed
        (at sample pressed of that output), and not in the 3 s before, where only the music plays."""
        span = 3 * int(self.sound.state()[1])
        after = audiotap.find_sound(self.sound, "gripHit.wav", pressed, pressed + span)
        before = audiotap.find_sound(self.sound, "gripHit.wav", pressed - span, pressed)
        print("grip sound after the grip: correlation %.2f at %.2f s, gain %.2f (the game's 0.5);"
              " before it: %.2f" % (after + before[:1]))
        self.assertGreater(after[0], LEAST_GRIP_MATCH, "the grip sound is not heard at a grip")
        self.assertTrue(GRIP_GAIN[0] < after[2] < GRIP_GAIN[1], "the grip sound is not at the game's volume")
        self.assertLess(before[0], LEAST_GRIP_MATCH, "the music alone passes for the grip sound")

    def press(self, control_id, line):
        """Taps an on-screen control and waits for its line (once more than before)."""
        panel, (left, top, width, height) = self.page.js(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [document.getElementById('console').textContent, [r.left, r.top, r.width, r.height]];", control_id)
        count = panel.split("\n")[:-1].count(line)
        self.touch.tap(left + width / 2, top + height / 2)
        self.page.wait_for(line, count + 1)

    def drag(self, dx, dy):
        """Drags a finger across the middle of the canvas, then waits for two frames."""
        x, y = self.page.centre("canvas")
        self.touch.drag(x - dx / 2, y - dy / 2, dx, dy)
        self.page.wait_frames(2)

    def aim(self, dx, dy, first=False):
        """Turns onto the first right handle of a game just restarted; it lights orange."""
        if first:
            self.drag(1, 1)  # the first move only sets where the mouse look begins
        self.drag(dx, dy)
        return self.wait_for_picture("the first right handle is aimed (orange)", handle_aimed)


def handle_aimed(picture):
    return (webpage.region_fraction(picture, webpage.RESULT_LINE, webpage.BLUE) < 0.01
            and webpage.region_fraction(picture, webpage.CENTRE, webpage.ORANGE) > 0.005)


def held(picture):
    return webpage.region_fraction(picture, webpage.CENTRE, webpage.BLUE) > 0.005


def released(picture):
    """Gripped and let go: the handle is neither aimed (orange) nor held (blue) any more."""
    return (webpage.region_fraction(picture, webpage.CENTRE, webpage.ORANGE) < 0.001
            and webpage.region_fraction(picture, webpage.CENTRE, webpage.BLUE) < 0.001)


def game_over(picture):
    return webpage.region_fraction(picture, webpage.RESULT_LINE, webpage.BLUE) > 0.03


def figures(picture):
    return "orange %.4f and blue %.4f in the aim box's region, blue %.4f on the result line" % (
        webpage.region_fraction(picture, webpage.CENTRE, webpage.ORANGE),
        webpage.region_fraction(picture, webpage.CENTRE, webpage.BLUE),
        webpage.region_fraction(picture, webpage.RESULT_LINE, webpage.BLUE))


class Portrait(PhoneTest):
    phone = webpage.PHONE_PORTRAIT

    def test_touch_play(self):
        page = self.page
        left, top, width, height = self.assert_fits()
        self.assertGreater(width, 0.95 * 390 - 12, "the canvas does not take the screen's width")
        self.assert_console_folded()
        self.shot("before")
        self.start_by_tap()
        self.assert_fits()

        self.press("freeze", "Player movement frozen")
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        # The console control opens the console below the game.
        self.touch.tap(*page.centre("console-toggle"))
        self.wait_until(lambda: page.js("return document.getElementById('console').getBoundingClientRect().height;") >= 320,
                        "the console control does not open the console")
        # Neither a drag nor a pinch over the game moves or zooms the page (it could scroll: the
        # console lies below the game).
        self.assertGreater(page.js("return document.documentElement.scrollHeight;"), 844)
        picture = self.aim(*TURN, first=True)
        print("aimed by a drag of %d x %d CSS pixels: %s" % (TURN + (figures(picture),)))
        self.assert_no_gesture()

        # Held, the grip grips the lit handle (blue); let go, it releases it.
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        grip = page.centre("grip")
        pressed = self.sound.mixed_count()
        self.touch.press(1, *grip)
        picture = self.wait_for_picture("the held handle is blue", held)
        print("grip held: " + figures(picture))
        self.assert_grip_heard(pressed)
        self.shot("play")
        self.touch.release(1)
        self.wait_for_picture("the handle is let go", released)

        # A short tap still grips and lets go: the handle loses its orange. (The game latches the
        # press; whether this tap was shorter than a frame depends on how fast the browser hands
        # on the release, so the figure is printed.)
        self.drag(-TURN[0], -TURN[1])
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        self.aim(*TURN)
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        page.js("const grip = document.getElementById('grip'); window.gripFrames = [];"
                "for (const type of ['pointerdown', 'pointerup']) grip.addEventListener(type,"
                " () => window.gripFrames.push(window.cliffhopFrames));")
        self.touch.tap(*grip)
        picture = self.wait_for_picture("a short tap gripped the handle and let it go", released, timeout=60)
        down, up = page.js("return window.gripFrames;")
        print("a tap on the grip, its release %d frames after its press: %s" % (up - down, figures(picture)))

        # One finger holds the grip while another turns onto the handle: it is gripped on arrival.
        self.drag(-TURN[0], -TURN[1])
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        x, y = page.centre("canvas")
        self.touch.press(1, *grip)
        self.touch.press(2, x - TURN[0] / 2, y - TURN[1] / 2)
        self.touch.move(2, *TURN)
        self.wait_for_picture("the handle turned onto with the grip held is blue", held)
        self.touch.release(2)
        self.touch.release(1)
        self.wait_for_picture("the handle is let go", released)

        # Let go of the freeze: the player falls, the game is over, and restart is the next step.
        self.press("freeze", "Player movement unfrozen")
        self.wait_for_picture("the game-over screen shows", game_over, timeout=240)
        self.wait_until(lambda: page.js("return document.getElementById('restart').classList.contains('next');"),
                        "the restart control is not highlighted after the game over")
        self.shot("game-over")
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        self.wait_for_picture("the restarted game shows no game-over screen", lambda p: not game_over(p))
        self.wait_until(lambda: not page.js("return document.getElementById('restart').classList.contains('next');"),
                        "the restart control stays highlighted after the restart")


class Landscape(PhoneTest):
    phone = webpage.PHONE_LANDSCAPE
    args = "800,600,0,60,0"  # the camera's Y axis not inverted
    orientation = "landscape"

    def test_touch_play_and_every_control(self):
        page = self.page
        left, top, width, height = self.assert_fits()
        self.assertGreater(height, 390 - 2 * 6 - 1, "the canvas does not take the screen's height")
        self.assert_console_folded()
        self.shot("before")
        self.start_by_tap()

        self.press("freeze", "Player movement frozen")
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        # Not inverted: the handle above is reached by dragging up.
        picture = self.aim(TURN[0], -TURN[1], first=True)
        print("aimed by a drag of %d x %d CSS pixels: %s" % (TURN[0], -TURN[1], figures(picture)))
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        self.touch.press(1, *page.centre("grip"))
        self.wait_for_picture("the held handle is blue", held)
        self.shot("play")
        self.touch.release(1)
        self.wait_for_picture("the handle is let go", released)

        self.press("freeze", "Player movement unfrozen")
        self.wait_for_picture("the game-over screen shows", game_over, timeout=240)
        self.wait_until(lambda: page.js("return document.getElementById('restart').classList.contains('next');"),
                        "the restart control is not highlighted after the game over")
        self.shot("game-over")
        self.press("restart", "BACKSPACE key pressed. GAME RESTARTING")
        self.wait_for_picture("the restarted game shows no game-over screen", lambda p: not game_over(p))

        # Every on-screen key gives its key's lines, as the key does. The controls' places and the
        # panel are read once before, and then from the panel each wait returns: each command
        # waits for a frame of the running game.
        centres, panel = page.js(
            "const centres = {};"
            "for (const b of document.querySelectorAll('#pad button[data-key]')) {"
            " const r = b.getBoundingClientRect(); centres[b.dataset.key] = [r.left + r.width / 2, r.top + r.height / 2]; }"
            "return [centres, document.getElementById('console').textContent];")
        lines = panel.split("\n")[:-1]
        for control, key_line, states in webpage.PAD_CONTROLS:
            count = lines.count(key_line)
            self.touch.tap(*centres[control])
            lines = page.wait_for(key_line, count + 1)
            at = len(lines) - 1 - lines[::-1].index(key_line)
            if states:
                if len(lines) <= at + 1:
                    lines = page.wait_for_line_after(at)
                self.assertIn(lines[at + 1], states, control + " gave its key line but not its state")



if __name__ == "__main__":
    webpage.main()
