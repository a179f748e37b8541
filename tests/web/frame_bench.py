#!/usr/bin/python3
"""Frame time of a crowded battle in the page, in headless Chromium at a phone's size.

frame_bench.py PAGE_DIR [SOLDIERS] [SECONDS]: opens the page at 390 x 844 (pixel ratio 2) with --crowd
SOLDIERS (default 400) and --benchmark, taps the start, and prints the page's own figures (one line each
600 frames: wall time per frame, the frame's work in the page, drawing) for SECONDS (default 60).
"""
import os
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import browser  # noqa: E402
import webserve  # noqa: E402


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    page_dir = sys.argv[1]
    soldiers = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60
    server = webserve.make_server(page_dir, "127.0.0.1", 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    b = browser.Browser(390, 844, 2.0)
    try:
        b.navigate("http://127.0.0.1:%d/?seed=3&crowd=%d&benchmark" % (server.server_address[1], soldiers))
        b.wait_for("!!document.getElementById('cover') && document.getElementById('cover').classList.contains('gone')",
                   120, "the game")
        b.pump(3)
        b.tap(195, 422)
        end = time.time() + seconds
        shown = 0
        while time.time() < end:
            b.pump(1)
            lines = [l for l in b.console if l.startswith("web ")]
            for l in lines[shown:]:
                print(l, flush=True)
            shown = len(lines)
    finally:
        b.close()
        server.shutdown()


if __name__ == "__main__":
    main()
