#!/usr/bin/env python3
"""The course server beside the web servers a school would pick instead (nginx, lighttpd and h2o,
bench/peers.py) on the same folder, measured by the same clients in one run, the servers taking
turns on each measure: with wrk, requests per second, the median and 99th percentile latency and
the server's CPU time per request for a 3 KB page and a 60 KB picture at 1, 8, 64 and 256
connections, kept alive and a new connection for each request; a 1 GB file (bench-http-probe); the
server's memory (PSS) with 1,000 idle kept-alive connections and with 1,000 clients that read
nothing of their answer (the 1 GB file). All on every processor, then with each server on two
(`taskset`, the clients on others).

usage: bench/serving.py BUILD_DIR [ROUNDS]   (the peers and wrk: bash scripts/deps.sh bench)

Each figure is the best of ROUNDS (2) rounds; each ratio is our figure against the best peer's,
written so that above 1 is worse than the best peer.
"""

import os
import re
import resource
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402
from memory import children, tree_pss_mb  # noqa: E402

PAGE = "/zr_cbt/zr/page3k.zr"
PICTURE = "/zr_cbt/zr/picture60k.png"
LARGE = "/zr_cbt/zr/large.avi"
LARGE_BYTES = 1024 ** 3
PEERS = ("nginx", "lighttpd", "h2o")
SERVERS = ("ours",) + PEERS
SECONDS = 3


def make_folder(root):
    """A course folder: a 3 KB page, a 60 KB picture and a 1 GB file, all read from memory (the
    large one sparse), so that the disk is no part of the figures."""
    pages = os.path.join(root, "zr_cbt", "zr")
    os.makedirs(pages)
    with open(os.path.join(pages, "zra.zr"), "w") as f:
        f.write("<html><body>contents</body></html>\n")
    with open(os.path.join(pages, "page3k.zr"), "w") as f:
        f.write(("<!DOCTYPE html><html><body>" + "<p>A course page of three kilobytes.</p>" * 80)[:3000]
                + "</body></html>\n")
    with open(os.path.join(pages, "picture60k.png"), "wb") as f:
        f.write(bytes((j * 7) % 251 for j in range(60 * 1024)))
    with open(os.path.join(pages, "large.avi"), "wb") as f:
        f.truncate(LARGE_BYTES)


def cpu_seconds(pid):
    """The CPU time of a process and all its descendants so far."""
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        todo.extend(children(p))
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError, ValueError):
            pass
    return total / os.sysconf("SC_CLK_TCK")


def microseconds(text):
    value, unit = float(re.match(r"([\d.]+)", text).group(1)), re.sub(r"[\d.]", "", text)
    return value * {"us": 1, "ms": 1000, "s": 1e6}[unit]


def wrk(port, path, connections, keep_alive, pid, cpus):
    cmd = peers.pinned(cpus) + ["wrk", "-t", str(min(connections, 4)), "-c", str(connections),
                                "-d", "%ds" % SECONDS, "--latency", "http://127.0.0.1:%d%s" % (port, path)]
    if not keep_alive:
        cmd[len(peers.pinned(cpus)) + 1:len(peers.pinned(cpus)) + 1] = ["-H", "Connection: close"]
    before = cpu_seconds(pid)
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    used = cpu_seconds(pid) - before
    requests = int(re.search(r"(\d+) requests in", out).group(1))
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)|Socket errors: (.*)", out)
    return {"rate": float(re.search(r"Requests/sec:\s*([\d.]+)", out).group(1)),
            "p50": microseconds(re.search(r"^\s*50%\s+(\S+)", out, re.M).group(1)),
            "p99": microseconds(re.search(r"^\s*99%\s+(\S+)", out, re.M).group(1)),
            "cpu": used / max(requests, 1) * 1e6, "errors": errors.group(0) if errors else ""}


def download(build, port, pid):
    before = cpu_seconds(pid)
    out = subprocess.run([os.path.join(build, "bin", "bench-http-probe"), "download", str(port), LARGE],
                         check=True, capture_output=True, text=True).stdout
    return {"time": float(out.strip()), "cpu": (cpu_seconds(pid) - before) / 3}


def held_memory(port, pid, slow):
    """The server's PSS with 1,000 connections open: idle after one answer each, or each asking for
    the 1 GB file and reading none of it (a small receive buffer, so the system holds little)."""
    held = []
    try:
        for _ in range(1000):
            s = socket.socket()
            if slow:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            s.connect(("127.0.0.1", port))
            path = LARGE if slow else PAGE
            s.sendall(("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % (path, port)).encode())
            if not slow:
                reply = b""
                while b"</html>" not in reply:
                    reply += s.recv(65536)
            held.append(s)
        time.sleep(0.5)
        return {"memory": tree_pss_mb(pid)}
    finally:
        for s in held:
            s.close()


def rows_of_measures():
    out = []
    for path, what in ((PAGE, "3 KB page"), (PICTURE, "60 KB picture")):
        for connections in (1, 8, 64, 256):
            for keep in (True, False):
                out.append(("wrk", path, connections, keep, "%s, %d connection%s, %s" % (
                    what, connections, "" if connections == 1 else "s",
                    "kept alive" if keep else "a new one each request")))
    out.append(("download", None, 0, False, "a 1 GB file"))
    out.append(("idle", None, 0, False, "memory with 1,000 idle kept-alive connections"))
    out.append(("slow", None, 0, False, "memory with 1,000 clients that read nothing"))
    return out


def better(kind, a, b):
    """The better of two rounds' figures."""
    if a is None:
        return b
    if kind == "wrk":
        return a if a["rate"] >= b["rate"] else b
    key = "time" if kind == "download" else "memory"
    return a if a[key] <= b[key] else b


def measure(build, cpus=None, client_cpus=None, rounds=2):
    """{measure's name: {server: figures}}, the servers taking turns on each measure."""
    workers = len(os.sched_getaffinity(0)) if cpus is None else len(cpus.split(","))
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o755)
        make_folder(folder)
        for kind, path, connections, keep, name in rows_of_measures():
            results[name] = {}
            for _ in range(rounds):
                for server in SERVERS:
                    if server == "ours":
                        started = peers.course_server(build, folder, cpus)
                    else:
                        started = peers.peer(server, folder, workers, cpus)
                    with started as (process, port):
                        if kind == "wrk":
                            got = wrk(port, path, connections, keep, process.pid, client_cpus)
                        elif kind == "download":
                            got = download(build, port, process.pid)
                        else:
                            got = held_memory(port, process.pid, kind == "slow")
                    results[name][server] = better(kind, results[name].get(server), got)
    return results


def ratios(by):
    """(what, our figure, the best peer's, ratio) for one measure: above 1 is worse."""
    ours, out = by["ours"], []
    for key, what, unit, higher_is_better in (("rate", "requests/s", "/s", True),
                                              ("p50", "p50", " us", False),
                                              ("p99", "p99", " us", False),
                                              ("cpu", "CPU per request", " us", False),
                                              ("time", "time", " s", False),
                                              ("memory", "memory (PSS)", " MB", False)):
        if key not in ours:
            continue
        pick = max if higher_is_better else min
        best = pick(PEERS, key=lambda p: by[p][key])
        ratio = by[best][key] / ours[key] if higher_is_better else ours[key] / by[best][key]
        out.append((what, "%.4g%s" % (ours[key], unit), "%s %.4g%s" % (best, by[best][key], unit),
                    ratio))
    return out


def table(results, title):
    lines = ["%s" % title, "",
             "| Measure | Ours | Best peer | Ratio requests/s | Ratio p50 | Ratio p99 | Ratio CPU per request |",
             "|---|---|---|---|---|---|---|"]
    for name, by in results.items():
        ours = by["ours"]
        if "rate" in ours:
            best = max(PEERS, key=lambda p: by[p]["rate"])
            ratios = [by[best]["rate"] / ours["rate"]] + [
                ours[k] / min(by[p][k] for p in PEERS) for k in ("p50", "p99", "cpu")]
            lines.append("| %s | %.0f/s, p50 %.0f us, p99 %.0f us, %.1f us CPU | %s: %.0f/s | %s |" % (
                name, ours["rate"], ours["p50"], ours["p99"], ours["cpu"], best, by[best]["rate"],
                " | ".join("%.2f" % r for r in ratios)))
        elif "time" in ours:
            best = min(PEERS, key=lambda p: by[p]["time"])
            lines.append("| %s | %.2f s, %.2f s CPU | %s: %.2f s | %.2f | | | %.2f |" % (
                name, ours["time"], ours["cpu"], best, by[best]["time"],
                ours["time"] / by[best]["time"], ours["cpu"] / min(by[p]["cpu"] for p in PEERS)))
        else:
            best = min(PEERS, key=lambda p: by[p]["memory"])
            lines.append("| %s | %.1f MB | %s: %.1f MB | %.2f | | | |" % (
                name, ours["memory"], best, by[best]["memory"], ours["memory"] / by[best]["memory"]))
    return "\n".join(lines)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    # A thousand connections held at once, and their servers' own.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 65536), hard))
    processors = sorted(os.sched_getaffinity(0))
    print("Peers: " + ", ".join("%s %s" % (p, peers.version(p)) for p in PEERS))
    print("Load average before: %s" % open("/proc/loadavg").read().split()[:3])
    print()
    print(table(measure(build, rounds=rounds), "On all %d processors" % len(processors)))
    print()
    two = "%d,%d" % (processors[0], processors[1])
    clients = ",".join(str(p) for p in processors[2:6])
    print(table(measure(build, two, clients, rounds), "On two processors (taskset -c %s; the clients "
                "on %s)" % (two, clients)))
    print()
    print("Load average after: %s" % open("/proc/loadavg").read().split()[:3])


if __name__ == "__main__":
    main()
