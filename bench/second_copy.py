#!/usr/bin/env python3
"""Second copy: from process start to exit, for a circuit exercise whose simulator is already
running, against a minimal C program that does the same channel writes and activation.

usage: bench/second_copy.py BUILD_DIR [RUNS]     (needs DISPLAY and a window manager)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd, env):
    start = time.monotonic()
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.monotonic() - start


def measure(build, runs):
    """Medians of the second copy's and the baseline's run, in seconds."""
    scope = "bench%d" % os.getpid()
    with tempfile.TemporaryDirectory() as home:
        os.chmod(home, 0o700)
        programs = os.path.join(home, "programs", "Orvenco", "Ampliscope")
        os.makedirs(programs)
        os.symlink(os.path.join(build, "bin", "halcyra-sim"), os.path.join(programs, "amplis"))
        env = dict(os.environ, HALCYRA_SESSION=scope, XDG_RUNTIME_DIR=home, APPDATA=home,
                   ProgramFiles=os.path.join(home, "programs"))
        # the running course: its lock held, as the first copy holds it
        lock = subprocess.Popen(["flock", os.path.join(home, "halcyra-viewer-%s.lock" % scope),
                                 "sleep", "600"])
        sim = subprocess.Popen([os.path.join(programs, "amplis")], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        viewer, baseline = [], []
        try:
            for _ in range(runs):
                viewer.append(timed([os.path.join(build, "bin", "halcyra-viewer"), "lab1.ckt"], env))
                baseline.append(timed([os.path.join(build, "bin", "bench-minimal-copy"), scope,
                                       os.path.join(home, "Orvenco/Ampliscope/ZR_CKTS/lab1.ckt")], env))
        finally:
            sim.kill()
            lock.kill()
    return statistics.median(viewer), statistics.median(baseline)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    v, b = measure(build, runs)
    print("second copy, simulator running, %d runs each" % runs)
    print("  viewer:   median %.1f ms" % (v * 1000))
    print("  baseline: median %.1f ms" % (b * 1000))
    print("  ratio:    %.1f" % (v / b))


if __name__ == "__main__":
    main()
