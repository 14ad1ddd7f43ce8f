#!/usr/bin/python3
"""Figures of the web build in Debian's headless Chromium on loopback, served by tileloop-scores from the site
folder (build/web/site): bytes on the wire at a first and a second visit (page, worker and all, counted by a
relay in front of the server), navigation to the first frame and to the level grid at each visit, the idle
page's task time on the level grid (Performance.getMetrics TaskDuration over 30 s), a first visit on a
10 Mbps / 150 ms link (Network.emulateNetworkConditions: the first frame, the level grid, and how long the
page showed neither the loading bar nor a frame), and the page's time of a frame during a drag (performance.now() around each frame, src/app/main.web.cpp). Build first: ./run --web or
tools/web/build.sh.

  tools/bench/web_bench.py [--runs 3] [--site DIR --scores BINARY --label NAME]...

Several --site (each with its --scores and --label) are measured side by side in one run, e.g. an older build
served by its own server against this one.
"""
import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from cdp import Browser  # noqa: E402
import play_test  # noqa: E402  (the page's layout points and the server)


class Relay:
    """A loopback TCP relay in front of the server that counts the bytes the server sends."""

    def __init__(self, target_port):
        self.target_port = target_port
        self.sent = 0
        self.lock = threading.Lock()
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.target_port))
            threading.Thread(target=self._pump, args=(client, server, False), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, True), daemon=True).start()

    def _pump(self, source, sink, counted):
        try:
            while data := source.recv(65536):
                if counted:
                    with self.lock:
                        self.sent += len(data)
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def take(self):
        with self.lock:
            sent, self.sent = self.sent, 0
        return sent

    def close(self):
        self.listener.close()


def visit(browser, url, relay):
    """Navigates, waits for the level grid and a quiet second; (first frame ms, grid ms, bytes sent)."""
    start = len(browser.console)
    relay.take()
    browser.navigate(url)
    first = browser.wait_for_console(r"First frame presented", timeout=60, start=start)
    grid = browser.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=60, start=first)
    origin = browser.evaluate("performance.timeOrigin")
    browser.pump(3.0)  # the worker's copy of the build, if there is one, lands
    return browser.console_times[first] - origin, browser.console_times[grid] - origin, relay.take()


def visits(url, relay):
    """A first visit and a second one in the same profile. A browser in a region without consent rules, so
    the grid follows the logo without a dialog."""
    with Browser(language="en-US") as browser:
        first = visit(browser, url, relay)
        browser.navigate("about:blank")
        browser.pump(0.5)
        second = visit(browser, url, relay)
        browser.send("Performance.enable")
        browser.pump(2.0)
        before = {m["name"]: m["value"] for m in browser.send("Performance.getMetrics")["metrics"]}
        browser.pump(30.0)
        after = {m["name"]: m["value"] for m in browser.send("Performance.getMetrics")["metrics"]}
        idle = (after["TaskDuration"] - before["TaskDuration"]) / 30.0 * 1000.0
        return first, second, idle


# A phone's middling link: 10 Mbit/s both ways, 150 ms of latency on every request.
SLOW_LINK = {"offline": False, "latency": 150, "downloadThroughput": 10e6 / 8, "uploadThroughput": 10e6 / 8}


def slow_first_visit(url, relay):
    """A first visit over SLOW_LINK; (first frame ms, grid ms, ms without the bar or a frame)."""
    with Browser(language="en-US") as browser:
        browser.send("Network.enable")
        browser.send("Network.emulateNetworkConditions", **SLOW_LINK)
        # The last moment the loading bar showed, sampled on every animation frame from the page's start.
        browser.send("Page.addScriptToEvaluateOnNewDocument", source="""
            (function sample() {
                const bar = document.getElementById("loading");
                if (bar && getComputedStyle(bar).display !== "none" && getComputedStyle(bar).visibility !== "hidden")
                    window.tileloopBarSeen = performance.now();
                requestAnimationFrame(sample);
            })();""")
        first, grid, _ = visit(browser, url, relay)
        seen = browser.evaluate("window.tileloopBarSeen || 0")
        return first, grid, max(0.0, first - seen) if seen else first


def drag_frames(url):
    """The page's time of each frame while a row follows the finger back and forth for two seconds."""
    with Browser(language="en-US") as browser:
        browser.navigate(url)
        browser.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=60)
        browser.pump(1.0)
        play_test.open_level(browser, 1, tutorial=True)
        y, x = play_test.board_row_y(3), play_test.BOARD_COLUMN_3
        cell = play_test.BOARD_CELL
        before = browser.evaluate("Module.tileloopFrameTimes.length")
        browser.touch("touchStart", x, y)
        for i in range(120):
            offset = cell * 1.5 * (1 - abs((i % 60) - 30) / 15.0)  # back and forth, through the ring
            browser.touch("touchMove", x + offset, y)
            browser.pump(1 / 60)
        times = browser.evaluate(f"Module.tileloopFrameTimes.slice({before})")
        browser.touch("touchEnd")
        return times


def measure(site, scores_binary, runs):
    with tempfile.TemporaryDirectory(prefix="tileloop-web-bench-") as workdir:
        scores = play_test.Scores(scores_binary, site, workdir)
        relay = Relay(scores.port)
        try:
            url = f"http://127.0.0.1:{relay.port}/"
            results = [visits(url, relay) for _ in range(runs)]
            slow = [slow_first_visit(url, relay) for _ in range(runs)]
            frames = sorted(drag_frames(url))
        finally:
            relay.close()
            scores.stop()
    return results, slow, frames


def median(values):
    return statistics.median(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--site", action="append", help="a site folder to serve (default build/web/site)")
    parser.add_argument("--scores", action="append", help="the tileloop-scores that serves it")
    parser.add_argument("--label", action="append", help="its name in the table")
    args = parser.parse_args()
    sites = args.site or [os.path.join(root, "build", "web", "site")]
    binaries = args.scores or [os.path.join(root, "build", "release", "tools", "scores", "tileloop-scores")]
    labels = args.label or ["now"]
    if not len(sites) == len(binaries) == len(labels):
        sys.exit("give each --site its --scores and --label")
    print(f"| figure (median of {args.runs}) | " + " | ".join(labels) + " |")
    print("|---|" + "---|" * len(labels))
    columns = []
    for site, binary in zip(sites, binaries):
        results, slow, frames = measure(site, binary, args.runs)
        firsts, seconds, idles = [r[0] for r in results], [r[1] for r in results], [r[2] for r in results]
        p95 = frames[int(0.95 * (len(frames) - 1))]
        columns.append([
            f"{median([f[2] for f in firsts]):,.0f}", f"{median([s[2] for s in seconds]):,.0f}",
            f"{median([f[0] for f in firsts]):.0f}", f"{median([s[0] for s in seconds]):.0f}",
            f"{median([f[1] for f in firsts]):.0f}", f"{median([s[1] for s in seconds]):.0f}",
            f"{median(idles):.2f}",
            f"{median([v[0] for v in slow]):.0f}", f"{median([v[1] for v in slow]):.0f}",
            f"{median([v[2] for v in slow]):.0f}",
            f"{median(frames):.2f} / {p95:.2f}",
        ])
    names = ["bytes on the wire, first visit", "bytes on the wire, second visit",
             "navigation to first frame, first visit (ms)", "navigation to first frame, second visit (ms)",
             "navigation to the level grid, first visit (ms; the logo shows 3 s)",
             "navigation to the level grid, second visit (ms)",
             "idle level grid: page task time per second (ms)",
             "10 Mbps / 150 ms, first visit: navigation to first frame (ms)",
             "10 Mbps / 150 ms, first visit: navigation to the level grid (ms)",
             "10 Mbps / 150 ms, first visit: neither the loading bar nor a frame (ms)",
             "drag frame in the page, median / p95 (ms)"]
    for i, name in enumerate(names):
        print(f"| {name} | " + " | ".join(column[i] for column in columns) + " |")


if __name__ == "__main__":
    main()
