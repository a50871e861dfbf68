# Shared helpers of the browser tests: serves a page folder on 127.0.0.1, drives Debian's headless
# chromium (python3-selenium; scripts, clicks, keys and touches as DevTools commands, one round
# trip each) with software WebGL2, and reads the game's console lines. WebGL2 is chromium's
# SwiftShader or, about twice as fast, ANGLE on Mesa's llvmpipe through EGL (no X display needed);
# frames are still several times slower than native ones, so waits are generous. A phone is a
# touch screen emulated through DevTools, driven by real touch events.
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
from io import BytesIO

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.webelement import WebElement

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.environ.get("CLIFFHOP_WEB_DIST", os.path.join(ROOT, "dist", "cliffhop-web"))
START_TIMEOUT = 180
KEYS = {"F1": Keys.F1, "F2": Keys.F2, "F3": Keys.F3, "F5": Keys.F5, "F6": Keys.F6, "F7": Keys.F7,
        "F10": Keys.F10, "END": Keys.END, "ESC": Keys.ESCAPE, "SHIFT": Keys.SHIFT,
        "BACKSPACE": Keys.BACKSPACE, "G": "g"}
# The same keys as DevTools sends them: (key, code, the DOM's keyCode, text typed).
DEVTOOLS_KEYS = {"F1": ("F1", "F1", 112, ""), "F2": ("F2", "F2", 113, ""), "F3": ("F3", "F3", 114, ""),
                 "F5": ("F5", "F5", 116, ""), "F6": ("F6", "F6", 117, ""), "F7": ("F7", "F7", 118, ""),
                 "F10": ("F10", "F10", 121, ""), "END": ("End", "End", 35, ""),
                 "ESC": ("Escape", "Escape", 27, ""), "SHIFT": ("Shift", "ShiftLeft", 16, ""),
                 "BACKSPACE": ("Backspace", "Backspace", 8, ""), "G": ("g", "KeyG", 71, "g")}


class Server:
    """tools/web/serve.sh on a free port, serving the given folder (at rate bits a second, or as
    fast as it can), with its log of every response."""

    def __init__(self, folder, rate=0):
        self.log = tempfile.NamedTemporaryFile(prefix="cliffhop-served-", suffix=".log", delete=False)
        self.log.close()
        env = dict(os.environ, CLIFFHOP_WEB_DIST=folder, CLIFFHOP_WEB_LOG=self.log.name, CLIFFHOP_WEB_RATE=str(rate))
        self.process = subprocess.Popen(["bash", os.path.join(ROOT, "tools", "web", "serve.sh"), "0"],
                                        stdout=subprocess.PIPE, text=True, env=env)
        line = self.process.stdout.readline()
        if " at http://" not in line:
            self.process.kill()
            raise RuntimeError("the server did not start: " + line)
        self.url = line.split(" at ")[1].strip()

    def responses(self):
        """Every response so far, in order: (path, status, content coding or "-", bytes of body)."""
        with open(self.log.name) as f:
            rows = [line.split() for line in f if line.strip()]
        return [(path, int(status) if status.isdigit() else 0, coding, int(size))
                for _, _, path, status, coding, size in rows]

    def close(self):
        """Stops the server (a test may stop it early: then this does nothing)."""
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.process.stdout.close()
        if os.path.exists(self.log.name):
            os.unlink(self.log.name)


class XDisplay:
    """An Xvfb display of its own; env() is the environment of programs that use it."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24",
                                         "-nolisten", "tcp"], pass_fds=(write,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def close(self):
        self.process.terminate()
        self.process.wait(30)


# The flags that give chromium each software WebGL2, and a word its renderer's name holds.
WEBGL = {
    "swiftshader": (("--enable-unsafe-swiftshader",), "SwiftShader"),
    "llvmpipe": (("--use-gl=angle", "--use-angle=gl-egl", "--ignore-gpu-blocklist"), "llvmpipe"),
}


class Page:
    """One headless chromium with the game's page open."""

    def __init__(self, url, flags=(), before_open=None, webgl="swiftshader", profile=None):
        """profile: a folder of the caller's that keeps the browser's profile (a second visit),
        or a fresh one that close() deletes."""
        self.profile = None if profile else tempfile.TemporaryDirectory(prefix="cliffhop-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless=new", "--no-sandbox", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     "--window-size=1400,1000", "--user-data-dir=" + (profile or self.profile.name)) \
                + WEBGL[webgl][0] + tuple(flags):
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # By default chromedriver checks for a pending navigation before every command, which
        # waits for the game's slow frames and doubles what each command costs; load() waits
        # for the page's own loads instead.
        options.page_load_strategy = "none"
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(60)
        if before_open:
            before_open(self.driver)
        self.opened = time.monotonic()
        self.load(url)
        self.console_lines = []

    def load(self, url=None):
        """Opens url in the tab, or reloads its page, and waits until the new document has loaded."""
        check = "return [performance.timeOrigin, document.readyState];"
        before = self.js(check)[0]
        if url:
            self.driver.get(url)
        else:
            self.driver.refresh()
        deadline = time.monotonic() + 60
        while True:
            try:
                origin, state = self.js(check)
                if origin != before and state == "complete":
                    return
            except WebDriverException:  # between two documents
                pass
            if time.monotonic() > deadline:
                raise AssertionError("the page did not load within 60 s")
            time.sleep(0.1)

    def close(self):
        self.driver.quit()
        if self.profile:
            self.profile.cleanup()

    def js(self, script, *args):
        """Runs script as the body of a function of args and returns its value, as the driver's
        execute_script does, but through one DevTools evaluation: each driver command waits for the
        game's slow frames several times over (0.38 s a command against 0.09 s at the start view).
        An element among the args goes through the driver."""
        if any(isinstance(arg, WebElement) for arg in args):
            return self.driver.execute_script(script, *args)
        result = self.driver.execute_cdp_cmd("Runtime.evaluate", {
            "expression": "(function () {\n%s\n}).apply(null, %s)" % (script, json.dumps(list(args))),
            "returnByValue": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise WebDriverException("javascript error: %s" % details.get("exception", {}).get(
                "description", details.get("text", "")))
        return result["result"].get("value")

    def webgl_renderer(self):
        """The name of the renderer behind the page's WebGL2, or "" without WebGL2."""
        return self.js("const gl = document.createElement('canvas').getContext('webgl2');"
                       "const info = gl && gl.getExtension('WEBGL_debug_renderer_info');"
                       "return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : '';")

    def panel(self):
        return self.js("return document.getElementById('console').textContent;")

    def lines(self):
        return self.panel().split("\n")[:-1]

    def browser_console(self):
        """The lines the page logged to the browser's console since the last call, in order."""
        for entry in self.driver.get_log("browser"):
            message = entry["message"]
            # "url line:column "text"" for console.log of a string
            if message.endswith('"') and ' "' in message:
                text = message[message.index(' "') + 2:-1]
                self.console_lines.append(text.encode().decode("unicode_escape"))
        return self.console_lines

    def click_on(self, selector):
        """A left click in the middle of the element the CSS selector names: the trusted mouse
        events the driver's own click sends, through DevTools in three round trips (the driver's
        click of the play button took 7 s while the game started behind it, this one 0.3 s)."""
        x, y = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        for kind, button in (("mouseMoved", "none"), ("mousePressed", "left"), ("mouseReleased", "left")):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": button, "clickCount": 0 if button == "none" else 1})

    def play(self):
        self.click_on("#play")

    def wait_for(self, text, count=1, timeout=60):
        """Waits until the panel holds the line text (count times); returns the panel's lines."""
        deadline = time.monotonic() + timeout
        while True:
            # One read for both: each command waits for the page between two of its slow frames.
            panel, ended = self.js("return [document.getElementById('console').textContent,"
                                   " document.title.indexOf('ended') >= 0];")
            lines = panel.split("\n")[:-1]
            if ended:
                lines = self.lines()  # the game's last lines may follow its end by a moment
            if lines.count(text) >= count:
                return lines
            if ended or time.monotonic() > deadline:
                raise AssertionError("no %r (x%d) in the console %s; last lines:\n%s"
                                     % (text, count, "before the game ended" if ended else "after %d s" % timeout,
                                        "\n".join(lines[-15:])))
            time.sleep(0.2)

    def wait_for_line_after(self, at, timeout=10):
        """The panel's lines once one follows line number at (a key's state follows its key line)."""
        deadline = time.monotonic() + timeout
        while True:
            lines = self.lines()
            if len(lines) > at + 1:
                return lines
            if time.monotonic() > deadline:
                raise AssertionError("no line after %r within %d s" % (lines[at], timeout))
            time.sleep(0.1)

    def start(self):
        """Clicks "play" and waits for "game running" and for the end of the hold the game was
        started in, if it was (the page loads the game as it opens and holds it until the click);
        returns the seconds since the page opened."""
        self.play()
        lines = self.wait_for("game running", timeout=START_TIMEOUT)
        deadline = time.monotonic() + 60
        # The game's own state as well as its lines: "game held" comes a frame after "game running".
        while lines.count("game held") > lines.count("game resumed") or self.held():
            if time.monotonic() > deadline:
                raise AssertionError("the click did not end the hold:\n" + "\n".join(lines[-10:]))
            time.sleep(0.2)
            lines = self.lines()
        return time.monotonic() - self.opened

    def pointer_locked(self):
        return self.js("return document.pointerLockElement === document.getElementById('canvas');")

    def held(self):
        """Whether the game is held (no game time passes), as the game itself says."""
        return self.js("return typeof Module._cliffhop_page_status === 'function' &&"
                       " (Module._cliffhop_page_status() & 4) !== 0;")

    def tap(self, key):
        """A short press: down and up in one go, shorter than a headless frame, sent as the
        driver's key actions send it."""
        name, code, key_code, text = DEVTOOLS_KEYS[key]
        shift = 8 if key == "SHIFT" else 0
        down = {"type": "keyDown" if text else "rawKeyDown", "key": name, "code": code, "text": text,
                "unmodifiedText": text, "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code,
                "location": 1 if key == "SHIFT" else 0, "modifiers": shift}
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", dict(down, type="keyUp", text="", unmodifiedText="",
                                                                    modifiers=0))

    def canvas(self):
        return self.driver.find_element(By.ID, "canvas")

    def rect(self, element_id):
        """The element's box on the screen in CSS pixels: left, top, width, height."""
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", element_id)

    def centre(self, element_id):
        left, top, width, height = self.rect(element_id)
        return left + width / 2, top + height / 2

    def screenshot(self, path):
        """The whole screen as the browser shows it, kept for a person to look at."""
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.driver.save_screenshot(path)

    def click_canvas(self):
        self.click_on("#canvas")

    def frame_count(self):
        return self.js("return window.cliffhopFrames || 0;")

    def wait_frames(self, n, timeout=60):
        """Waits until n more frames were drawn."""
        target = self.frame_count() + n
        deadline = time.monotonic() + timeout
        while self.frame_count() < target:
            if time.monotonic() > deadline:
                raise AssertionError("fewer than %d frames in %d s" % (n, timeout))
            time.sleep(0.1)

    def shown_canvas(self):
        """The canvas as the page shows it, as an image. Taken by DevTools in the canvas's box: an
        element's screenshot through the driver takes three times as long (and more under a
        phone's emulation)."""
        import base64
        from PIL import Image
        width, height, left, top, shown_width, shown_height = self.js(
            "const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            "return [c.width, c.height, r.left, r.top, r.width, r.height];")
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
            "x": left, "y": top, "width": shown_width, "height": shown_height, "scale": 1}})
        return Image.open(BytesIO(base64.b64decode(shot["data"]))).convert("RGB"), (width, height)

    def game_picture(self):
        """The canvas as shown, scaled to the game's own size (the regions above hold at any
        displayed size), as an RGB array."""
        import numpy
        from PIL import Image
        image, size = self.shown_canvas()
        return numpy.asarray(image.resize(size, Image.BILINEAR), dtype=float)

    def picture(self):
        """The canvas as the page shows it, as an RGB array."""
        import numpy
        return numpy.asarray(self.shown_canvas()[0], dtype=float)


PHONE_PORTRAIT = (390, 844)
PHONE_LANDSCAPE = (844, 390)


def emulate_phone(size):
    """A before_open step: a touch screen of size (width, height) CSS pixels, as a phone shows it."""
    width, height = size

    def setup(driver):
        angle = 0 if height >= width else 90
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True,
            "screenWidth": width, "screenHeight": height,
            "screenOrientation": {"type": "portraitPrimary" if angle == 0 else "landscapePrimary", "angle": angle}})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return setup


class Touch:
    """Fingers on the page's touch screen: each move sends every finger still down, as a screen does."""

    def __init__(self, page):
        self.page = page
        self.down = {}

    def send(self, kind):
        points = [{"x": x, "y": y, "id": finger, "radiusX": 4, "radiusY": 4, "force": 1}
                  for finger, (x, y) in sorted(self.down.items())]
        self.page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def press(self, finger, x, y):
        self.down[finger] = (x, y)
        self.send("touchStart")

    def move(self, finger, dx, dy, steps=4):
        """Moves the finger by (dx, dy) CSS pixels in steps."""
        x0, y0 = self.down[finger]
        for i in range(1, steps + 1):
            self.down[finger] = (x0 + dx * i / steps, y0 + dy * i / steps)
            self.send("touchMove")

    def release(self, finger):
        del self.down[finger]
        self.send("touchEnd")

    def tap(self, x, y, finger=9):
        self.press(finger, x, y)
        self.release(finger)

    def drag(self, x, y, dx, dy, finger=8, steps=4):
        self.press(finger, x, y)
        self.move(finger, dx, dy, steps)
        self.release(finger)


# Colours and regions of the 800 x 600 picture, as the native end-to-end tests check them: the
# aimed handle's orange and the held handle's blue in the region of the aim box, and the
# game-over screen's blue result line.
ORANGE = lambda r, g, b: (r > 0.7) & (g > 0.35) & (g < 0.8) & (b < 0.4)
BLUE = lambda r, g, b: (b > 0.55) & (r < 0.35) & (g < 0.6)
CENTRE = (280, 200, 240, 200)       # left, top, width, height
RESULT_LINE = (200, 300, 370, 45)


# The on-screen keys (their data-key), the line each gives, and the states that may follow it
# from the game's start settings (the game's frozen state aside).
PAD_CONTROLS = [
    ("F1", "F1 key pressed.", ["Displaying help"]),
    ("F2", "F2 key pressed.", ["Showing FPS"]),
    ("F3", "F3 key pressed.", ["Wireframing enabled", "Wireframing is not available here"]),
    ("F4", "F4 key pressed.", ["Texture Sampling Quality: Nearest Neighbour"]),
    ("F5", "F5 key pressed.", ["MipMaps: off"]),
    ("F6", "F6 key pressed.", ["Displaying shadow map."]),
    ("F7", "F7 key pressed.", ["Bloom/HDR disabled"]),
    ("F9", "F9 key pressed.", ["Blending disabled"]),
    ("F10", "F10 key pressed.", ["Motion Blur: off, Depth of Field: off"]),
    ("G", "G key pressed.", ["Ghost hidden"]),
    ("Shift", "SHIFT key pressed.", ["Player movement frozen"]),
    ("Backspace", "BACKSPACE key pressed. GAME RESTARTING", None),
]


def region_fraction(picture, region, colour):
    """The share of the region's pixels that have the colour."""
    left, top, width, height = region
    part = picture[top:top + height, left:left + width, :] / 255.0
    return float(colour(part[:, :, 0], part[:, :, 1], part[:, :, 2]).mean())


def mean_difference(a, b):
    """Mean absolute difference of two RGB pictures, on the 0-255 scale of a channel."""
    import numpy
    return float(numpy.abs(a - b).mean())


def rms_difference(a, b):
    """Root-mean-square difference of two RGB pictures, 0..1 (as ImageMagick's RMSE)."""
    import numpy
    return float(numpy.sqrt((((a - b) / 255.0) ** 2).mean()))


class PageTest(unittest.TestCase):
    """A served page folder and a fresh browser per test."""
    folder = PAGE
    rate = 0  # bits a second the page's server sends at (0: as fast as it can)
    browser_flags = []
    phone = None  # (width, height) of an emulated touch screen, or a desktop window
    # The long sessions draw on llvmpipe; chromium's own SwiftShader stays tested by the play
    # session, the render paths and the faults.
    webgl = "swiftshader"

    def setUp(self):
        self.serve()
        self.page = Page(self.server.url + self.query(), self.browser_flags,
                         emulate_phone(self.phone) if self.phone else None, self.webgl)
        self.addCleanup(self.page.close)
        if "--disable-webgl2" not in self.browser_flags:
            renderer = self.page.webgl_renderer()
            self.assertIn(WEBGL[self.webgl][1], renderer, "the page's WebGL2 is not the one asked for")

    def query(self):
        return ""

    def serve(self, missing="", own_display=False):
        """Serves the page folder for this test, and opens an X display of its own for a browser
        that needs one; fails first with the reason a browser is missing, if any."""
        if missing:
            self.fail(missing)
        if not os.path.exists(os.path.join(self.folder, "index.html")):
            self.fail("no page in %s (tools/web/build.sh)" % self.folder)
        self.server = Server(self.folder, self.rate)
        self.addCleanup(self.server.close)
        if own_display:
            self.display = XDisplay()
            self.addCleanup(self.display.close)

    def wait_until(self, condition, message, timeout=20):
        """Fails with the message unless the condition holds within the timeout."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                self.fail(message)
            time.sleep(0.1)


def linux_start_lines(args=()):
    """The native Linux build's lines up to "game running" (CLIFFHOP_LINUX_GAME), or None."""
    game = os.environ.get("CLIFFHOP_LINUX_GAME")
    if not game or not os.access(game, os.X_OK):
        return None
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", game] + list(args)
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True,
                               env=env, cwd=ROOT, start_new_session=True)
    lines = []
    try:
        for line in process.stdout:
            lines.append(line.rstrip("\n"))
            if line.strip() == "game running":
                break
    finally:
        os.killpg(process.pid, 15)
        process.stdout.close()
        process.wait(30)
    return lines


def main():
    unittest.main(module="__main__", verbosity=2, argv=[sys.argv[0]] + sys.argv[1:])
