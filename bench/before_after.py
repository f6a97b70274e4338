#!/usr/bin/env python3
"""Two builds of the viewer measured in one run, round by round in turn, so that the machine's
drift between runs falls on both alike: cold start, page turn, the search window's opening and
memory, each beside its baseline measured in the same rounds. Prints a Markdown table.

usage: bench/before_after.py BEFORE_BUILD_DIR AFTER_BUILD_DIR [ROUNDS]
       (needs what the scripts it runs need; see bench/README.md)

A build directory needs only `bin/` and `demo-course/`: a copy of them kept from before a change
is a "before" build.
"""

import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cold_start  # noqa: E402
import memory  # noqa: E402
import page_turn  # noqa: E402
import window_switch  # noqa: E402


def rounds_of(measure, builds, rounds):
    """Each build's results of `measure`, the builds taking turns round by round."""
    results = {build: [] for build in builds}
    for _ in range(rounds):
        for build in builds:
            results[build].append(measure(build))
    return results


def main():
    before, after = (os.path.abspath(b) for b in sys.argv[1:3])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    builds = (before, after)
    rows = []

    def row(label, unit, values, baseline):
        b, a = statistics.median(values[before]), statistics.median(values[after])
        base = statistics.median(baseline) if baseline else None
        ratio = (lambda v: "%.2f" % (v / base)) if base else (lambda v: "-")
        rows.append("| %s | %.0f %s | %.0f %s | %s | %s | %s |" % (
            label, b, unit, a, unit, "%.0f %s" % (base, unit) if base else "-", ratio(b), ratio(a)))

    # cold start: every run of both servers; the baseline's runs of both builds' rounds
    cold = rounds_of(lambda b: cold_start.measure(b, 5), builds, rounds)
    for index, server in ((3, "course server"), (4, "nginx")):
        row("cold start, %s (%d runs)" % (server, 5 * rounds), "ms",
            {b: [t * 1000 for r in cold[b] for t in r[index]] for b in builds},
            [t * 1000 for b in builds for r in cold[b] for t in r[5]])

    turns = rounds_of(lambda b: page_turn.measure(b, 9), builds, rounds)
    for index, server in ((3, "course server"), (4, "nginx")):
        row("page turn, %s (%d turns)" % (server, 9 * rounds), "ms",
            {b: [t for r in turns[b] for t in r[index]] for b in builds},
            [t for b in builds for r in turns[b] for t in r[5]])

    switches = rounds_of(lambda b: window_switch.measure(b, 6), builds, rounds)
    row("search window beyond the two waits (%d openings after the first)" % (5 * rounds), "ms",
        {b: [t for r in switches[b] for t in r[1]] for b in builds}, None)

    used = rounds_of(lambda b: memory.measure(b, 1), builds, max(1, rounds // 2))
    for key, base, label in (("shown", "base", "memory, contents page shown, course server"),
                             ("used", "base_turned",
                              "memory after every secondary window and a video, course server"),
                             ("web_used", "base_turned",
                              "memory after every secondary window and a video, nginx")):
        row(label, "MB", {b: [m[key] for m in used[b]] for b in builds},
            [m[base] for b in builds for m in used[b]])

    print("| Measure | Before | After | Baseline | Ratio before | Ratio after |")
    print("|---|---|---|---|---|---|")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
