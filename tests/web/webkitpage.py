# The browser tests' page in WebKitGTK, the engine of Safari and of every iPhone browser: Debian's
# MiniBrowser driven by its WebKitWebDriver (python3-selenium), on an Xvfb display of its own (it
# has no headless mode: without a display a session never starts). What differs from chromium:
# no browser log through the driver (a console hook added after each load reads the game's
# lines), element screenshots come back wrong (the canvas is cut out of the window's), no DevTools
# and no touch (W3C touch actions arrive as mouse events).
import os
import signal
import socket
import subprocess
import tempfile
import time
import urllib.request
from io import BytesIO

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.remote.remote_connection import RemoteConnection

import webpage

MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
DRIVER = "/usr/bin/WebKitWebDriver"
WINDOW = (1400, 1000)
# A command the driver does not answer within this fails: a web process whose main thread spins
# (seen twice in WebKit runs six at a time beside busy loops) answers none, and the test would
# otherwise wait for CTest's limit. No command of a running page takes more than a few seconds.
COMMAND_TIMEOUT = 180
# The game prints through console.log; the hook keeps every line from the moment it is added.
CONSOLE_HOOK = """
if (!window.cliffhopConsole) {
  window.cliffhopConsole = [];
  const log = console.log;
  console.log = function () {
    window.cliffhopConsole.push(Array.prototype.join.call(arguments, ' '));
    return log.apply(console, arguments);
  };
}
"""


def missing():
    """Why WebKit cannot be driven here, or "" (tools/web/deps.sh installs webkit2gtk-driver)."""
    for path in (MINIBROWSER, DRIVER):
        if not os.access(path, os.X_OK):
            return path + " is missing (webkit2gtk-driver)"
    return ""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebKitPage(webpage.Page):
    """One MiniBrowser with the game's page open; the same reading of the page as the chromium one."""

    def __init__(self, url, display):
        self.profile = tempfile.TemporaryDirectory(prefix="cliffhop-webkit-")
        port = free_port()
        # The driver and the browser it starts share a process group of their own, so that a
        # browser left behind by a failed session is ended with them.
        self.service = subprocess.Popen([DRIVER, "--port=%d" % port, "--host=127.0.0.1"],
                                        env=dict(display.env(), HOME=self.profile.name),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self.driver = None
        try:
            address = "http://127.0.0.1:%d" % port
            deadline = time.monotonic() + 30
            while True:
                try:
                    urllib.request.urlopen(address + "/status", timeout=5).close()
                    break
                except OSError:
                    if time.monotonic() > deadline:
                        raise RuntimeError("WebKitWebDriver did not start")
                    time.sleep(0.1)
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            options.page_load_strategy = "none"
            RemoteConnection.set_timeout(COMMAND_TIMEOUT)
            self.driver = webdriver.Remote(command_executor=address, options=options)
            self.driver.set_window_rect(0, 0, *WINDOW)
            self.driver.set_script_timeout(60)
            self.opened = time.monotonic()
            self.load(url)
        except BaseException:
            self.close()
            raise
        self.console_lines = []

    def load(self, url=None):
        super().load(url)
        # The driver now and then cannot read back a script's result while the page starts the
        # game (seen on a loaded machine, once); the hook is added at most once, so it is tried again.
        for attempt in range(5):
            try:
                self.js(CONSOLE_HOOK)
                return
            except WebDriverException:
                if attempt == 4:
                    raise
                time.sleep(0.5)

    # The driver's own commands: WebKit has no DevTools to send them through.
    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def click_on(self, selector):
        element = self.driver.find_element(By.CSS_SELECTOR, selector)
        ActionChains(self.driver).move_to_element(element).click().perform()

    def play(self):
        self.driver.find_element(By.ID, "play").click()

    def tap(self, key):
        ActionChains(self.driver).key_down(webpage.KEYS[key]).key_up(webpage.KEYS[key]).perform()

    def click_canvas(self):
        ActionChains(self.driver).move_to_element(self.canvas()).click().perform()

    def close(self):
        try:
            if self.driver:
                self.driver.quit()
        except Exception:  # the browser may be gone already; its processes are ended below
            pass
        try:
            os.killpg(self.service.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.service.wait(30)
        self.profile.cleanup()

    def browser_console(self):
        """The lines the game printed to the browser's console since the page (re)loaded."""
        self.console_lines = self.js("return window.cliffhopConsole || [];")
        return self.console_lines

    def picture(self):
        """The canvas as the page shows it, cut out of a screenshot of the whole page."""
        import numpy
        from PIL import Image
        left, top, width, height, scale = self.js(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height, window.devicePixelRatio];")
        shot = Image.open(BytesIO(self.driver.get_screenshot_as_png())).convert("RGB")
        box = tuple(round(v * scale) for v in (left, top, left + width, top + height))
        return numpy.asarray(shot.crop(box), dtype=float)


class WebKitPageTest(webpage.PageTest):
    """A served page folder, an X display and a fresh MiniBrowser per test. A test of the chromium
    suite runs in WebKit as a class deriving from it and then from this one."""

    def setUp(self):
        self.serve(missing(), own_display=True)
        self.page = WebKitPage(self.server.url + self.query(), self.display)
        self.addCleanup(self.page.close)
        # WebKit masks the renderer's name ("Apple GPU"): the page needs WebGL2 at all.
        self.assertNotEqual(self.page.webgl_renderer(), "", "WebKit offers no WebGL2 here")
