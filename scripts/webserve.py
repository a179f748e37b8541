#!/usr/bin/env python3
"""Serves the web build's page (build/web/page) for browsers: scripts/web --serve runs it.

Files go out gzipped to browsers that take it, with the types browsers want for wasm, and are never
cached, so a rebuilt page is what the next reload gets. Binds 127.0.0.1 unless told another address.
"""
import argparse
import gzip
import http.server
import os
import socket
import subprocess
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".txt": "text/plain; charset=utf-8",
}


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = "."
    quiet = False
    _gzipped = {}  # path -> (mtime, size, bytes)
    _lock = threading.Lock()

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def _file(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0]
        if name.endswith("/"):
            name += "index.html"
        parts = [p for p in name.split("/") if p]
        if any(p in ("..", ".") or p.startswith(".") for p in parts):
            return None
        path = os.path.join(self.root, *parts)
        return path if os.path.isfile(path) else None

    def _body(self, path):
        with open(path, "rb") as f:
            raw = f.read()
        if "gzip" not in self.headers.get("Accept-Encoding", ""):
            return raw, False
        st = os.stat(path)
        with self._lock:
            cached = self._gzipped.get(path)
            if cached and cached[0] == st.st_mtime_ns and cached[1] == st.st_size:
                return cached[2], True
            packed = gzip.compress(raw, 6)
            self._gzipped[path] = (st.st_mtime_ns, st.st_size, packed)
            return packed, True

    def do_GET(self):
        self._send(True)

    def do_HEAD(self):
        self._send(False)

    def _send(self, body):
        path = self._file()
        if not path:
            self.send_error(404, "not found")
            return
        data, packed = self._body(path)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        if packed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        if body:
            self.wfile.write(data)


def make_server(root, host="127.0.0.1", port=8080, quiet=False):
    handler = type("Handler", (PageHandler,), {"root": os.path.abspath(root), "quiet": quiet})
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    server_class = type("Server", (http.server.ThreadingHTTPServer,), {"address_family": family})
    server = server_class((host, port), handler)
    server.daemon_threads = True
    return server


def addresses(host, port):
    """The addresses to open: the bound one, or this machine's own ones when bound to all."""
    if host not in ("0.0.0.0", "::", ""):
        return ["http://%s:%d/" % ("[%s]" % host if ":" in host else host, port)]
    found = set()
    # The interfaces' own addresses (Debian maps the host name to 127.0.1.1, which no phone reaches).
    try:
        out = subprocess.run(["ip", "-4", "-o", "addr", "show", "scope", "global"], capture_output=True,
                             text=True, timeout=5).stdout
        for line in out.splitlines():
            words = line.split()
            if "inet" in words:
                found.add(words[words.index("inet") + 1].split("/")[0])
    except (OSError, subprocess.SubprocessError):
        pass
    if not found:
        try:
            for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
                found.add(info[4][0])
        except OSError:
            pass
    found = {a for a in found if not a.startswith("127.")}
    return ["http://%s:%d/" % (a, port) for a in sorted(found)] + ["http://127.0.0.1:%d/" % port]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="the page's folder")
    parser.add_argument("--host", default="127.0.0.1", help="address to bind (0.0.0.0: every network)")
    parser.add_argument("--port", type=int, default=8080)
    o = parser.parse_args()
    if not os.path.isfile(os.path.join(o.dir, "index.html")):
        sys.exit("webserve: no page in %s (build it with scripts/web)" % o.dir)
    try:
        server = make_server(o.dir, o.host, o.port)
    except OSError as e:
        sys.exit("webserve: cannot listen on %s port %d: %s" % (o.host, o.port, e.strerror))
    port = server.server_address[1]
    print("Trenchfront is served at:", flush=True)
    for a in addresses(o.host, port):
        print("  " + a, flush=True)
    if o.host == "127.0.0.1":
        print("(this computer only; scripts/web --serve --host 0.0.0.0 lets the phones of your network in)",
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
