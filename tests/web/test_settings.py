# The page's settings panel: invert Y and the size the game renders at are kept in the browser and
# used on the next start, which the panel offers when one of them changes; the address's ?args=
# overrides them. The sound setting is the game's own switch: off, the page's mixer output is
# silent (heard through audiotap.py); on, the music plays again.

import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

import audiotap
import webpage


class SettingsPanel(webpage.PageTest):
    webgl = "llvmpipe"

    def click(self, element_id):
        self.page.click_on("#" + element_id)

    def shown(self, element_id):
        return self.page.js("return !document.getElementById(arguments[0]).hidden;", element_id)

    def free_pointer(self):
        page = self.page
        page.tap("ESC")
        self.wait_until(lambda: not page.js("return document.pointerLockElement !== null;"),
                        "ESC did not free the pointer")

    def switch_sound(self, line):
        """Frees the pointer, switches the sound in the panel, waits for the game's line and plays on."""
        page = self.page
        self.free_pointer()
        count = page.lines().count(line)
        self.wait_until(lambda: page.js("return !document.getElementById('setting-sound').disabled;"),
                        "the panel's sound setting does not take a change while the game runs")
        self.click("setting-sound")
        page.wait_for(line, count + 1)
        self.take_pointer()

    def take_pointer(self):
        """Clicks the canvas until the pointer is taken again: for a moment after ESC freed it, a
        browser refuses it (a person clicks again), and a free pointer lets the next ESC end the
        game."""
        page = self.page
        deadline = time.monotonic() + 30
        while True:
            page.click_canvas()
            taken = time.monotonic() + 2
            while time.monotonic() < taken:
                if page.js("return document.pointerLockElement !== null;"):
                    return
                time.sleep(0.1)
            if time.monotonic() > deadline:
                self.fail("a click on the canvas did not take the pointer again")

    def test_settings_kept_used_and_overridden(self):
        page = self.page
        self.assertTrue(page.js("return document.getElementById('setting-invert-y').checked;"),
                        "a first visit's Y is not inverted as the game's default is")
        self.assertEqual(Select(page.driver.find_element(By.ID, "setting-size")).first_selected_option
                         .get_attribute("value"), "800x600")
        self.assertFalse(self.shown("settings-note"))
        self.assertFalse(self.shown("settings-overridden"))

        tap = audiotap.Tap(page)
        tap.install()
        page.start()
        audiotap.assert_heard(self, tap, "before the sound setting")
        self.switch_sound("Sound off")
        rate = tap.state()[1]
        # From a quarter of a second after the line on, past the mixer's buffers.
        start = tap.mixed_count() + rate // 4
        peak, rms, _ = audiotap.loudness(tap.mixed(start, start + rate))
        print("sound off: the page's mixer over 1 s: peak %.4f, RMS %.4f" % (peak, rms))
        self.assertLess(peak, 0.001, "the page plays sound with the sound set off")
        self.assertFalse(page.js("return document.getElementById('setting-sound').checked;"))
        self.switch_sound("Sound on")
        audiotap.assert_heard(self, tap, "with the sound set on again")

        # Invert Y off and a smaller size: kept, and used once the page starts again.
        self.free_pointer()
        self.click("setting-invert-y")
        Select(page.driver.find_element(By.ID, "setting-size")).select_by_value("640x480")
        self.wait_until(lambda: self.shown("settings-note"), "the panel does not say a new start is needed")
        before = page.js("return performance.timeOrigin;")
        self.click("settings-restart")
        self.wait_until(lambda: self._reloaded(before), "the panel's new start did not reload the page", 60)
        self.assertFalse(page.js("return document.getElementById('setting-invert-y').checked;"))
        self.assertEqual(page.js("return document.getElementById('setting-size').value;"), "640x480")
        self.assertFalse(self.shown("settings-note"))
        # The game's window takes its size as it opens and moves the play button: the click waits.
        page.wait_for("game held")
        page.start()
        lines = page.lines()
        self.assertIn("game will start in resolution: 640x480", lines)
        self.assertNotIn("camera Y axis will be inverted", lines)
        self.assertEqual(page.js("return [arguments[0].width, arguments[0].height];", page.canvas()), [640, 480])

        # The address's arguments win over the kept settings.
        page.load(self.server.url + "?args=1024,768,0,60,1")
        self.assertTrue(self.shown("settings-overridden"))
        page.wait_for("game held")
        page.start()
        lines = page.lines()
        self.assertIn("game will start in resolution: 1024x768", lines)
        self.assertIn("camera Y axis will be inverted", lines)

    def _reloaded(self, before):
        try:
            return self.page.js("return performance.timeOrigin !== arguments[0] && document.readyState === 'complete';",
                                before)
        except Exception:  # between two documents
            return False


if __name__ == "__main__":
    webpage.main()
