# Each render path of the browser build at the frozen start view against the Linux build's frame of
# the same view (CLIFFHOP_LINUX_GAME on its own Xvfb display, driven by xdotool): the same keys in
# the same order on both, a restart and a freeze before each picture so the player is at its
# start, and the mean difference per path printed; it must stay small enough that both show the
# same picture. Not alike to the bit: WebGL2 on SwiftShader against Mesa's llvmpipe, and the sun,
# which a restart leaves where it is, has moved on by a different game time (a page's frame
# advances the scene by 0.1 s at most, and headless frames take about a second).
import os
import subprocess
import tempfile
import threading
import time

import numpy
from PIL import Image

import webpage

# Path name, the keys that lead there from the previous path, the line the last key prints.
PATHS = [
    ("default", [], None),
    ("bloom", ["F10"], "Motion Blur: off, Depth of Field: off"),
    ("motion-blur", ["F10"], "Motion Blur: ON, Depth of Field: off"),
    ("bloom-off", ["F10", "F7"], "Bloom/HDR disabled"),
    ("shadow-map", ["F7", "F6"], "Displaying shadow map."),
]
XDOTOOL_KEYS = {"F6": "F6", "F7": "F7", "F10": "F10", "SHIFT": "Shift_L", "BACKSPACE": "BackSpace", "END": "End"}
# Mean absolute difference over the picture, on the 0-255 scale of a channel: the sun's other place
# accounts for most of it (the default path measured 18 to 29); a blank or black canvas, or a
# missing scene, differs by far more.
LIMIT = 40.0
# The shadow map is the sun's own view, so the sun's other place changes all of it: its difference
# is printed but not bounded; that it replaces the scene is checked by its change below.
UNBOUNDED = {"shadow-map"}
# Each switch must change the page's picture by at least this share of what it changes natively,
# so a pass that does nothing in the browser (depth of field reading no depth, say) shows. Bloom
# measured a share of 0.40 in one run, so the bound sits below it.
LEAST_SHARE_OF_CHANGE = 0.3
# Motion blur of a frozen view changes it only by the frames before the restart that are still in
# its mix, which depends on the frame times: no steady share to ask for.
UNSTEADY_CHANGES = {"motion-blur"}
# Frames drawn after a restart before the picture (motion blur mixes the five latest).
SETTLE_FRAMES = 6


class NativeGame:
    """The Linux game on a display of its own, its lines collected as they come."""

    def __init__(self, game):
        self.lines = []
        for number in range(60, 160):
            if not os.path.exists("/tmp/.X%d-lock" % number):
                break
        self.display = ":%d" % number
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        time.sleep(1)
        self.game = subprocess.Popen([game], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
                                     cwd=webpage.ROOT, env=self.env)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        self.wait_for("game running", 120)
        self.window = self.xdotool("search", "--sync", "--name", "^CliffHop$").split()[0]
        self.xdotool("windowfocus", "--sync", self.window)

    def read(self):
        for line in self.game.stdout:
            self.lines.append(line.rstrip("\n"))

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=self.env, check=True, capture_output=True,
                              text=True, timeout=30).stdout

    def wait_for(self, text, timeout=30, count=1):
        deadline = time.monotonic() + timeout
        while self.lines.count(text) < count:
            if time.monotonic() > deadline:
                raise AssertionError("the Linux game printed no %r" % text)
            time.sleep(0.05)

    def tap(self, key):
        self.xdotool("key", "--window", self.window, XDOTOOL_KEYS[key])

    def picture(self, path):
        subprocess.run(["import", "-window", self.window, path], env=self.env, check=True, timeout=30)
        return numpy.asarray(Image.open(path).convert("RGB"), dtype=float)

    def close(self):
        self.game.terminate()
        self.game.wait(30)
        self.xvfb.terminate()
        self.xvfb.wait(30)


def walk(tap, wait_for, settle, picture):
    """For each path: its keys, a restart, the player frozen at once, a few frames, the picture."""
    pictures = {}
    for n, (name, keys, line) in enumerate(PATHS, start=1):
        for key in keys:
            time.sleep(0.6)  # the key's cooldown
            tap(key)
        if line:
            wait_for(line, 1)
        time.sleep(0.6)
        tap("BACKSPACE")
        wait_for("BACKSPACE key pressed. GAME RESTARTING", n)
        tap("SHIFT")
        wait_for("Player movement frozen", n)
        settle()
        pictures[name] = picture(name)
        time.sleep(0.6)
        tap("SHIFT")
        wait_for("Player movement unfrozen", n)
    return pictures


class RenderPaths(webpage.PageTest):
    def test_paths_match_native(self):
        game = os.environ.get("CLIFFHOP_LINUX_GAME")
        if not game or not os.access(game, os.X_OK):
            self.skipTest("CLIFFHOP_LINUX_GAME is not set: no native frames to compare with")
        shots = os.environ.get("CLIFFHOP_WEB_SHOTS") or tempfile.mkdtemp(prefix="cliffhop-shots-")
        os.makedirs(shots, exist_ok=True)

        native = NativeGame(game)
        try:
            native_pictures = walk(native.tap, lambda text, n: native.wait_for(text, count=n),
                                   lambda: time.sleep(1.5),
                                   lambda name: native.picture(os.path.join(shots, "native-" + name + ".png")))
        finally:
            native.close()

        page = self.page
        page.start()

        def page_picture(name):
            picture = page.picture()
            Image.fromarray(picture.astype(numpy.uint8)).save(os.path.join(shots, "web-" + name + ".png"))
            return picture

        web_pictures = walk(page.tap, lambda text, n: page.wait_for(text, count=n),
                            lambda: page.wait_frames(SETTLE_FRAMES), page_picture)
        differences = {}
        for name, _, _ in PATHS:
            differences[name] = webpage.mean_difference(web_pictures[name], native_pictures[name])
            print("%-12s mean difference to the Linux frame: %5.2f (of 255)" % (name, differences[name]))
        print("pictures in " + shots)
        for name, difference in differences.items():
            if name not in UNBOUNDED:
                self.assertLess(difference, LIMIT, name)
        for (before, _, _), (name, _, _) in zip(PATHS, PATHS[1:]):
            if name in UNSTEADY_CHANGES:
                continue
            native_change = webpage.rms_difference(native_pictures[before], native_pictures[name])
            web_change = webpage.rms_difference(web_pictures[before], web_pictures[name])
            print("%-12s changes the picture by %.3f on the page, %.3f natively" % (name, web_change, native_change))
            self.assertGreater(web_change, LEAST_SHARE_OF_CHANGE * native_change, name)


if __name__ == "__main__":
    webpage.main()
