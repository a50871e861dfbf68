# A gamepad plays the page: the test puts a scripted pad with the standard mapping in place of the
# browser's before the game loads (navigator.getGamepads and the gamepadconnected event), holds
# the page's clock, and checks that the game says the pad is connected; B freezes and Start
# restarts with their keys' lines; the right stick, held for five frames of 50 ms of game time,
# turns the view onto the first right handle (the mouse's 75 x 67 pixels at 180 degrees a second,
# beyond the dead zone, with invert-Y); the trigger grips the lit handle while held and lets go;
# a pull of the trigger made and let go while no frame is drawn still grips; Y hides the ghost;
# and the pad's removal is said.
import time

import webpage
from test_phone import figures, handle_aimed, held, released
from test_render_paths import CLOCK

PAD_NAME = "Scripted pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)"
# The scripted pad: the standard mapping's 4 axes and 17 buttons; scriptedPad.reads() counts the
# page's samples of it.
PAD = """
const pad = { id: %r, index: 0, connected: true, mapping: "standard", timestamp: 0, axes: [0, 0, 0, 0],
  buttons: Array.from({ length: 17 }, function () { return { pressed: false, touched: false, value: 0 }; }) };
let reads = 0, present = true;
Object.defineProperty(navigator, "getGamepads", { configurable: true, value: function () {
  reads++;
  return [present ? pad : null, null, null, null];
} });
function announce(type) {
  const event = new Event(type);
  event.gamepad = pad;
  window.dispatchEvent(event);
}
window.scriptedPad = {
  button: function (index, value) {
    pad.buttons[index] = { pressed: value > 0.5, touched: value > 0, value: value };
  },
  axes: function (values) { pad.axes = values.slice(); },
  reads: function () { return reads; },
  remove: function () { present = false; pad.connected = false; announce("gamepaddisconnected"); }
};
announce("gamepadconnected");
""" % PAD_NAME
# The standard mapping's numbers.
A, B, Y, BACK, START, RIGHT_TRIGGER = 0, 1, 3, 8, 9, 7
# The right stick for the first right handle: 18.75 degrees right and 16.75 up (the mouse's 75 x
# 67 pixels at 0.25 degrees each) over 0.25 s at 180 degrees a second; past the dead zone of 0.2
# the share of full tilt rises from 0. Down, as the mouse moved down, looks up with invert-Y.
AIM_FRAMES, AIM_MS = 5, 50
AIM_AXES = [0, 0, 0.2 + 0.8 * 18.75 / 45, 0.2 + 0.8 * 16.75 / 45]


class GamepadPlay(webpage.PageTest):
    webgl = "llvmpipe"

    def query(self):
        return "?args=800,600,0,60,1"

    def wait_for_picture(self, what, condition, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            picture = self.page.game_picture()
            if condition(picture):
                return picture
            if time.monotonic() > deadline:
                self.fail("no picture where " + what + " within %d s: %s" % (timeout, figures(picture)))
            time.sleep(0.3)

    def run_clock(self, ms, frames, pause=False):
        page = self.page
        page.js("cliffhopClock.run(%d, %d, %s);" % (ms, frames, "true" if pause else "false"))
        self.wait_until(lambda: not page.js("return cliffhopClock.moving();"),
                        "the clock did not run its %d frames" % frames, timeout=60 + 10 * frames)

    def turn(self, axes):
        """Holds the stick at the axes for the aim's frames of game time, then centres it."""
        self.page.js("scriptedPad.axes(%s);" % axes)
        self.run_clock(AIM_MS, AIM_FRAMES, pause=True)
        self.page.js("scriptedPad.axes([0, 0, 0, 0]); cliffhopClock.resume();")

    def press(self, button, line, value=1):
        """Presses a button until its line comes, then lets it go."""
        count = self.page.lines().count(line)
        self.page.js("scriptedPad.button(%d, %s);" % (button, value))
        self.page.wait_for(line, count + 1)
        self.page.js("scriptedPad.button(%d, 0);" % button)

    def sampled(self):
        """Waits until the page has sampled the pad twice more, so once after a change made before."""
        reads = self.page.js("return scriptedPad.reads();")
        self.wait_until(lambda: self.page.js("return scriptedPad.reads();") >= reads + 2,
                        "the page does not sample the pad")

    def test_gamepad_plays(self):
        page = self.page
        page.js(CLOCK)
        page.js(PAD)
        page.start()
        page.wait_for("gamepad connected: " + PAD_NAME)

        self.press(B, "Player movement frozen")
        self.press(START, "BACKSPACE key pressed. GAME RESTARTING")

        before = page.game_picture()
        self.assertFalse(handle_aimed(before), "a handle is aimed before the stick turned the view")
        self.turn(AIM_AXES)
        picture = self.wait_for_picture("the stick turned onto the first right handle (orange)", handle_aimed)
        print("aimed by the stick at %s for %d frames of %d ms: %s, the picture changed by %.1f (of 255)"
              % (["%.3f" % a for a in AIM_AXES[2:]], AIM_FRAMES, AIM_MS, figures(picture),
                 webpage.mean_difference(before, picture)))

        page.js("scriptedPad.button(%d, 1);" % RIGHT_TRIGGER)
        picture = self.wait_for_picture("the trigger holds the handle (blue)", held)
        print("trigger held: " + figures(picture))
        page.js("scriptedPad.button(%d, 0);" % RIGHT_TRIGGER)
        self.wait_for_picture("the trigger let go of the handle", released)

        # Turned away, restarted (its cooldown run out) and turned back, the handle lights again; a
        # pull of the trigger made and let go between two frames grips it and lets go, so it loses
        # its orange.
        self.turn([-a for a in AIM_AXES])
        self.run_clock(100, 6)
        self.press(START, "BACKSPACE key pressed. GAME RESTARTING")
        self.turn(AIM_AXES)
        self.wait_for_picture("the restarted game's handle is aimed again", handle_aimed)
        self.run_clock(0, 1, pause=True)
        frames = page.frame_count()
        page.js("scriptedPad.button(%d, 1);" % RIGHT_TRIGGER)
        self.sampled()
        page.js("scriptedPad.button(%d, 0);" % RIGHT_TRIGGER)
        self.sampled()
        self.assertEqual(page.frame_count(), frames, "a frame was drawn while the trigger was pulled")
        page.js("cliffhopClock.resume();")
        picture = self.wait_for_picture("a pull of the trigger between two frames gripped the handle and let go",
                                        released)
        print("trigger pulled and let go between two frames: " + figures(picture))

        self.press(Y, "G key pressed.")
        page.wait_for("Ghost hidden")
        page.js("scriptedPad.remove();")
        page.wait_for("gamepad removed")
        self.assertNotIn("game terminated.", page.lines())


if __name__ == "__main__":
    webpage.main()
