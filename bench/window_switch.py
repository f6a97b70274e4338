#!/usr/bin/env python3
"""Opening the search window: from an Alt+S press (a real X event) to the search window shown and
active, less the two one-second waits the switch is made of (the viewer's state handed over, and
the search page's completion). What is left is the overhead. The first opening also fills the
search tables; later ones show the window again.

usage: bench/window_switch.py BUILD_DIR [OPENINGS]     (needs DISPLAY and a window manager)
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_run import Program, course_server, key_to_screen, private_home  # noqa: E402

REQUIRED_WAITS_MS = 2000


def measure(build, openings):
    """The first opening's overhead and those of the later ones, in milliseconds."""
    overheads = []
    with course_server(build) as address, private_home(address, "switch") as env, \
            Program([os.path.join(build, "bin", "halcyra-viewer")], env) as viewer:
        viewer.wait_for("viewer shown")
        time.sleep(2)
        for _ in range(openings):
            overheads.append(key_to_screen(build, "alt_s", 10000, "active", "Search") -
                             REQUIRED_WAITS_MS)
            time.sleep(0.5)
            before = len(viewer.lines)
            subprocess.run(["xdotool", "key", "alt+c"], check=True)
            viewer.wait_for("completed zrg.zr", before)
            time.sleep(2)
    return overheads[0], overheads[1:]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    openings = int(sys.argv[2]) if len(sys.argv) > 2 else 6
    first, later = measure(build, openings)
    print("opening the search window: overhead beyond the two one-second waits")
    print("  first opening:  %.0f ms" % first)
    print("  later openings: median %.0f ms  (%s)" % (statistics.median(later),
                                                    " ".join("%.0f" % t for t in later)))


if __name__ == "__main__":
    main()
