#!/usr/bin/python3
"""[web] The web build in Debian's headless Chromium, served by tileloop-scores beside its API.

  touch: a phone-sized page, touch only: the consent dialog answered, level 1 solved by a drag to the win
         popup, the score row in the server's database, a reload that finds level 2 unlocked (IndexedDB).
  keys:  level 1 opened and played by keys (Enter, Escape, Shift+Left), then NEXT and level 2 (Enter, Up,
         and Shift held over Right, Right, Left: one move).
  name:  the pause popup's name pressed: the page's own text input takes the typing (a phone's keyboard
         would show), Backspace and Enter included; the name is stored and the field goes away.
Either way the console shows no error.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

# The page is 360x640 CSS pixels at a device pixel ratio of 3, so the game's canvas is its 1080x1920
# reference and every point below is a reference layout point divided by 3.
ACCEPT_TERMS = (180, 382)     # the consent dialog's Accept
LEVEL_BUTTON = {1: (58, 198), 2: (139, 198), 3: (220, 198)}  # the grid's top row (4x4 cells of 244 px)
CLOSE_TUTORIAL = (180, 100)   # a tap anywhere closes the how-to picture that the first level 1 opens with
BOARD_CELL = 36               # 1080 / 8.1 / 3: row r (1 at the top) is at y = 226 + 36 * r
BOARD_COLUMN_3 = 162


def board_row_y(row):
    return 226 + BOARD_CELL * row


class Scores:
    """tileloop-scores on a free loopback port, serving the web build at / beside its API."""

    def __init__(self, binary, page_dir, workdir, port=0):
        self.process = subprocess.Popen([binary, "--db", os.path.join(workdir, "scores.db"), "--port", str(port),
                                         "--web", page_dir], stdout=subprocess.PIPE, text=True)
        for line in self.process.stdout:  # "tileloop-scores listening on http://127.0.0.1:PORT"
            if "listening on http://" in line:
                self.url = line[line.index("http://"):].strip().rstrip("/")
                self.port = int(self.url.rsplit(":", 1)[1])
                return
        self.process.wait()
        raise RuntimeError(f"tileloop-scores did not start (exit code {self.process.returncode})")

    def scores_of(self, player_id):
        form = urllib.parse.urlencode({"gameID": "tileloop", "playerID": player_id}).encode()
        with urllib.request.urlopen(self.url + "/game/scores", form, timeout=5) as reply:
            return json.load(reply)["result"]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print("ok:", what, flush=True)


def open_page(browser, url, first_start):
    """Navigates (or reloads) and waits for the level grid; answers the consent dialog on a first start."""
    start = len(browser.console)
    browser.navigate(url)
    browser.wait_for_console(r"First frame presented", timeout=60, start=start)
    if first_start:
        browser.wait_for_console(r"^\[info\] LoadGDPR", timeout=30, start=start)
        browser.pump(1.0)  # the dialog springs open
        answered = len(browser.console)
        browser.tap(*ACCEPT_TERMS)
        browser.wait_for_console(r"consent given", timeout=10, start=answered)
    browser.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=30, start=start)
    browser.pump(1.0)  # the grid fades in


def open_level(browser, level, tutorial):
    start = len(browser.console)
    browser.tap(*LEVEL_BUTTON[level])
    browser.wait_for_console(rf"Level {level} started", timeout=10, start=start)
    browser.pump(1.0)  # the screen switch
    if tutorial:
        browser.tap(*CLOSE_TUTORIAL)
        browser.pump(0.5)


def wait_for_win(browser, start):
    # The win popup asks the ad manager for its interstitial as it opens.
    browser.wait_for_console(r"WILL SHOW INTERSTITIAL", timeout=15, start=start)


def stored_prefs(browser):
    return json.loads(browser.evaluate("Module.FS.readFile('/data/PlayerPrefs.json', {encoding: 'utf8'})"))


def stored_player_id(browser):
    return stored_prefs(browser).get("BackEndManager.playerID", "")


def is_unlocked_colour(rgb):
    r, g, b = rgb
    return b > 200 and g > 130 and r < 160  # the light blue of an open level; a locked one is dark navy


def play_by_touch(browser, scores):
    open_page(browser, scores.url + "/", first_start=True)
    open_level(browser, 1, tutorial=True)
    start = len(browser.console)
    browser.drag((BOARD_COLUMN_3, board_row_y(3)), (BOARD_COLUMN_3 - BOARD_CELL, board_row_y(3)))
    wait_for_win(browser, start)
    check(True, "level 1 solved by a touch drag: the win popup opened")

    player = stored_player_id(browser)
    check(len(player) > 0, f"the back-end registered the player ({player})")
    deadline, rows = time.time() + 15, []
    while time.time() < deadline and not rows:
        rows = scores.scores_of(player)
        browser.pump(0.3)
    check(rows == [{"l": 1, "s": 1000, "x": 3}], f"the score row is in the server's database: {rows}")

    browser.pump(1.0)  # the stores' copy to IndexedDB finishes
    open_page(browser, scores.url + "/", first_start=False)
    level2, level3 = browser.pixel(LEVEL_BUTTON[2][0] - 16, LEVEL_BUTTON[2][1]), \
        browser.pixel(LEVEL_BUTTON[3][0] - 16, LEVEL_BUTTON[3][1])
    check(is_unlocked_colour(level2) and not is_unlocked_colour(level3),
          f"after a reload level 2 is unlocked ({level2}) and level 3 still locked ({level3})")


def play_by_keys(browser, scores):
    open_page(browser, scores.url + "/", first_start=True)
    start = len(browser.console)
    browser.key("Enter")  # the grid's focus starts on level 1
    browser.wait_for_console(r"Level 1 started", timeout=10, start=start)
    browser.pump(1.0)
    browser.key("Escape")  # closes the how-to picture
    browser.pump(0.3)
    start = len(browser.console)
    browser.key("ArrowLeft", shift=True)  # the cursor starts on row 3: its row one cell to the left
    wait_for_win(browser, start)
    check(True, "level 1 solved by Shift+Left")
    browser.pump(1.0)
    start = len(browser.console)
    browser.key("Enter")  # the win popup's focus starts on NEXT
    browser.wait_for_console(r"Level 2 started", timeout=10, start=start)
    browser.pump(1.0)
    start = len(browser.console)
    browser.key("ArrowUp")  # the cursor to row 2
    browser.hold("Shift", True)
    for arrow in ("ArrowRight", "ArrowRight", "ArrowLeft"):
        browser.key(arrow)
    browser.hold("Shift", False)
    wait_for_win(browser, start)
    browser.pump(0.5)
    results = json.loads(stored_prefs(browser).get("Tileloop.bestResults", "{}"))
    check(results.get("2", {}).get("moves") == 1,
          f"level 2 solved by Up and Shift held over Right, Right, Left as one move: {results.get('2')}")


PLAYER_NAME = (180, 213)  # the pause popup's name row


def type_a_name(browser, scores):
    open_page(browser, scores.url + "/", first_start=True)
    open_level(browser, 1, tutorial=True)
    generated = stored_prefs(browser).get("Tileloop.playerName", "")
    check(len(generated) > 0, f"a name was made at first start ({generated})")
    browser.key("Escape")  # pauses
    browser.pump(0.8)
    browser.tap(*PLAYER_NAME)
    browser.pump(0.3)
    check(browser.evaluate("document.activeElement && document.activeElement.id") == "typing",
          "the page's text input has the focus")
    browser.type_text("Ada Lovelacx")
    browser.key("Backspace")
    browser.type_text("e")
    browser.key("Enter")
    browser.pump(0.5)
    name = stored_prefs(browser).get("Tileloop.playerName", "")
    check(name == "Ada Lovelace", f"the typed name is stored ({name})")
    check(browser.evaluate("document.getElementById('typing').style.display") == "none",
          "the text input went away")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["touch", "keys", "name"])
    parser.add_argument("--scores", required=True, help="the tileloop-scores binary")
    parser.add_argument("--page", required=True, help="the web build's site folder (build/web/site)")
    parser.add_argument("--screenshot", help="a PNG of the page at the end")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tileloop-web-test-") as workdir:
        scores = Scores(args.scores, args.page, workdir)
        try:
            with Browser() as browser:
                try:
                    {"touch": play_by_touch, "keys": play_by_keys, "name": type_a_name}[args.mode](browser, scores)
                    browser.pump(0.5)
                    errors = browser.errors()
                    check(not errors, "the console shows no error" + "".join(f"\n  {e}" for e in errors))
                finally:
                    if args.screenshot:
                        browser.screenshot(args.screenshot)
        finally:
            scores.stop()


if __name__ == "__main__":
    main()
