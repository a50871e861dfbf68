# The browser tests' page in Debian's firefox-esr: Firefox runs headful on an Xvfb display of its
# own (without an X display it has no WebGL), driven by firefox_bridge.mjs (puppeteer-core over
# WebDriver BiDi, installed by tools/web/test.sh with npm ci). Xvfb has no window manager, so the
# page starts unfocused and refuses the pointer: clicks and keys are real X events (xdotool) at the
# element's place on the screen; a click on the page's title gives it the focus first.
import base64
import json
import os
import subprocess
import tempfile
import time
from io import BytesIO

import webpage

HERE = os.path.dirname(os.path.abspath(__file__))
XDOTOOL_KEYS = {"F1": "F1", "F2": "F2", "F3": "F3", "F5": "F5", "F6": "F6", "F7": "F7", "F10": "F10",
                "END": "End", "ESC": "Escape", "SHIFT": "Shift_L", "BACKSPACE": "BackSpace"}
WINDOW = (1400, 1000)


def bridge_missing():
    """Why Firefox cannot be driven here, or "" (firefox-esr and the node modules are present)."""
    if not os.access(os.environ.get("CLIFFHOP_FIREFOX", "/usr/bin/firefox-esr"), os.X_OK):
        return "firefox-esr is not installed"
    if not os.path.isdir(os.path.join(HERE, "node_modules", "puppeteer-core")):
        return "puppeteer-core is not installed in tests/web (npm ci, as tools/web/test.sh does)"
    return ""


class FirefoxPage(webpage.Page):
    """One Firefox with the game's page open; the same reading of the page as the chromium one."""

    def __init__(self, url, display, prefs=None):
        self.display = display
        self.profile = tempfile.TemporaryDirectory(prefix="cliffhop-firefox-")
        command = ["node", os.path.join(HERE, "firefox_bridge.mjs"), url, str(WINDOW[0]), str(WINDOW[1]),
                   self.profile.name] + ["%s=%s" % (k, json.dumps(v)) for k, v in (prefs or {}).items()]
        self.opened = time.monotonic()
        self.bridge = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                       env=dict(display.env(), NODE_PATH=""), cwd=HERE)
        self.console_lines = []
        self.js("return document.readyState;")

    def request(self, op, **fields):
        self.bridge.stdin.write(json.dumps(dict(fields, op=op)) + "\n")
        self.bridge.stdin.flush()
        line = self.bridge.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox bridge stopped (see its output above)")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("Firefox: " + answer["error"])
        return answer.get("value")

    def close(self):
        try:
            self.request("close")
            self.bridge.wait(60)
        except (RuntimeError, OSError, subprocess.TimeoutExpired):
            self.bridge.kill()
            self.bridge.wait(10)
        self.bridge.stdin.close()
        self.bridge.stdout.close()
        self.profile.cleanup()

    def js(self, script, *args):
        assert not args, "element arguments are chromium's; look elements up by id"
        return self.request("eval", script=script)

    def messages(self):
        """Every console message and page error so far: [{"type", "text"}]."""
        return self.request("console")

    def browser_console(self):
        """The lines the game printed to the browser's console (its standard output), in order."""
        self.console_lines = [m["text"] for m in self.messages() if m["type"] == "log"]
        return self.console_lines

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.display.env(), check=True, timeout=30,
                       stdout=subprocess.DEVNULL)

    def click_on(self, selector):
        """A real X click in the middle of the element the CSS selector names (its place on the
        screen from the page's own screen position and the element's rectangle)."""
        x, y = self.js("const r = document.querySelector(%s).getBoundingClientRect();"
                       "return [Math.round(window.mozInnerScreenX + r.left + r.width / 2),"
                       "        Math.round(window.mozInnerScreenY + r.top + r.height / 2)];" % json.dumps(selector))
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def click(self, element_id):
        self.click_on("#" + element_id)

    def focus(self):
        """Gives the page the focus with a click on its title, as a window manager gives a player's
        browser window before any click on the page: without one, Firefox takes the focus only
        after the first click's handlers ran, and refuses them the pointer."""
        if self.js("return document.hasFocus();"):
            return
        self.click_on("h1")
        deadline = time.monotonic() + 30
        while not self.js("return document.hasFocus();"):
            if time.monotonic() > deadline:
                raise AssertionError("a click on the page's title did not give it the focus")
            time.sleep(0.05)

    def play(self):
        self.focus()
        self.click("play")

    def tap(self, key):
        self.xdotool("key", XDOTOOL_KEYS[key])

    def click_canvas(self):
        self.click("canvas")

    def picture(self):
        import numpy
        from PIL import Image
        png = base64.b64decode(self.request("screenshot"))
        return numpy.asarray(Image.open(BytesIO(png)).convert("RGB"), dtype=float)


class FirefoxPageTest(webpage.PageTest):
    """A served page folder, an X display and a fresh Firefox per test."""
    prefs = {}

    def setUp(self):
        self.serve(bridge_missing(), own_display=True)
        self.page = FirefoxPage(self.server.url + self.query(), self.display, self.prefs)
        self.addCleanup(self.page.close)
