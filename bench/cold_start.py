#!/usr/bin/env python3
"""Cold start: from process start to the contents page loaded and shown.

Runs the viewer and the baseline (a minimal Qt WebEngine program) in turn on the same display: the
viewer from the course server and from nginx serving the same folder, the baseline from nginx, so
that a slow course server shows in the ratio instead of hiding in both sides of it. Prints the
median time of each and the ratios.

usage: bench/cold_start.py BUILD_DIR [RUNS]     (needs DISPLAY; see bench/README.md)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_run import course_server, nginx_course  # noqa: E402


def time_until(cmd, marker, env, timeout=60.0):
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, bufsize=1)
    try:
        for line in proc.stderr:
            if marker in line:
                return time.monotonic() - start
            if time.monotonic() - start > timeout:
                break
        raise RuntimeError("%s never printed %r" % (cmd[0], marker))
    finally:
        proc.kill()
        proc.wait()


def measure(build, runs):
    """Medians of the viewer's cold start from the course server and from nginx and of the
    baseline's from nginx, in seconds, and every run."""
    ours, web, baseline = [], [], []
    with course_server(build) as address, nginx_course(build) as web_address:
        for i in range(runs):
            for times, at, program, marker in (
                    (ours, address, [os.path.join(build, "bin", "halcyra-viewer")], "viewer shown"),
                    (web, web_address, [os.path.join(build, "bin", "halcyra-viewer")], "viewer shown"),
                    (baseline, web_address, [os.path.join(build, "bin", "bench-minimal-webview"),
                                             web_address + "zrg.zr"], "shown")):
                with tempfile.TemporaryDirectory() as home:
                    env = dict(os.environ, HALCYRA_COURSE=at, APPDATA=home,
                               XDG_RUNTIME_DIR=home, HALCYRA_SESSION="bench%d" % i)
                    os.chmod(home, 0o700)
                    times.append(time_until(program, marker, env))
    return (statistics.median(ours), statistics.median(web), statistics.median(baseline),
            ours, web, baseline)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    v, w, b, ours, web, baseline = measure(build, runs)
    print("cold start, %d runs each" % runs)
    print("  viewer, course server: median %.3f s  (%s)" % (v, " ".join("%.2f" % t for t in ours)))
    print("  viewer, nginx:         median %.3f s  (%s)" % (w, " ".join("%.2f" % t for t in web)))
    print("  baseline, nginx:       median %.3f s  (%s)" % (b, " ".join("%.2f" % t for t in baseline)))
    print("  ratios against the baseline: %.2f (course server), %.2f (nginx)" % (v / b, w / b))


if __name__ == "__main__":
    main()
