#!/usr/bin/env python3
"""Every benchmark of the project, each figure a median with its ratio against its baseline.

usage: bench/report.py BUILD_DIR      (needs DISPLAY and a window manager; see bench/README.md)

Prints a Markdown table, ready for the README's performance section, and the machine it ran on.
"""

import json
import os
import platform
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cold_start  # noqa: E402
import memory  # noqa: E402
import page_turn  # noqa: E402
import second_copy  # noqa: E402
import window_switch  # noqa: E402

# search-bench's pairs: the measure, its benchmark, its baseline's benchmark and what that is
SEARCH_PAIRS = [
    ("files.zr loaded (12,400 pages)", "BM_LoadFiles", "BM_SplitLines/files",
     "a plain reader splitting every line at its tabs"),
    ("words.zr loaded (12,400 words, 40 pages each)", "BM_LoadWords", "BM_SplitLines/words",
     "a plain reader splitting every line at its tabs"),
    ("history titles (12,400 records)", "BM_HistoryTitles", "BM_HistoryTitlesLiteral",
     "every record against every page name"),
    ("history titles again, files.zr unchanged (12,400 records)", "BM_HistoryTitlesKeptNames",
     "BM_HistoryTitlesLiteral", "every record against every page name"),
    ("one-word search", "BM_Search/one_word", "BM_SearchLiteral/one_word",
     "the literal search"),
    ("two-word search", "BM_Search/two_words", "BM_SearchLiteral/two_words",
     "the literal search"),
    ("index rebuilt for one letter, list refilled", "BM_IndexRebuild", "BM_IndexRebuildLiteral",
     "the literal scan alone"),
]


def search_medians(build):
    out = subprocess.run([os.path.join(build, "bin", "search-bench"), "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            # milliseconds, as the benchmarks report; a fixed iteration count is not part of the name
            medians[b["run_name"].split("/iterations:")[0]] = b["real_time"]
    return medians


def machine():
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return "%s, %d cores, %s %s" % (cpu, os.cpu_count() or 0, platform.system(), platform.release())


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    rows = []
    v, b, _, _ = cold_start.measure(build, 15)
    rows.append(("cold start: process start to the contents page shown (15 runs)", "%.0f ms" % (v * 1000),
                 "%.0f ms" % (b * 1000), v / b, "a minimal Qt WebEngine program showing the same page"))
    shown, used, base, base_turned = memory.measure(build, 3)
    rows.append(("memory of the process tree (PSS), contents page shown 4 s (3 runs)", "%.0f MB" % shown,
                 "%.0f MB" % base, shown / base, "the minimal web view showing the same page"))
    rows.append(("memory of the process tree (PSS), after each secondary window and one video (3 runs)",
                 "%.0f MB" % used, "%.0f MB" % base_turned, used / base_turned,
                 "the minimal web view, turned to the same page"))
    v, b, _, _ = page_turn.measure(build, 9)
    rows.append(("page turn: Page Down (X event) to the next page painted (9 turns)", "%.0f ms" % v,
                 "%.0f ms" % b, v / b, "the minimal web view turning to the same pages by setUrl"))
    first, later = window_switch.measure(build, 6)
    rows.append(("opening the search window: Alt+S (X event) to shown and active, beyond the two "
                 "one-second waits (5 openings after the first)", "%.0f ms" % statistics.median(later),
                 "0 ms", float("nan"), "the waits alone; the first opening, which fills the tables: "
                 "%.0f ms" % first))
    v, b = second_copy.measure(build, 15)
    rows.append(("second copy, its simulator running, start to exit (15 runs)", "%.1f ms" % (v * 1000),
                 "%.1f ms" % (b * 1000), v / b, "a minimal C program doing the same channel writes and activation"))
    medians = search_medians(build)
    for what, fast, base, baseline in SEARCH_PAIRS:
        f, s = medians[fast], medians[base]
        rows.append((what + " (5 repetitions)", "%.2f ms" % f, "%.2f ms" % s, f / s, baseline))

    out = subprocess.run([os.path.join(build, "bin", "index-bench"), "--benchmark_repetitions=3",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    costly = {"page:0": "a page of 4.8 MB of text full of '&' that begin no reference",
              "page:1": "a page of 50 MB"}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        if b["run_name"].startswith("BM_IndexToolOnGeneratedCourse"):
            rows.append(("halcyra-index, the whole program, on the generated course (3 runs): speed",
                         "%.0f pages/s" % b["items_per_second"], "-", float("nan"),
                         "none: the indexer's own speed"))
            rows.append(("halcyra-index, the whole program, on the generated course (3 runs): peak memory",
                         "%.0f MB" % b["peak_MB"], "-", float("nan"), "none"))
            continue
        if b["run_name"].startswith("BM_IndexCourse"):
            rows.append(("halcyra-index on a generated course of 12,400 pages (3 repetitions)",
                         "%.0f pages/s" % b["items_per_second"], "-", float("nan"),
                         "none: the indexer's own speed"))
            continue
        page = next((costly[k] for k in costly if "/" + k in b["run_name"]), None)
        if page is None:
            continue
        rows.append(("halcyra-index, the whole program, on %s (3 runs): time" % page,
                     "%.2f s (%.1f MB/s)" % (b["real_time"] / 1000, b["MB_per_s"]), "-",
                     float("nan"), "none: the indexer's own speed"))
        rows.append(("halcyra-index, the whole program, on %s (3 runs): peak memory" % page,
                     "%.0f MB" % b["peak_MB"], "%.1f MB" % b["page_MB"], b["peak_per_page_MB"],
                     "the page's own size"))

    print("Machine: %s" % machine())
    print()
    print("| Measure | Median | Baseline median | Ratio | Baseline |")
    print("|---|---|---|---|---|")
    for what, fig, base, ratio, baseline in rows:
        shown = "-" if ratio != ratio else "%.3g" % ratio  # no ratio against a zero baseline
        print("| %s | %s | %s | %s | %s |" % (what, fig, base, shown, baseline))


if __name__ == "__main__":
    main()
