#!/usr/bin/env python3
"""Memory of the whole process tree (the program and its web engine helpers), as proportional set
size, 4 s after the contents page is shown; and again after each secondary window has been opened
and closed and one video played to its end, the course served by the course server and by nginx.
The baseline is the minimal web view showing the same page from nginx: the contents page, then
the module page the viewer ends on.

usage: bench/memory.py BUILD_DIR [RUNS]     (needs DISPLAY, 1920x1080, a window manager, sound)
"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_run import Program, course_server, key_to_screen, nginx_course, private_home  # noqa: E402

SETTLE = 4.0
# On the first module's page at 1920x1080: its "Watch the overview video" link.
VIDEO_LINK = (610, 245)


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        found.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return found


def tree_pss_mb(pid):
    """The proportional set size of the process and all its descendants, in MB."""
    total, todo = 0, [pid]
    while todo:
        p = todo.pop()
        todo.extend(children(p))
        try:
            with open("/proc/%d/smaps_rollup" % p) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total / 1024.0


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True)


def use_every_window(build, viewer):
    """Each secondary window opened and closed through its keys, then one video played through."""
    for key, name in (("alt_s", "Search"), ("alt_t", "History")):
        key_to_screen(build, key, 10000, "active", name)
        time.sleep(0.5)
        before = len(viewer.lines)
        xdotool("key", "alt+c")
        viewer.wait_for("completed zrg.zr", before)
        time.sleep(1.5)
    # The keyword index opens from the search window.
    key_to_screen(build, "alt_s", 10000, "active", "Search")
    time.sleep(0.5)
    key_to_screen(build, "alt_i", 10000, "active", "Index")
    time.sleep(0.5)
    before = len(viewer.lines)
    xdotool("key", "alt+c")
    viewer.wait_for("completed zrg.zr", before)
    time.sleep(1.5)
    # Page Down to the first module's page, and its video played to its end.
    before = len(viewer.lines)
    xdotool("key", "Next")
    viewer.wait_for("completed mod01", before)
    time.sleep(1.5)
    before = len(viewer.lines)
    xdotool("mousemove", str(VIDEO_LINK[0]), str(VIDEO_LINK[1]), "click", "1")
    viewer.wait_for("video view closed", before, timeout=60)


def viewer_memory(build, address, tag):
    """The viewer's tree's PSS with the contents page shown, and after every window was used."""
    with private_home(address, tag) as env, \
            Program([os.path.join(build, "bin", "halcyra-viewer")], env) as viewer:
        viewer.wait_for("viewer shown")
        time.sleep(SETTLE)
        shown = tree_pss_mb(viewer.proc.pid)
        use_every_window(build, viewer)
        time.sleep(SETTLE)
        return shown, tree_pss_mb(viewer.proc.pid)


def measure(build, runs):
    """Medians in MB: the viewer from the course server (contents page shown, every window
    used), the same from nginx, and the baseline from nginx (contents page, then the page the
    viewer ends on)."""
    figures = {key: [] for key in ("shown", "used", "web_shown", "web_used", "base", "base_turned")}
    with course_server(build) as address, nginx_course(build) as web_address:
        for _ in range(runs):
            shown, used = viewer_memory(build, address, "mem")
            figures["shown"].append(shown)
            figures["used"].append(used)
            shown, used = viewer_memory(build, web_address, "memweb")
            figures["web_shown"].append(shown)
            figures["web_used"].append(used)
            # The baseline shows the contents page, then turns to the page the viewer ended on.
            with private_home(web_address, "membase") as env, \
                    Program([os.path.join(build, "bin", "bench-minimal-webview"),
                             web_address + "zrg.zr", web_address + "mod01g.zr"], env) as view:
                view.wait_for("shown")
                time.sleep(SETTLE)
                figures["base"].append(tree_pss_mb(view.proc.pid))
                xdotool("key", "Next")
                time.sleep(SETTLE)
                figures["base_turned"].append(tree_pss_mb(view.proc.pid))
    return {key: statistics.median(values) for key, values in figures.items()}


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    m = measure(build, runs)
    print("memory of the process tree (PSS), %d runs" % runs)
    for label, key, base in (("contents page shown, course server", "shown", "base"),
                             ("contents page shown, nginx        ", "web_shown", "base"),
                             ("every window used, course server  ", "used", "base_turned"),
                             ("every window used, nginx          ", "web_used", "base_turned")):
        print("  %s: %.0f MB against %.0f MB, ratio %.2f" % (label, m[key], m[base], m[key] / m[base]))


if __name__ == "__main__":
    main()
