"""A small DevTools-protocol driver for Debian's headless Chromium: the browser tests and bench/web use it."""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox", "--mute-audio",
                  "--autoplay-policy=document-user-activation-required"]


class Browser:
    """One headless Chromium with its own profile (so IndexedDB starts empty), driven through one page.
    `profile` reuses a folder (a browser started again after a kill); it is then left in place."""

    def __init__(self, width=360, height=640, scale=3, touch=True, language="en-GB", profile=None):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="tileloop-chromium-")
        active_port = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(active_port):
            os.remove(active_port)  # left by a browser that was killed
        self.process = subprocess.Popen(
            [shutil.which("chromium") or "chromium", *CHROMIUM_FLAGS, "--remote-debugging-port=0",
             "--remote-debugging-address=127.0.0.1", f"--user-data-dir={self.profile}",
             f"--window-size={width},{height}", f"--lang={language}", f"--accept-lang={language}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.port = self._debugging_port()
        self.emulation = (width, height, scale, touch, language)
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10))
        self._attach(next(t for t in targets if t["type"] == "page"))

    def _attach(self, target):
        width, height, scale, touch, language = self.emulation
        self.target_id = target["id"]
        self.socket = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.console = []     # (level, text) in arrival order
        self.console_times = []  # when each console line was made: milliseconds since the epoch
        self.exceptions = []  # uncaught page errors
        for domain in ("Page", "Runtime", "Log"):
            self.send(f"{domain}.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=touch)
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.send("Emulation.setLocaleOverride", locale=language)

    def open_tab(self):
        """Another tab of this browser (the same profile, so the same IndexedDB, locks and channels), driven
        like this one; closing it closes only the tab."""
        tab = object.__new__(Browser)
        tab.process, tab.own_profile, tab.profile, tab.port = None, False, self.profile, self.port
        tab.emulation = self.emulation
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        tab._attach(json.load(urllib.request.urlopen(request, timeout=10)))
        return tab

    def bring_to_front(self):
        self.send("Page.bringToFront")

    def kill(self):
        """Ends the browser at once (SIGKILL), as a phone ends a tab it needs the memory of."""
        self.process.kill()
        self.process.wait(timeout=10)

    def _debugging_port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while time.time() < deadline:
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            if self.process.poll() is not None:
                raise RuntimeError("chromium exited at start")
            time.sleep(0.05)
        raise RuntimeError("chromium did not open its debugging port")

    def close(self):
        try:
            self.socket.close()
        finally:
            if self.process is None:  # a tab of another Browser
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{self.target_id}", timeout=10)
                return
            if self.process.poll() is None:
                self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Protocol

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = self._receive(None)
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def _receive(self, timeout):
        self.socket.settimeout(timeout)
        message = json.loads(self.socket.recv())
        method = message.get("method")
        if method == "Runtime.consoleAPICalled":
            args = message["params"]["args"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
            self.console.append((message["params"]["type"], text))
            self.console_times.append(message["params"]["timestamp"])
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description", details.get("text")))
        elif method == "Log.entryAdded":
            entry = message["params"]["entry"]
            self.console.append((entry["level"], entry["text"]))
            self.console_times.append(entry["timestamp"])
        return message

    def pump(self, seconds):
        """Reads events for `seconds`."""
        deadline = time.time() + seconds
        while (left := deadline - time.time()) > 0:
            try:
                self._receive(left)
            except websocket.WebSocketTimeoutException:
                break

    def wait_for_console(self, pattern, timeout=30, start=0):
        """The index of the first console line from `start` on matching `pattern`; raises on timeout."""
        regex = re.compile(pattern)
        deadline = time.time() + timeout
        seen = start
        while True:
            for i in range(seen, len(self.console)):
                if regex.search(self.console[i][1]):
                    return i
            seen = len(self.console)
            left = deadline - time.time()
            if left <= 0:
                raise TimeoutError(f"no console line matching {pattern!r} within {timeout} s; last lines:\n" +
                                   "\n".join(f"  {level}: {text}" for level, text in self.console[-15:]))
            try:
                self._receive(min(left, 0.5))
            except websocket.WebSocketTimeoutException:
                pass

    def errors(self):
        """Console errors and uncaught exceptions so far."""
        return [text for level, text in self.console if level in ("error", "assert")] + self.exceptions

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    def reload(self):
        self.send("Page.reload", ignoreCache=True)

    def pixel(self, x, y):
        """(r, g, b) of the page at CSS pixel x, y, as composited."""
        from png import Image
        data = self.send("Page.captureScreenshot", format="png",
                         clip={"x": x, "y": y, "width": 1, "height": 1, "scale": 1})["data"]
        return Image(base64.b64decode(data)).pixel(0, 0)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    # Input, in CSS pixels of the page

    def touch(self, kind, x=0, y=0):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0, "radiusX": 1, "radiusY": 1, "force": 1}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.1):
        self.touch("touchStart", x, y)
        self.pump(hold)
        self.touch("touchEnd")

    def drag(self, start, end, steps=12, step_seconds=1 / 60):
        (x0, y0), (x1, y1) = start, end
        self.touch("touchStart", x0, y0)
        self.pump(step_seconds)
        for i in range(1, steps + 1):
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
            self.pump(step_seconds)
        self.pump(0.1)
        self.touch("touchEnd")

    KEYS = {"Escape": ("Escape", 27), "Enter": ("Enter", 13), "ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38),
            "ArrowRight": ("ArrowRight", 39), "ArrowDown": ("ArrowDown", 40), "Shift": ("ShiftLeft", 16),
            "Backspace": ("Backspace", 8), "e": ("KeyE", 69),
            **{str(d): (f"Digit{d}", 48 + d) for d in range(10)}}
    # Keys whose default action in a text field is an editing command.
    COMMANDS = {"Backspace": ["deleteBackward"]}

    def _key_event(self, kind, key, modifiers):
        code, key_code = self.KEYS[key]
        extra = {"commands": self.COMMANDS[key]} if kind == "rawKeyDown" and key in self.COMMANDS else {}
        self.send("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                  nativeVirtualKeyCode=key_code, modifiers=modifiers, **extra)
        self.pump(0.05)

    def hold(self, key, down):
        """Holds `key` down (True) or lets it go (False), as a held Shift."""
        self._key_event("rawKeyDown" if down else "keyUp", key, 8 if down and key == "Shift" else 0)

    def type_text(self, text):
        self.send("Input.insertText", text=text)
        self.pump(0.05)

    def key(self, key, shift=False):
        """One press of `key` (a name in KEYS), with Shift held around it when asked."""
        modifiers = 8 if shift else 0
        if shift:
            self._key_event("rawKeyDown", "Shift", modifiers)
        self._key_event("rawKeyDown", key, modifiers)
        self._key_event("keyUp", key, modifiers)
        if shift:
            self._key_event("keyUp", "Shift", 0)
