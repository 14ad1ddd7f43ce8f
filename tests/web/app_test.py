#!/usr/bin/python3
"""[web] The web build as a phone app, in Debian's headless Chromium, served by tileloop-scores.

  tabs:    a second tab is refused and writes nothing; taking the game over there makes the first save and
           stop; the first, started again, has every level the second cleared.
  kill:    Chromium killed 0.2 s after the winning move: started again, the next level is open.
  install: no installability errors (manifest, icons, service worker), and a favicon.
  offline: with the server stopped after the first visit, a reload plays level 1; its score reaches the
           server once it is back.
  back:    the browser's back opens and closes the pause popup; the page stays.
  sound:   the audio context is suspended until the first touch ends, then running.
  site:    only the site folder answers (the page, the game, the shipped terms and privacy pages): the
           build's other files (CMakeCache.txt and friends) do not; the page's words follow the browser's
           language.
  share:   an endless stage typed by keys and solved by keys; SHARE on its win popup puts its result on
           the clipboard (the permission granted over DevTools; headless Chromium has no share sheet).
Either way the console shows no error.
"""
import argparse
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402
from play_test import (BOARD_CELL, BOARD_COLUMN_3, LEVEL_BUTTON, Scores, board_row_y, check,  # noqa: E402
                       is_unlocked_colour, open_level, open_page, stored_prefs, wait_for_win)

OTHER_TAB = "Tileloop is open in another tab."
BOARD_MIDDLE = (60, 250)  # on the board's frame, and on the pause popup's panel beside its rows when it is open
SHARE_SEED = "4242"


def win_level_1(browser):
    open_level(browser, 1, tutorial=True)
    start = len(browser.console)
    browser.drag((BOARD_COLUMN_3, board_row_y(3)), (BOARD_COLUMN_3 - BOARD_CELL, board_row_y(3)))
    return start


def win_level_2_by_keys(browser):
    open_level(browser, 2, tutorial=False)
    start = len(browser.console)
    browser.key("ArrowUp")
    browser.key("ArrowRight", shift=True)
    wait_for_win(browser, start)
    browser.pump(3.0)  # the popup opens and the unlock is saved with it


def unlocked(browser, level):
    return is_unlocked_colour(browser.pixel(LEVEL_BUTTON[level][0] - 16, LEVEL_BUTTON[level][1]))


def page_message(browser):
    return browser.evaluate("(() => { const m = document.getElementById('message'); "
                            "return m && m.style.display === 'block' ? m.firstChild.textContent : ''; })()")


def wait_for(browser, what, condition, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return
        browser.pump(0.2)
    raise AssertionError(f"not within {timeout} s: {what}")


def two_tabs(browser, scores):
    open_page(browser, scores.url + "/", first_start=True)
    wait_for_win(browser, win_level_1(browser))
    browser.pump(3.0)
    second = browser.open_tab()
    try:
        second.bring_to_front()
        second.navigate(scores.url + "/")
        wait_for(second, "the second tab's message", lambda: page_message(second) == OTHER_TAB)
        second.pump(2.0)
        check(not second.evaluate("typeof Module._main === 'function'") and
              not any("First frame presented" in text for _, text in second.console),
              "the second tab is refused: its game never started, so it writes nothing")
        check(not any("Tileloop ended" in text for _, text in browser.console), "the first tab plays on")

        second.evaluate("document.querySelector('#message button').click()")
        browser.wait_for_console(r"Tileloop ended", timeout=10)
        check(True, "taking over in the second tab stops the first")
        second.wait_for_console(r"First frame presented", timeout=60)
        second.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=30)
        second.pump(1.0)
        check(unlocked(second, 2), "the second tab has the first's progress (level 2 open)")
        win_level_2_by_keys(second)
        check(True, "the second tab cleared level 2")
        check(second.errors() == [], "the second tab's console shows no error" +
              "".join(f"\n  {e}" for e in second.errors()))
    finally:
        second.close()
    browser.bring_to_front()
    wait_for(browser, "the first tab's message", lambda: page_message(browser) == OTHER_TAB)
    start = len(browser.console)
    browser.evaluate("document.querySelector('#message button').click()")
    browser.wait_for_console(r"First frame presented", timeout=60, start=start)
    browser.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=30, start=start)
    browser.pump(1.0)
    check(unlocked(browser, 2) and unlocked(browser, 3),
          "the first tab, started again, has what the second cleared (levels 2 and 3 open)")


def kill_after_win(binary, page, workdir):
    profile = tempfile.mkdtemp(prefix="tileloop-chromium-", dir=workdir)
    scores = Scores(binary, page, workdir)
    try:
        first = Browser(profile=profile)
        try:
            open_page(first, scores.url + "/", first_start=True)
            win_level_1(first)
            # The win is judged once the released line has settled (its glide); from the moment the game
            # has written it to its in-memory files, the page has 0.2 s to keep it.
            deadline = time.time() + 10
            while '"1"' not in str(stored_prefs(first).get("Tileloop.bestResults", "")):
                check(time.time() < deadline, "the win is written in the page's files within 10 s")
                first.pump(0.02)
            first.pump(0.2)
            first.kill()
            check(True, "Chromium killed 0.2 s after the win was written")
        finally:
            first.close()
        with Browser(profile=profile) as again:
            open_page(again, scores.url + "/", first_start=False)
            check(unlocked(again, 2), "started again, level 2 is open")
            return again.errors()
    finally:
        scores.stop()


def installable(browser, scores):
    open_page(browser, scores.url + "/", first_start=True)
    browser.evaluate("navigator.serviceWorker.ready.then(() => true)")
    errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
    check(errors == [], f"no installability errors: {errors}")
    icon = browser.evaluate("fetch(document.querySelector('link[rel=icon]').href)"
                            ".then((r) => r.status + ' ' + r.headers.get('content-type'))")
    check(icon == "200 image/png", f"the favicon is a picture: {icon}")


def offline(browser, scores, binary, page, workdir):
    open_page(browser, scores.url + "/", first_start=True)
    wait_for(browser, "the worker controls the page",
             lambda: browser.evaluate("navigator.serviceWorker.controller !== null"))
    player = browser.evaluate("JSON.parse(Module.FS.readFile('/data/PlayerPrefs.json', {encoding: 'utf8'}))"
                              "['BackEndManager.playerID'] || ''")
    check(player != "", f"the player is registered ({player})")
    scores.stop()
    start = len(browser.console)
    browser.reload()
    browser.wait_for_console(r"First frame presented", timeout=60, start=start)
    browser.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=30, start=start)
    browser.pump(1.0)
    wait_for_win(browser, win_level_1(browser))
    check(True, "offline, a reload plays level 1 to its win")
    back_online = len(browser.console)
    restarted = Scores(binary, page, workdir, port=scores.port)
    try:
        deadline, rows = time.time() + 90, []
        while time.time() < deadline and not rows:
            browser.pump(1.0)
            rows = restarted.scores_of(player)
        check(rows == [{"l": 1, "s": 1000, "x": 3}], f"the score reaches the server once it is back: {rows}")
    finally:
        restarted.stop()
    # Failed requests while the server was away are the network's, not the game's.
    return [text for level, text in browser.console[back_online:] if level in ("error", "assert")] + \
        browser.exceptions


def is_panel(rgb):
    r, g, b = rgb
    return r > 230 and g > 220 and b > 200  # the popup's cream; the board under it is dark


def back(browser, scores):
    open_page(browser, scores.url + "/", first_start=True)
    open_level(browser, 1, tutorial=True)
    address = browser.evaluate("location.href")
    check(not is_panel(browser.pixel(*BOARD_MIDDLE)), "the level plays, no popup")
    browser.evaluate("history.back()")
    browser.pump(1.5)
    check(is_panel(browser.pixel(*BOARD_MIDDLE)), "back opens the pause popup")
    browser.evaluate("history.back()")
    browser.pump(1.5)
    check(not is_panel(browser.pixel(*BOARD_MIDDLE)), "back again closes it")
    check(browser.evaluate("location.href") == address and
          not any("Tileloop ended" in text for _, text in browser.console), "the page stays and the game runs")


def sound(browser, scores):
    browser.navigate(scores.url + "/")
    browser.wait_for_console(r"^\[info\] LoadGDPR", timeout=60)
    browser.pump(1.0)
    state = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    check(browser.evaluate(state) == "suspended", "before any touch the audio context waits")
    browser.tap(180, 600)  # away from the consent dialog's buttons
    browser.pump(0.5)
    check(browser.evaluate(state) == "running", f"after one touch it runs ({browser.evaluate(state)})")


def solve_by_keys(browser, steps):
    """Plays stored steps with the board's cursor: it starts on row 3, column 3 and rides with its tile."""
    row, column = 2, 2  # 0-based, the board proper
    for step in steps:
        direction, positions = step["direction"], step["positions"]
        horizontal = direction in ("left", "right")
        target = (step["row"] if horizontal else step["column"]) - 1
        while (row if horizontal else column) != target:
            if horizontal:
                browser.key("ArrowDown" if row < target else "ArrowUp")
                row += 1 if row < target else -1
            else:
                browser.key("ArrowRight" if column < target else "ArrowLeft")
                column += 1 if column < target else -1
        arrow = {"left": "ArrowLeft", "right": "ArrowRight", "up": "ArrowUp", "down": "ArrowDown"}[direction]
        browser.hold("Shift", True)
        for _ in range(positions):
            browser.key(arrow)
        browser.hold("Shift", False)
        sign = 1 if direction in ("right", "down") else -1
        if horizontal:
            column = (column + sign * positions) % 6
        else:
            row = (row + sign * positions) % 6


def share(browser, scores, stages):
    stage = json.loads(subprocess.run([stages, "endless", SHARE_SEED, "easy"], check=True, capture_output=True,
                                      text=True).stdout)
    browser.send("Browser.grantPermissions", origin=scores.url,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    open_page(browser, scores.url + "/", first_start=True)
    start = len(browser.console)
    browser.key("e")  # the endless popup, from the grid
    browser.pump(0.5)
    for digit in SHARE_SEED:
        browser.key(digit)
    browser.key("e")  # easy
    browser.wait_for_console(r"Level [0-9]+ started", timeout=30, start=start)
    browser.pump(1.0)
    start = len(browser.console)
    solve_by_keys(browser, stage["steps"])
    wait_for_win(browser, start)
    browser.pump(3.0)  # the popup opens
    browser.key("ArrowDown")  # from NEXT to SHARE, in the levels button's place
    browser.key("Enter")
    browser.pump(1.0)
    text = browser.evaluate("navigator.clipboard.readText()")
    shortest = len(stage["steps"])  # solved in its shortest: three stars
    expected = f"Tileloop Seed {SHARE_SEED} \u00b7 EASY \u2605\u2605\u2605\nMoves {shortest} / Shortest {shortest}\n{scores.url}/"
    check(text == expected, f"SHARE put the result on the clipboard: {text!r}")


def http_status(port, path):
    with socket.create_connection(("127.0.0.1", port), timeout=5) as connection:
        connection.sendall(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode())
        reply = b""
        while chunk := connection.recv(65536):
            reply += chunk
    return int(reply.split(b" ", 2)[1])


def site_only(scores, build):
    check(http_status(scores.port, "/") == 200, "the page answers")
    check(http_status(scores.port, "/assets/legal/terms.html") == 200, "the shipped terms page answers beside the game")
    for name in ["CMakeCache.txt", "compile_commands.json", "build.ninja", "libtileloop_app.a", "tileloop.wasm",
                 "tileloop.js", "CMakeFiles/"]:
        check(os.path.exists(os.path.join(build, name)), f"the build has {name}")
        status = http_status(scores.port, "/" + name)
        check(status == 404, f"/{name} is not served ({status})")
    # The page's own words come from the game's table, in the browser's language.
    with Browser(language="es-ES") as browser:
        start = len(browser.console)
        browser.navigate(scores.url + "/")
        browser.wait_for_console(r"First frame presented", timeout=60, start=start)
        shown = browser.evaluate("document.getElementById('status').textContent")
        check(shown in ("Cargando…", "Iniciando…"), f"the loading text is Spanish in a Spanish browser ({shown!r})")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["tabs", "kill", "install", "offline", "back", "sound", "site", "share"])
    parser.add_argument("--scores", required=True, help="the tileloop-scores binary")
    parser.add_argument("--page", required=True, help="the web build's site folder (build/web/site)")
    parser.add_argument("--stages", help="share: the tileloop-stages program, which prints an endless stage's steps")
    parser.add_argument("--build", help="site: the web build's folder (build/web), whose other files must not answer")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tileloop-web-test-") as workdir:
        if args.mode == "kill":
            errors = kill_after_win(args.scores, args.page, workdir)
            check(not errors, "the console shows no error" + "".join(f"\n  {e}" for e in errors))
            return
        scores = Scores(args.scores, args.page, workdir)
        try:
            if args.mode == "site":
                return site_only(scores, args.build or os.path.dirname(os.path.abspath(args.page)))
            with Browser() as browser:
                if args.mode == "offline":
                    errors = offline(browser, scores, args.scores, args.page, workdir)
                elif args.mode == "share":
                    share(browser, scores, args.stages)
                    browser.pump(0.5)
                    errors = browser.errors()
                else:
                    {"tabs": two_tabs, "install": installable, "back": back, "sound": sound}[args.mode](
                        browser, scores)
                    browser.pump(0.5)
                    errors = browser.errors()
                check(not errors, "the console shows no error" + "".join(f"\n  {e}" for e in errors))
        finally:
            if scores.process.poll() is None:
                scores.stop()


if __name__ == "__main__":
    main()
