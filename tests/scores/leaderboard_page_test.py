#!/usr/bin/python3
"""[tileloop-scores] The leaderboard page in a real headless Chromium: it loads, shows the rows the test
seeded with their verified and hinted marks, and a name with markup (refused by this server, but kept in
files of older ones) shows as text.

Usage: leaderboard_page_test.py PATH_TO_TILELOOP_SCORES
Drives Chromium over the DevTools protocol (python3-websocket); self-contained, loopback only.
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

import websocket

MARKUP_NAME = '<img src=x onerror="window.injected=1"><b>Bold</b>'


class DevTools:
    """One page target of a Chromium started with --remote-debugging-port."""

    def __init__(self, ws_url):
        self._ws = websocket.create_connection(ws_url, timeout=20)
        self._next = 0

    def call(self, method, **params):
        self._next += 1
        self._ws.send(json.dumps({"id": self._next, "method": method, "params": params}))
        while True:
            message = json.loads(self._ws.recv())
            if message.get("id") == self._next:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        self._ws.close()


def start_server(binary, work):
    server = subprocess.Popen([binary, "--db", os.path.join(work, "scores.db"), "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    deadline = time.time() + 10
    while time.time() < deadline:
        line = server.stdout.readline()
        if "http://" in line:
            return server, line[line.index("http://"):].strip()
        if not line and server.poll() is not None:
            break
    server.kill()
    raise RuntimeError("tileloop-scores did not start")


def post(base, path, **form):
    data = urllib.parse.urlencode(form).encode()
    with urllib.request.urlopen(base + path, data=data, timeout=5) as reply:
        return reply.read().decode()


def stored_shifts(level):
    """The stored solution of a shipped stage as the game posts its kept shifts ("r2-1")."""
    assets = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    with open(os.path.join(assets, "data", f"stage{level}.json"), encoding="utf-8") as stage:
        steps = json.load(stage)["steps"]
    signs = {"right": ("r", "+"), "left": ("r", "-"), "down": ("c", "+"), "up": ("c", "-")}
    return " ".join(signs[s["direction"]][0] + str((s["row"] if s["direction"] in ("left", "right") else s["column"]) - 1)
                    + signs[s["direction"]][1] + str(s["positions"]) for s in steps)


def seed(base, work):
    try:
        post(base, "/game/add_player", gameID="g", playerID="", name=MARKUP_NAME)
        raise AssertionError("a name with markup was accepted")
    except urllib.error.HTTPError as refused:
        check(refused.code == 400, f"a name with markup: {refused.code}")
    ann = post(base, "/game/add_player", gameID="g", playerID="", name="Ann").strip('"')
    post(base, "/game/add_score", level=3, score=1000, stars=3, gameID="g", playerID=ann, shifts=stored_shifts(3),
         hints=1)
    for name, score, stars in [("Bold", 700, 2), ("", 500, 1)]:
        player = post(base, "/game/add_player", gameID="g", playerID="", name=name).strip('"')
        post(base, "/game/add_score", level=3, score=score, stars=stars, gameID="g", playerID=player)
    # A name an older server kept as sent.
    with sqlite3.connect(os.path.join(work, "scores.db")) as db:
        db.execute("UPDATE players SET name = ? WHERE name = 'Bold'", (MARKUP_NAME,))


def start_browser(work):
    profile = os.path.join(work, "profile")
    browser = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--no-default-browser-check", "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
         f"--user-data-dir={profile}", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.time() + 30
    while time.time() < deadline:
        if os.path.exists(port_file):
            with open(port_file) as f:
                lines = f.read().split("\n")
            if len(lines) >= 2 and lines[0].isdigit():
                return browser, int(lines[0])
        if browser.poll() is not None:
            break
        time.sleep(0.1)
    browser.kill()
    raise RuntimeError("chromium did not open its DevTools port")


def page_target(port):
    deadline = time.time() + 10
    while time.time() < deadline:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as reply:
            for target in json.load(reply):
                if target.get("type") == "page":
                    return target["webSocketDebuggerUrl"]
        time.sleep(0.1)
    raise RuntimeError("chromium has no page")


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def main():
    binary = sys.argv[1]
    work = tempfile.mkdtemp(prefix="tileloop-leaderboard-")
    server = browser = None
    try:
        server, base = start_server(binary, work)
        seed(base, work)
        browser, port = start_browser(work)
        tools = DevTools(page_target(port))
        tools.call("Page.enable")
        tools.call("Page.navigate", url=f"{base}/?game=g&level=3&unverified=1")
        deadline = time.time() + 15
        while tools.evaluate('document.body && document.body.dataset.loaded === "true"') is not True:
            check(time.time() < deadline, "the page never showed its rows: " +
                  str(tools.evaluate('document.getElementById("status") && '
                                     'document.getElementById("status").textContent')))
            time.sleep(0.1)
        rows = tools.evaluate('Array.from(document.querySelectorAll("#rows tr"))'
                              '.map(tr => Array.from(tr.cells).map(td => td.textContent))')
        expected = [["1", "Ann", "1000", "★★★", "hinted"], ["2", MARKUP_NAME, "700", "★★", "unverified"],
                    ["3", "(no name)", "500", "★", "unverified"]]
        check(rows == expected, f"rows {rows}, want {expected}")
        check(tools.evaluate('document.querySelectorAll("#rows img, #rows b").length') == 0,
              "a name's markup became elements")
        check(tools.evaluate("window.injected === undefined"), "a name's markup ran script")
        # Unticked, the board holds the replayed solve alone.
        tools.evaluate('document.body.dataset.loaded = ""; document.getElementById("unverified").checked = false; '
                       'document.querySelector("#choice button").click()')
        deadline = time.time() + 15
        while tools.evaluate('document.body.dataset.loaded === "true"') is not True:
            check(time.time() < deadline, "the page never showed the verified rows")
            time.sleep(0.1)
        rows = tools.evaluate('Array.from(document.querySelectorAll("#rows tr"))'
                              '.map(tr => Array.from(tr.cells).map(td => td.textContent))')
        check(rows == expected[:1], f"rows without the unverified posts {rows}, want {expected[:1]}")
        tools.close()
        print("leaderboard page: 3 rows shown, markup shown as text")
        return 0
    except Exception as error:  # noqa: BLE001 - any failure fails the test with its reason
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        for process in (browser, server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
