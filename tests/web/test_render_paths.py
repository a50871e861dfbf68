# Each render path of the browser build against the Linux build's frame of the same still view, and
# each display switch's change of the picture against its change natively. The test holds the
# page's clock (performance.now and the animation frames), as frame_bench steps its own: the game
# starts at game time 0 and stays there, so the player, the sun and the cube stand still however
# slow the frames, and the pictures of one walk show one scene. The native frames are frame_bench's
# shots of the start view (CLIFFHOP_FRAME_BENCH), a few sixtieths of a second into the game. All
# figures are printed, and every still check is made even when one before it failed.
# Motion blur needs motion: the clock runs the falling player at 0.1 s a frame, stops the frames,
# and the blend of the last five must differ from the same last frame held still.
import os
import subprocess
import tempfile
import time

import numpy
from PIL import Image

import webpage

# Path name, the key that leads there from the previous path, the line it prints.
STILL_PATHS = [
    ("default", None, None),
    ("bloom", "F10", "Motion Blur: off, Depth of Field: off"),
    ("bloom-off", "F7", "Bloom/HDR disabled"),
    ("shadow-map", "F6", "Displaying shadow map."),
]
# The switch each step of the walk turns: the pair of paths it lies between.
SWITCHES = [("depth of field", "default", "bloom"), ("bloom", "bloom", "bloom-off"),
            ("shadow map view", "bloom-off", "shadow-map")]
# The bounds lie between the figures of this build and those of a build with the four switches
# broken (each drawing as if it were off, its console lines unchanged).
# Mean absolute difference of the page's picture to the native frame of its path, on the 0-255
# scale of a channel (SwiftShader against llvmpipe, one scene): measured 0.73 to 2.02; a black
# canvas differs from the default frame by 47, the bloom-off path drawn with bloom by 6.1.
LIMIT = 4.0
# That difference over the difference to the nearest other path's native frame, so the page draws
# this path and not a neighbour: measured 0.02 to 0.52; a path drawn as its neighbour, 1.9 to 147.
MOST_RATIO_TO_OTHER_PATH = 0.75
# A switch's change on the page as a share of its change natively: measured 0.90 (depth of
# field), 0.96 (bloom), 1.00 (shadow map view); 0.00 for each when broken.
LEAST_SHARE_OF_CHANGE = 0.5
# Root-mean-square difference (0..1) of motion blur over five frames of the falling player against
# the last of them held still: measured 0.031; 0.000 when the blur shows the newest frame only.
LEAST_MOTION_BLUR = 0.01
# Frames drawn before a picture, after the line of its key: a still scene shows the new path in the
# next frame; motion blur mixes the five latest.
SETTLE_FRAMES = 2
BLUR_FRAMES = 6
# The fall under motion blur: frames of 0.1 s; the blur mixes the last five.
FALL_FRAMES = 15

# The page's clock, held by the test: game time starts at 0 and moves only by run(ms, frames),
# ms per frame for that many frames; with pause set the frames stop after the last of them (the
# canvas keeps it) until resume().
CLOCK = """
const realNow = performance.now.bind(performance);
const origin = realNow();
let now = 0, step = 0, moving = 0, pauseAfter = false, paused = false, waiting = null;
performance.now = function () { return origin + now; };
const request = window.requestAnimationFrame;
function frame(callback) {
  return request(function (time) {
    if (moving > 0) {
      now += step;
      moving -= 1;
      if (moving === 0 && pauseAfter) paused = true;
    }
    callback(time);
  });
}
window.requestAnimationFrame = function (callback) {
  if (paused) { waiting = callback; return 0; }
  return frame(callback);
};
window.cliffhopClock = {
  run: function (ms, frames, pause) { step = ms; moving = frames; pauseAfter = !!pause; },
  moving: function () { return moving > 0; },
  paused: function () { return paused; },
  resume: function () {
    paused = false;
    if (waiting) { const callback = waiting; waiting = null; frame(callback); }
  },
  seconds: function () { return now / 1000; }
};
"""


def native_frames(bench, folder):
    """frame_bench's shot of each still path at the start view, as RGB arrays."""
    slugs = ",".join(name for name, _, _ in STILL_PATHS)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", bench, "800", "600", "1", "0", "1",
                    "--only", slugs, "--shots", folder], cwd=webpage.ROOT, env=env, check=True,
                   stdout=subprocess.DEVNULL, timeout=300)
    return {name: load(os.path.join(folder, name + ".png")) for name, _, _ in STILL_PATHS}


def load(path):
    return numpy.asarray(Image.open(path).convert("RGB"), dtype=float)


class RenderPaths(webpage.PageTest):
    def test_paths_match_native(self):
        bench = os.environ.get("CLIFFHOP_FRAME_BENCH")
        if not bench or not os.access(bench, os.X_OK):
            self.skipTest("CLIFFHOP_FRAME_BENCH is not set: no native frames to compare with")
        shots = os.environ.get("CLIFFHOP_WEB_SHOTS") or tempfile.mkdtemp(prefix="cliffhop-shots-")
        os.makedirs(shots, exist_ok=True)
        native = native_frames(bench, shots)

        page = self.page
        page.js(CLOCK)
        page.start()

        def picture(name, frames=SETTLE_FRAMES):
            page.wait_frames(frames)
            shot = page.picture()
            Image.fromarray(shot.astype(numpy.uint8)).save(os.path.join(shots, "web-" + name + ".png"))
            return shot

        web = {}
        for name, key, line in STILL_PATHS:
            if key:
                page.tap(key)
                page.wait_for(line)
            web[name] = picture(name)
        self.assertEqual(page.js("return cliffhopClock.seconds();"), 0, "the game's clock moved")
        print("pictures in " + shots)
        self.check_still_paths(web, native)

        # The switches back to bloom with motion blur, once their cooldowns have run out; then a
        # restart, and the fall.
        self.run_clock(100, 6)
        for key, line in (("F6", "Hiding shadow map."), ("F7", "Bloom/HDR enabled"),
                          ("F10", "Motion Blur: ON, Depth of Field: off"),
                          ("BACKSPACE", "BACKSPACE key pressed. GAME RESTARTING")):
            page.tap(key)
            page.wait_for(line)
        page.wait_frames(BLUR_FRAMES)
        self.run_clock(100, FALL_FRAMES, pause=True)
        blurred = page.picture()
        Image.fromarray(blurred.astype(numpy.uint8)).save(os.path.join(shots, "web-motion-blur.png"))
        page.js("cliffhopClock.resume();")
        still = picture("motion-blur-still", BLUR_FRAMES)
        blur = webpage.rms_difference(blurred, still)
        print("motion blur     changes the falling player's picture by %.4f against the same frame held still" % blur)
        self.assertGreater(blur, LEAST_MOTION_BLUR, "motion blur")

    def check_still_paths(self, web, native):
        """Each path's picture against the native frames, each switch's change against its native
        change; every figure is printed, and every check is made even when one before it failed."""
        for name, _, _ in STILL_PATHS:
            own = webpage.mean_difference(web[name], native[name])
            nearest_other = min(webpage.mean_difference(web[name], native[other])
                                for other, _, _ in STILL_PATHS if other != name)
            print("%-15s mean difference to its native frame %5.2f, to the nearest other path's %6.2f (of 255):"
                  " a ratio of %.2f" % (name, own, nearest_other, own / nearest_other))
            with self.subTest(path=name):
                self.assertLess(own, LIMIT)
                self.assertLess(own / nearest_other, MOST_RATIO_TO_OTHER_PATH)
        for switch, before, after in SWITCHES:
            native_change = webpage.rms_difference(native[before], native[after])
            web_change = webpage.rms_difference(web[before], web[after])
            share = web_change / native_change
            print("%-15s changes the picture by %.4f on the page, %.4f natively: a share of %.2f"
                  % (switch, web_change, native_change, share))
            with self.subTest(switch=switch):
                self.assertGreater(share, LEAST_SHARE_OF_CHANGE)

    def run_clock(self, ms, frames, pause=False):
        """Runs the game's clock for that many frames of ms each (and stops the frames after them)."""
        page = self.page
        page.js("cliffhopClock.run(%d, %d, %s);" % (ms, frames, "true" if pause else "false"))
        deadline = time.monotonic() + 60 + 10 * frames
        while page.js("return cliffhopClock.moving();"):
            if time.monotonic() > deadline:
                self.fail("the clock did not run its %d frames" % frames)
            time.sleep(0.1)
        self.assertEqual(page.js("return cliffhopClock.paused();"), pause)

if __name__ == "__main__":
    webpage.main()
