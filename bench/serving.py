#!/usr/bin/env python3
"""The course server beside nginx serving the same folder on the same machine, measured by the same
clients: requests per second (wrk) for a 3 KB page with 1, 8 and 64 clients, on new connections
and on kept-alive ones; an answer after the first on a kept-alive connection; a page with 48
pictures over 6 kept-alive connections; a new client's
first byte while 100 clients trickle their request heads, and while 100 idle kept-alive
connections are open; 1,000 requests from 200 clients at once; a 2 GB file; the servers' memory
(PSS) with 100 idle kept-alive connections open (bench-http-probe for all but the rates).

usage: bench/serving.py BUILD_DIR     (nginx and wrk: bash scripts/deps.sh bench)

Each figure is the median of 3 rounds, the two servers taking turns; the ratio is the course
server's figure over nginx's, and for the rates nginx's over the course server's, so that above
1 is always worse than nginx.
"""

import os
import re
import socket
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_run import halcyra_server, nginx_server  # noqa: E402
from memory import tree_pss_mb  # noqa: E402

PAGE = "/zr_cbt/zr/page3k.zr"
PICTURES_PAGE = "/zr_cbt/zr/pictures.zr"
LARGE = "/zr_cbt/zr/large.avi"
LARGE_BYTES = 2 * 1024 ** 3


def make_folder(root):
    """A course folder: a 3 KB page, a page with 48 pictures of 4 to 30 KB, a 2 GB file (sparse:
    read from memory, so that the disk is no part of the figure)."""
    pages = os.path.join(root, "zr_cbt", "zr")
    os.makedirs(os.path.join(pages, "pics"))
    with open(os.path.join(pages, "zra.zr"), "w") as f:
        f.write("<html><body>contents</body></html>\n")
    with open(os.path.join(pages, "page3k.zr"), "w") as f:
        f.write(("<!DOCTYPE html><html><body>" + "<p>A course page of three kilobytes.</p>" * 80)[:3000]
                + "</body></html>\n")
    images = []
    for i in range(48):
        name = "pics/p%02d.png" % i
        with open(os.path.join(pages, name), "wb") as f:
            f.write(bytes((i * 7 + j) % 251 for j in range(4096 + i * 550)))
        images.append('<img src="%s">' % name)
    with open(os.path.join(pages, "pictures.zr"), "w") as f:
        f.write("<!DOCTYPE html><html><body>%s</body></html>\n" % "".join(images))
    with open(os.path.join(pages, "large.avi"), "wb") as f:
        f.truncate(LARGE_BYTES)


def wrk_rate(port, clients, keep_alive, seconds=4):
    cmd = ["wrk", "-t", str(min(clients, 2)), "-c", str(clients), "-d", "%ds" % seconds,
           "http://127.0.0.1:%d%s" % (port, PAGE)]
    if not keep_alive:
        cmd[1:1] = ["-H", "Connection: close"]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return float(re.search(r"Requests/sec:\s*([\d.]+)", out).group(1))


def probe(build, *args):
    out = subprocess.run([os.path.join(build, "bin", "bench-http-probe")] + [str(a) for a in args],
                         check=True, capture_output=True, text=True).stdout
    return float(out.strip())


def idle_memory(port, pid):
    """The server's PSS (its whole process tree) with 100 idle kept-alive connections open, after
    every other measure."""
    held = []
    for _ in range(100):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % (PAGE, port)).encode())
        reply = b""
        while b"</html>" not in reply:
            reply += s.recv(65536)
        held.append(s)
    mb = tree_pss_mb(pid)
    for s in held:
        s.close()
    return mb


MEASURES = [("rate", clients, keep) for clients in (1, 8, 64) for keep in (False, True)] + [
    "kept", "pictures", "trickle", "idle", "crowd", "large", "memory"]


def measure_one(build, key, port, pid):
    if key[0] == "rate":
        return wrk_rate(port, key[1], key[2])
    if key == "kept":
        return probe(build, "kept", port, PAGE)
    if key == "pictures":
        return probe(build, "pictures", port, PICTURES_PAGE, 6)
    if key in ("trickle", "idle"):
        return probe(build, "first-byte", port, PAGE, key, 100)
    if key == "crowd":
        return probe(build, "crowd", port, PAGE, 200, 1000)
    if key == "large":
        return probe(build, "download", port, LARGE)
    return idle_memory(port, pid)


def measure(build, rounds=3):
    """The figures of the course server and of nginx, each the median of `rounds`, the two servers
    taking turns on each measure so that the machine's other work falls on both alike."""
    ours, theirs = {}, {}
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o755)
        make_folder(folder)
        with halcyra_server(build, folder) as (server, port), \
                nginx_server(folder) as (web, web_port):
            for key in MEASURES:
                o, t = [], []
                for _ in range(rounds):
                    o.append(measure_one(build, key, port, server.pid))
                    t.append(measure_one(build, key, web_port, web.pid))
                ours[key], theirs[key] = statistics.median(o), statistics.median(t)
    return ours, theirs


def rows(ours, theirs):
    """(measure, our figure, nginx's, ratio, what the ratio is): each ratio above 1 is slower
    or larger than nginx."""
    out = []
    for key in MEASURES[:6]:
        _, clients, keep = key
        o, t = ours[key], theirs[key]
        out.append(("3 KB page, %d client%s, %s: requests/s" % (
            clients, "" if clients == 1 else "s", "kept-alive" if keep else "a new connection each"),
            "%.0f" % o, "%.0f" % t, t / o))
    for key, what, unit in (
            ("kept", "an answer after the first on a kept-alive connection", "ms"),
            ("pictures", "a page and its 48 pictures over 6 kept-alive connections", "ms"),
            ("trickle", "a new client's first byte while 100 clients trickle their heads", "ms"),
            ("idle", "a new client's first byte while 100 idle kept-alive connections are open", "ms"),
            ("crowd", "1,000 requests from 200 clients at once, to the last answer", "ms"),
            ("large", "a 2 GB file", "s"),
            ("memory", "the server's memory (PSS) with 100 idle kept-alive connections", "MB")):
        o, t = ours[key], theirs[key]
        fmt = "%.0f" if key == "crowd" else "%.1f" if key == "memory" else "%.2f"
        out.append((what, (fmt + " %s") % (o, unit), (fmt + " %s") % (t, unit), o / t))
    return out


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    ours, theirs = measure(build)
    print("| Measure | Course server | nginx | Ratio |")
    print("|---|---|---|---|")
    for what, o, t, ratio in rows(ours, theirs):
        print("| %s | %s | %s | %.2f |" % (what, o, t, ratio))


if __name__ == "__main__":
    main()
