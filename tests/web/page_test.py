#!/usr/bin/python3
"""The web build's page played by touch in headless Chromium at a phone's 390 x 844 (device pixel ratio 2).

page_test.py PAGE_DIR NATIVE_PROGRAM WORK_DIR

The start screen must show as the native build draws it (the interface's layout), a touch on it starts the
battle and the sound, taps fill the spawn bar, a gate bought with the upgrade buttons is dragged to another tile, the
coins survive a reload (the browser's storage), and the session's journal, downloaded from the page,
replays headless in the web build under node with the browser's own state hashes.
"""
import json
import os
import sqlite3
import subprocess
import sys
import threading
import time

from PIL import Image, ImageChops, ImageStat

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import browser  # noqa: E402
import webserve  # noqa: E402

WIDTH, HEIGHT, SCALE = 390, 844, 2.0
LOADED = "!!document.getElementById('cover') && document.getElementById('cover').classList.contains('gone')"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def step(message):
    print("-- " + message, flush=True)


class Page:
    def __init__(self, b):
        self.b = b

    def layouts(self):
        """The layout lines of the newest page: a reloaded page counts its frames from 0 again, and lines of
        the page before it can still arrive after the reload."""
        out = []
        for line in self.b.console:
            if line.startswith("layout "):
                frame, text = line[len("layout "):].split(" ", 1)
                if out and int(frame) < out[-1][0]:
                    out = []
                out.append((int(frame), json.loads(text)))
        return out

    def layout(self, after=-1, seconds=20, what="a layout line"):
        """The newest layout line printed after frame `after`, once what the page printed is read."""
        end = time.time() + seconds
        self.b.drain()
        while time.time() < end:
            # Frames only grow within a page: a newest frame other than `after` is a new line, or the first
            # lines of a reloaded page.
            lines = self.layouts()
            if lines and lines[-1][0] != after:
                return lines[-1]
            self.b.pump(0.2)
        fail("no %s from the page in %d s; its console ends with:\n  %s" %
             (what, seconds, "\n  ".join(self.b.console[-15:])))

    def until(self, test, seconds, what):
        end = time.time() + seconds
        frame = -1
        while time.time() < end:
            frame, layout = self.layout(frame)
            if test(layout):
                return frame, layout
            self.b.pump(0.2)
        fail("timed out after %d s waiting for %s" % (seconds, what))

    def css(self, point, screen):
        """Framebuffer pixels (origin bottom left) to the page's CSS pixels (origin top left)."""
        x, y = point
        return x * WIDTH / screen[0], (screen[1] - 1 - y) * HEIGHT / screen[1]


def block_difference(a, b, block=20):
    """Per block of block x block pixels, the mean colour difference (0-255) of two pictures of one size."""
    size = (a.width // block, a.height // block)
    small_a = a.convert("RGB").resize(size, Image.BOX)
    small_b = b.convert("RGB").resize(size, Image.BOX)
    diff = ImageChops.difference(small_a, small_b).convert("L")
    return list(diff.getdata())


def native_start_screen(native, work):
    """The start screen as the native build draws it at the page's size, offscreen (needs a display)."""
    script = os.path.join(work, "nothing.script")
    with open(script, "w") as f:
        f.write("# no input: the start screen waits for its tap\n")
    shot = os.path.join(work, "native-start.png")
    size = "%dx%d" % (WIDTH * SCALE, HEIGHT * SCALE)
    cmd = [native, "--screenshot", shot, "--frames", "120", "--window", size, "--seed", "3", "--level", "2",
           "--script", script, "--data-dir", os.path.join(work, "native-data")]
    if not os.environ.get("DISPLAY"):
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x2048x24"] + cmd
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        fail("the native start screen: %s%s" % (r.stdout, r.stderr))
    return shot


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    page_dir, native, work = (os.path.abspath(a) for a in sys.argv[1:])
    os.makedirs(work, exist_ok=True)
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads, exist_ok=True)
    server = webserve.make_server(page_dir, "127.0.0.1", 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Level 2: level 1 teaches the gates with a tutorial that puts a dragged gate on its own tile.
    url = "http://127.0.0.1:%d/?seed=3&level=2&record&hash-every=30&print-layout=15" % server.server_address[1]
    reference = native_start_screen(native, work)

    b = browser.Browser(WIDTH, HEIGHT, SCALE, downloads=downloads)
    page = Page(b)
    try:
        step("the page loads and shows the start screen")
        b.navigate(url)
        b.wait_for(LOADED, 120, "the loading screen to go")
        frame, layout = page.until(lambda l: l["waiting"] and "TapToStart" in l["controls"], 60,
                                   "the level to wait for its first tap")
        screen = layout["screen"]
        if screen != [WIDTH * SCALE, HEIGHT * SCALE]:
            fail("the game draws %s pixels, not the phone's %s at its pixel ratio" %
                 (screen, [WIDTH * SCALE, HEIGHT * SCALE]))
        start = b.screenshot(os.path.join(work, "1-start.png"))
        diffs = block_difference(Image.open(start), Image.open(reference))
        close = sum(1 for d in diffs if d <= 24) / len(diffs)
        print("   start screen against the native one: %.1f%% of %d blocks alike, mean difference %.1f" %
              (100 * close, len(diffs), sum(diffs) / len(diffs)))
        if close < 0.9:
            fail("the start screen (%s) differs from the native build's (%s) in %.0f%% of its blocks" %
                 (start, reference, 100 * (1 - close)))

        step("a touch starts the battle, and the sound")
        sound = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        before = b.evaluate(sound)
        b.tap(*page.css(layout["controls"]["TapToStart"], screen))
        frame, layout = page.until(lambda l: l["running"], 20, "the battle to start after the touch")
        b.pump(0.3)
        after = b.evaluate(sound)
        print("   sound %s before the first touch, %s after" % (before, after))
        if before != "suspended" or after != "running":
            fail("the sound did not wait for the first touch and start with it (%s, then %s)" % (before, after))
        b.screenshot(os.path.join(work, "2-battle.png"))

        step("taps fill the spawn bar")
        field = (WIDTH * 0.5, HEIGHT * 0.45)
        bar_before = layout.get("spawnBar", 0)
        alive_before = layout["alive"][0]
        peak, spawned = bar_before, False
        taps = 0
        while taps < 40 and not spawned:  # a person's pace: four or five taps a second
            b.tap(*field, hold=0.05)
            b.pump(0.15)
            taps += 1
            frame, layout = page.layout(frame)
            peak = max(peak, layout.get("spawnBar", 0))
            spawned = layout["alive"][0] >= alive_before + 3
        b.screenshot(os.path.join(work, "3-taps.png"))
        print("   %d taps: spawn bar %.3f -> peak %.3f; player's soldiers %d -> %d" %
              (taps, bar_before, peak, alive_before, layout["alive"][0]))
        if peak < bar_before + 0.3 or not spawned:
            fail("%d taps did not fill the spawn bar (peak %.3f from %.3f, soldiers %d -> %d)" %
                 (taps, peak, bar_before, alive_before, layout["alive"][0]))

        step("a gate is bought and dragged to another tile")
        if "GateButton" not in layout["controls"]:
            b.tap(*page.css(layout["controls"]["UpgradeToggle"], screen))
            frame, layout = page.until(lambda l: "GateButton" in l["controls"], 10, "the gate button")
        b.tap(*page.css(layout["controls"]["GateButton"], screen))
        frame, layout = page.until(lambda l: len(l["gates"]) == 1, 10, "the bought gate on a tile")
        gate = layout["gates"][0]
        # The empty tile farthest from the gate.
        target = max(layout["emptyTiles"], key=lambda t: (t[0] - gate[0]) ** 2 + (t[1] - gate[1]) ** 2)
        layout_before_drag = layout
        b.screenshot(os.path.join(work, "4-gate.png"))
        b.drag(*page.css(gate, screen), *page.css(target, screen))
        journal_now = b.evaluate("FS.readFile('/tmp/session.journal', {encoding: 'utf8'})")
        moves = sum(1 for l in journal_now.splitlines() if l.split()[1:2] == ["move"])
        if moves < 10:
            fail("the drag's finger moves did not reach the game (%d pointer moves in its journal)" % moves)
        frame, layout = page.until(lambda l: len(l["gates"]) == 1, 10, "the dropped gate on a tile")
        b.pump(0.5)
        frame, layout = page.layout(frame)
        b.screenshot(os.path.join(work, "5-dragged.png"))
        moved = layout["gates"][0] if layout["gates"] else None
        print("   gate at %s dragged to the tile at %s: now at %s" % (gate, target, moved))
        # A fresh player's first gates are placed by the level's tutorial, which puts the dragged gate on the
        # tile it points at; the gate must have left its own tile for another one.
        near = lambda p, q: abs(p[0] - q[0]) < 8 and abs(p[1] - q[1]) < 8  # noqa: E731
        if not moved or near(moved, gate) or not any(near(moved, t) for t in layout_before_drag["emptyTiles"]):
            fail("the dragged gate is at %s: it did not move from %s to another tile" % (moved, gate))

        step("the session's journal downloads and replays headless under node with the page's hashes")
        b.evaluate("document.getElementById('journal').click()")
        journal = os.path.join(downloads, "trenchfront-journal.txt")
        end = time.time() + 20
        while time.time() < end and not (os.path.exists(journal) and open(journal).read().rstrip().endswith("end")):
            b.pump(0.2)
        if not os.path.exists(journal):
            fail("the page's journal was not downloaded")
        text = open(journal).read()
        frames = int(text.rstrip().splitlines()[-1].split()[0])
        page_hashes = [l for l in b.console if l.startswith("hash ") and int(l.split()[1]) <= frames]
        replay = subprocess.run(["node", os.path.join(page_dir, "node.js"), "--headless", "--replay", journal,
                                 "--hash-every", "30"], capture_output=True, text=True, cwd=work)
        replay_hashes = [l for l in replay.stdout.splitlines() if l.startswith("hash ")]
        print("   %d frames recorded; %d hash samples in the page, %d in the replay" %
              (frames, len(page_hashes), len(replay_hashes)))
        if replay.returncode != 0 or len(page_hashes) < 4 or replay_hashes[:len(page_hashes)] != page_hashes:
            fail("the replay of the page's journal differs: exit %d\n%s\npage: %s\nreplay: %s" %
                 (replay.returncode, replay.stderr[-2000:], page_hashes[:5], replay_hashes[:5]))

        step("a reload keeps the coins")
        # Paused, the battle earns nothing more: what is stored now is what the reload must show.
        frame, layout = page.layout(frame)
        b.tap(*page.css(layout["controls"]["PauseButton"], screen))
        frame, layout = page.until(lambda l: "PausePanel" in l["controls"], 10, "the pause panel")
        # Coins already flying when the pause came land in real time and still credit the balance: wait
        # until the counter holds still.
        b.pump(1)
        frame, layout = page.layout(frame)
        for _ in range(20):
            b.pump(1)
            frame, later = page.layout(frame)
            if later["coins"] == layout["coins"]:
                break
            layout = later
        coins = layout["coins"]
        print("   paused at frame %d with %d coins" % (frame, coins))
        b.wait_for("Module.tfWriteBackIdle()", 20, "the saves to be written back")
        if coins == 30:
            fail("the session changed nothing of the coins (30), so the reload shows nothing")
        # The store's files as the browser keeps them (the WAL holds the latest commits): the coins are there.
        store_dir = os.path.join(work, "browser-store")
        os.makedirs(store_dir, exist_ok=True)
        names = b.evaluate("FS.readdir('/saves/trenchfront').filter(n => n.startsWith('prefs.db'))")
        for name in names:
            data = b.evaluate("Array.from(FS.readFile('/saves/trenchfront/%s'))" % name)
            with open(os.path.join(store_dir, name), "wb") as f:
                f.write(bytes(data))
        # The desktop build opens the browser's store as its own: every row's check sum holds.
        check = subprocess.run([native, "--check-data", "--data-dir", store_dir], capture_output=True, text=True)
        print("   the native build on the browser's store: " + (check.stdout.strip().splitlines() or [""])[-1])
        if check.returncode != 0:
            fail("the native build finds the browser's store inconsistent (exit %d): %s%s" %
                 (check.returncode, check.stdout, check.stderr))
        db = sqlite3.connect(os.path.join(store_dir, "prefs.db"))
        row = db.execute("select value from prefs where key = 'Currency_Coins'").fetchone()
        db.close()
        stored = int(row[0]) if row else None
        if stored != coins:
            fail("the browser's store holds %s coins, the game %d" % (stored, coins))
        b.reload()
        b.wait_for(LOADED, 120, "the reloaded page")
        frame, layout = page.until(lambda l: "coins" in l and l["waiting"], 60, "the reloaded level")
        b.screenshot(os.path.join(work, "6-reloaded.png"))
        print("   coins %d before the reload (%s stored), %d after" % (coins, ", ".join(names), layout["coins"]))
        if layout["coins"] != coins:
            fail("the reload lost the coins: %d before, %d after" % (coins, layout["coins"]))
    finally:
        b.close()
        server.shutdown()
    print("ok: the page plays by touch at 390x844; screenshots in " + work)


if __name__ == "__main__":
    main()
