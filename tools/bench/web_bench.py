#!/usr/bin/python3
"""Figures of the web build (build/web) in Debian's headless Chromium on loopback: bytes to download (raw and
gzip), navigation to the first frame and to the level grid, and the page's own time of a frame during a drag
(performance.now() around each frame, src/app/main.web.cpp). Build first: ./run --web or tools/web/build.sh.

  tools/bench/web_bench.py [--runs 3]
"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from cdp import Browser  # noqa: E402
import play_test  # noqa: E402  (the page's layout points)

PAGE = os.path.join(root, "build", "web")
FILES = ["index.html", "page.js", "tileloop.js", "tileloop.wasm", "tileloop.data"]


def sizes():
    rows, raw_total, gz_total = [], 0, 0
    for name in FILES:
        with open(os.path.join(PAGE, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        rows.append((name, len(data), packed))
        raw_total += len(data)
        gz_total += packed
    return rows, raw_total, gz_total


def serve():
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(root, "tools", "web", "serve.py"), "--port", "0",
                               "--dir", PAGE], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    return server, line[line.index("http://"):].strip()


def startup(url):
    """Milliseconds from navigation to the first frame and to the level grid, in a fresh profile. A browser
    in a region without consent rules, so the grid follows the logo without a dialog."""
    with Browser(language="en-US") as browser:
        browser.navigate(url)
        first = browser.wait_for_console(r"First frame presented", timeout=60)
        grid = browser.wait_for_console(r"AnalyticsManager.TrackScreen", timeout=60, start=first)
        origin = browser.evaluate("performance.timeOrigin")
        return browser.console_times[first] - origin, browser.console_times[grid] - origin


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    rows, raw_total, gz_total = sizes()
    print("| file | bytes | gzip -9 |\n|---|---|---|")
    for name, raw, packed in rows:
        print(f"| {name} | {raw:,} | {packed:,} |")
    print(f"| all | {raw_total:,} | {gz_total:,} |")
    server, url = serve()
    try:
        starts = [startup(url) for _ in range(args.runs)]
        frames = drag_frames(url)
    finally:
        server.terminate()
        server.wait()
    firsts, grids = sorted(s[0] for s in starts), sorted(s[1] for s in starts)
    print(f"navigation to first frame: median {statistics.median(firsts):.0f} ms "
          f"(runs: {', '.join(f'{t:.0f}' for t in firsts)})")
    print(f"navigation to the level grid: median {statistics.median(grids):.0f} ms (the logo shows for 3 s) "
          f"(runs: {', '.join(f'{t:.0f}' for t in grids)})")
    frames = sorted(frames)
    p95 = frames[int(0.95 * (len(frames) - 1))]
    print(f"drag frame in the page: median {statistics.median(frames):.2f} ms, p95 {p95:.2f} ms, "
          f"max {frames[-1]:.2f} ms over {len(frames)} frames")


if __name__ == "__main__":
    main()
