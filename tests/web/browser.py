"""Headless Chromium driven through its DevTools protocol on 127.0.0.1 (python3-websocket): a phone-sized
page with touch, screenshots, console lines, downloads."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


def find_chromium():
    """The browser: $TF_CHROMIUM, or chromium (or a Chrome-like name) on PATH."""
    named = os.environ.get("TF_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser", "google-chrome", "chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise SystemExit("no chromium on PATH (install Debian's chromium, or set TF_CHROMIUM)")


class Browser:
    def __init__(self, width=390, height=844, scale=2.0, downloads=None, autoplay=False):
        self.profile = tempfile.mkdtemp(prefix="tf-chromium-")
        flags = [
            find_chromium(), "--headless", "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
            "--user-data-dir=" + self.profile, "--no-first-run", "--disable-quic",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--window-size=%d,%d" % (width, height), "about:blank",
        ]
        # As a phone's browser does, sound waits for the first tap, unless told to play at once.
        if autoplay:
            flags.insert(-1, "--autoplay-policy=no-user-gesture-required")
        # Chromium's sandbox refuses root; a user's run keeps it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.proc = subprocess.Popen(flags, stdout=self.log, stderr=subprocess.STDOUT)
        port = self._port()
        target = None
        for _ in range(100):
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=5))
            target = next((t for t in targets if t.get("type") == "page"), None)
            if target:
                break
            time.sleep(0.1)
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  width=width, height=height, deviceScaleFactor=scale, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        if downloads:
            self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                      eventsEnabled=True)
        self.width, self.height, self.scale = width, height, scale

    def _port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(path):
                with open(path) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            if self.proc.poll() is not None:
                break
            time.sleep(0.1)
        self.close()
        raise SystemExit("chromium did not start (see its log)")

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == mine:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self._event(msg)

    def _event(self, msg):
        if msg.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in msg["params"]["args"])
            self.console.extend(text.split("\n"))
        elif msg.get("method") == "Runtime.exceptionThrown":
            self.console.append("exception: " + json.dumps(msg["params"]["exceptionDetails"])[:2000])
        else:
            self.events.append(msg)

    def pump(self, seconds):
        """Lets the page run for a while, collecting its console lines and events."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self._event(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def drain(self):
        """Reads what the page has sent so far."""
        self.ws.settimeout(0.01)
        try:
            while True:
                self._event(json.loads(self.ws.recv()))
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.ws.settimeout(60)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + json.dumps(r["exceptionDetails"])[:1000])
        return r["result"].get("value")

    def wait_for(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if self.evaluate(expression):
                return
            self.pump(0.2)
        raise AssertionError("timed out after %d s waiting for %s" % (seconds, what))

    def navigate(self, url):
        self.console.clear()
        self.call("Page.navigate", url=url)

    def reload(self):
        self.console.clear()
        self.call("Page.reload", ignoreCache=True)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    # Touches, in CSS pixels from the top left of the page.
    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", x, y)
        self.pump(hold)
        self.touch("touchEnd", x, y)

    def drag(self, x0, y0, x1, y1, seconds=0.8, steps=24, rest=0.4):
        """A finger's drag: pressed, moved over `seconds`, held still for `rest`, lifted."""
        self.touch("touchStart", x0, y0)
        self.pump(0.15)
        for i in range(1, steps + 1):
            t = i / steps
            self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            self.pump(seconds / steps)
        self.pump(rest)
        self.touch("touchEnd", x1, y1)

    def close(self):
        try:
            if hasattr(self, "ws"):
                self.ws.close()
        finally:
            if self.proc.poll() is None:
                self.proc.terminate()
                try:
                    self.proc.wait(10)
                except subprocess.TimeoutExpired:
                    self.proc.kill()
                    self.proc.wait()
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)
