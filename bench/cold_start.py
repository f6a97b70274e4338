#!/usr/bin/env python3
"""Cold start: from process start to the contents page loaded and shown.

Runs the viewer and the baseline (a minimal Qt WebEngine program) alternately against the same
course server on the same display, and prints the median time of each and their ratio.

usage: bench/cold_start.py BUILD_DIR [RUNS]     (needs DISPLAY; see bench/README.md)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time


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
    """Medians of the viewer's and the baseline's cold start, in seconds, and every run."""
    server = subprocess.Popen([os.path.join(build, "bin", "halcyra-course-server"),
                               os.path.join(build, "demo-course")], stdout=subprocess.PIPE, text=True)
    address = server.stdout.readline().strip()
    viewer_times, baseline_times = [], []
    try:
        for i in range(runs):
            with tempfile.TemporaryDirectory() as home:
                env = dict(os.environ, HALCYRA_COURSE=address, APPDATA=home,
                           XDG_RUNTIME_DIR=home, HALCYRA_SESSION="bench%d" % i)
                os.chmod(home, 0o700)
                viewer_times.append(time_until([os.path.join(build, "bin", "halcyra-viewer")],
                                               "viewer shown", env))
                baseline_times.append(time_until(
                    [os.path.join(build, "bin", "bench-minimal-webview"), address + "zrg.zr"],
                    "shown", env))
    finally:
        server.terminate()
    return (statistics.median(viewer_times), statistics.median(baseline_times),
            viewer_times, baseline_times)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    v, b, viewer_times, baseline_times = measure(build, runs)
    print("cold start, %d runs each" % runs)
    print("  viewer:   median %.3f s  (%s)" % (v, " ".join("%.2f" % t for t in viewer_times)))
    print("  baseline: median %.3f s  (%s)" % (b, " ".join("%.2f" % t for t in baseline_times)))
    print("  ratio:    %.2f" % (v / b))


if __name__ == "__main__":
    main()
