# The chromium suite's play session, desktop controls, best distance and offline reload, run as they
# are in WebKitGTK (webkitpage.py), the engine of Safari and of every browser on an iPhone or iPad.
# Not checked in WebKit, with the reason in the output: anything on a touch screen (WebKitGTK has
# no touch emulation: W3C touch actions arrive as mouse events), so the phone sessions and the
# folded console are chromium's alone; and what needs DevTools (the page's installability, the
# network cut by emulation: here the server is stopped instead, so no new build can follow). Its
# own: a press on the play button that lasts across the game's start.
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

import test_best
import test_controls
import test_offline
import test_play
import webkitpage
import webpage


class WebKitPlay(test_play.PlaySession, webkitpage.WebKitPageTest):
    pass


class WebKitControls(test_controls.DesktopControls, webkitpage.WebKitPageTest):
    def test_every_control_by_mouse(self):
        print("NOT CHECKED in WebKit: the touch screen (touch aiming, the grip control, the folded console):"
              " WebKitGTK has no touch emulation; test_phone.py checks them in chromium")
        super().test_every_control_by_mouse()


class WebKitBest(test_best.BestAcrossReloads, webkitpage.WebKitPageTest):
    pass


class WebKitPressAcrossTheStart(webkitpage.WebKitPageTest):
    """A press on the play button made while the game loads and released once it runs held: WebKit
    drops the click if the page rewrites the button's text in between, as it once did."""
    rate = 8000000  # bits a second: the download lasts a few seconds, so the press lands during it

    def test_the_click_plays(self):
        page = self.page
        ActionChains(page.driver).move_to_element(page.driver.find_element(By.ID, "play")).click_and_hold().perform()
        self.assertNotIn("game running", page.lines(), "the game ran before the press: no start to press across")
        page.wait_for("game held", timeout=webpage.START_TIMEOUT)
        ActionChains(page.driver).release().perform()
        self.wait_until(lambda: "game resumed" in page.lines(), "the click made across the start did not end the hold")
        self.wait_until(page.pointer_locked, "the click made across the start did not take the pointer")


class WebKitOffline(test_offline.Offline, webkitpage.WebKitPageTest):
    # The update to a new build needs the network back and the tabs chromium's test opens.
    test_offline_start_and_new_build = None

    def offline(self, cut):
        """The network is cut by stopping the page's server (no emulation without DevTools)."""
        self.assertTrue(cut, "the server cannot be brought back in WebKit's test")
        self.server.close()

    def check_installable(self):
        print("NOT CHECKED in WebKit: installability (DevTools' own check, chromium's test)")

    def test_offline_start(self):
        self.offline_start()
        print("NOT CHECKED in WebKit: a new build replacing the kept one (chromium's test)")


if __name__ == "__main__":
    webpage.main()
