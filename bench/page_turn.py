#!/usr/bin/env python3
"""A page turn: from a Page Down press (a real X event) to the next page painted on the screen,
against a minimal web view turning to the same pages by setUrl on the same key. The viewer turns
pages from the course server and from nginx serving the same folder, the baseline from nginx.

usage: bench/page_turn.py BUILD_DIR [TURNS]     (needs DISPLAY, 1920x1080, and a window manager)
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_run import Program, course_server, key_to_screen, nginx_course, private_home  # noqa: E402

# The heading and first lines of a page, below any toolbar, where consecutive pages differ.
REGION = ("paint", 520, 80, 880, 220)
SETTLE = 1.5  # the viewer's work after a page (its links, the history) is not part of the turn


def viewer_turns(build, address, turns):
    """The viewer's turn times, and the page each turn went to."""
    times, pages = [], []
    with private_home(address, "turn") as env, \
            Program([os.path.join(build, "bin", "halcyra-viewer")], env) as viewer:
        viewer.wait_for("viewer shown")
        time.sleep(2)
        # Into the module's ordinary pages: its first two pages forward to pages of their own.
        for _ in range(3):
            key_to_screen(build, "page_down", 5000, *REGION)
            time.sleep(SETTLE)
        for _ in range(turns):
            before = len(viewer.lines)
            times.append(key_to_screen(build, "page_down", 5000, *REGION))
            pages.append(viewer.lines[viewer.wait_for("completed", before)].split()[-1])
            time.sleep(SETTLE)
    return times, pages


def baseline_turns(build, address, pages):
    times = []
    with private_home(address, "turnbase") as env, \
            Program([os.path.join(build, "bin", "bench-minimal-webview"), address + "zrg.zr"] +
                    [address + p for p in pages], env) as view:
        view.wait_for("shown")
        time.sleep(2)
        for _ in pages:
            times.append(key_to_screen(build, "page_down", 5000, *REGION))
            time.sleep(SETTLE)
    return times


def measure(build, turns):
    """Medians of the viewer's page turn from the course server and from nginx and of the
    baseline's from nginx, in milliseconds, and every turn."""
    with course_server(build) as address, nginx_course(build) as web_address:
        ours, pages = viewer_turns(build, address, turns)
        web, _ = viewer_turns(build, web_address, turns)
        baseline = baseline_turns(build, web_address, pages)
    return (statistics.median(ours), statistics.median(web), statistics.median(baseline), ours, web,
            baseline)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    turns = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    v, w, b, ours, web, baseline = measure(build, turns)
    print("page turn, %d turns each" % turns)
    print("  viewer, course server: median %.1f ms  (%s)" % (v, " ".join("%.0f" % t for t in ours)))
    print("  viewer, nginx:         median %.1f ms  (%s)" % (w, " ".join("%.0f" % t for t in web)))
    print("  baseline, nginx:       median %.1f ms  (%s)" % (b, " ".join("%.0f" % t for t in baseline)))
    print("  ratios against the baseline: %.2f (course server), %.2f (nginx)" % (v / b, w / b))


if __name__ == "__main__":
    main()
