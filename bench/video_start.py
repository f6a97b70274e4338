#!/usr/bin/env python3
"""A video's start: from a click on a course page's video link (a real X event) to the video's
first picture on the screen, against the minimal player (bench-minimal-player) started the way the
viewer starts its player, as a program given a window at the player's place, playing the same
video from the same course server. The first video of a session is reported apart from the
others: a player that stays loaded once it has played pays its start only once.

usage: bench/video_start.py BUILD_DIR [VIDEOS] [VIEWER_BUILD_DIR]
       (needs DISPLAY, 1920x1080, a window manager and sound; VIEWER_BUILD_DIR, by default
       BUILD_DIR, holds the viewer measured: another build of it can be put beside the baseline)
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_run import Program, course_server, private_home  # noqa: E402

# On the first module's page at 1920x1080: its "Watch the overview video" link, to fig0101.avi.
VIDEO_LINK = (610, 245)
VIDEO = "c01/fig0101.avi"
# Where the picture is (1152 x 756 at 384, 50 in the window, under the window's title), and a
# rectangle inside it where the video's background shows; its colour, which no page has.
PLAYER = (384, 70, 1152, 756)
WATCHED = (520, 200, 880, 500)
COLOUR = "0c1e30"
TIMEOUT_MS = 15000


def video_start(build, *how):
    out = subprocess.run([os.path.join(build, "bin", "bench-video-start")] +
                         [str(v) for v in WATCHED] + [COLOUR, str(TIMEOUT_MS)] + [str(h) for h in how],
                         capture_output=True, text=True).stdout.strip()
    if out in ("", "timeout"):
        raise RuntimeError("no picture of the video within %d ms" % TIMEOUT_MS)
    return float(out)


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True)


def viewer_starts(build, viewer_build, address, videos):
    """The viewer's video starts in one session: the first, and the others."""
    times = []
    with private_home(address, "video") as env, \
            Program([os.path.join(viewer_build, "bin", "halcyra-viewer")], env) as viewer:
        viewer.wait_for("viewer shown")
        time.sleep(2)
        before = len(viewer.lines)
        xdotool("key", "Next")
        viewer.wait_for("completed mod01", before)
        time.sleep(1.5)
        for _ in range(videos):
            before = len(viewer.lines)
            times.append(video_start(build, "click", *VIDEO_LINK))
            viewer.wait_for("completed mod01", before)  # back on the page that linked it
            time.sleep(1.0)
            xdotool("key", "Escape")
            time.sleep(1.5)
    return times[0], times[1:]


def baseline_starts(build, address, videos):
    player = os.path.join(build, "bin", "bench-minimal-player")
    return [video_start(build, "spawn", "--", player, "{window}", str(PLAYER[2]), str(PLAYER[3]),
                        address + VIDEO) for _ in range(videos)]


def measure(build, sessions=3, videos=4, viewer_build=None):
    """Medians in ms of the viewer's first video of a session, of its later ones, and of the
    baseline; and every figure."""
    firsts, laters, baseline = [], [], []
    with course_server(build) as address:
        for _ in range(sessions):
            first, later = viewer_starts(build, viewer_build or build, address, videos)
            firsts.append(first)
            laters += later
            baseline += baseline_starts(build, address, videos)
    return (statistics.median(firsts), statistics.median(laters), statistics.median(baseline),
            firsts, laters, baseline)


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    videos = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    viewer_build = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else build
    f, l, b, firsts, laters, baseline = measure(build, 3, videos, viewer_build)
    print("video start, click to the first picture, 3 sessions of %d videos (viewer from %s)"
          % (videos, viewer_build))
    print("  first video of a session: median %.0f ms  (%s)" % (f, " ".join("%.0f" % t for t in firsts)))
    print("  later videos:             median %.0f ms  (%s)" % (l, " ".join("%.0f" % t for t in laters)))
    print("  minimal player:           median %.0f ms  (%s)" % (b, " ".join("%.0f" % t for t in baseline)))
    print("  ratios against the minimal player: %.2f (first), %.2f (later)" % (f / b, l / b))


if __name__ == "__main__":
    main()
