#!/usr/bin/env python3
"""Every benchmark of the project, each figure a median with its ratio against its baseline.

usage: bench/report.py BUILD_DIR      (needs DISPLAY and a window manager; see bench/README.md)

Prints a Markdown table, ready for docs/performance.md, and the machine it ran on.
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
import serving  # noqa: E402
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
    ("one-word search of the complete index, a beginning found on nearly every page",
     "BM_CompleteSearch/one_word", "BM_PairSearch/one_word",
     "the pair's search on the same pages, lines made as the window makes them"),
    ("two-word search of the complete index, beginnings found on nearly every page",
     "BM_CompleteSearch/two_words", "BM_PairSearch/two_words",
     "the pair's search on the same pages, lines made as the window makes them"),
    ("one-word search of the complete index, ranked (a beginning found on 1,570 pages)",
     "BM_CompleteSearch/one_word_ranked", "BM_PairSearch/one_word_ranked",
     "the pair's search on the same pages, lines made as the window makes them"),
    ("two-word search of the complete index, ranked (beginnings found on 1,505 pages)",
     "BM_CompleteSearch/two_words_ranked", "BM_PairSearch/two_words_ranked",
     "the pair's search on the same pages, lines made as the window makes them"),
    ("one-word search of the complete index, a whole word of 40 pages",
     "BM_CompleteSearch/one_whole_word", "BM_PairSearch/one_whole_word",
     "the pair's search on the same pages, lines made as the window makes them"),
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


def search_ms(figure):
    # a search of one page list takes microseconds: three places, not none
    return ("%.2f ms" if figure >= 0.1 else "%.3f ms") % figure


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


def nginx_version():
    out = subprocess.run(["nginx", "-v"], capture_output=True, text=True).stderr
    return out.strip().split("/")[-1]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    rows = []
    v, w, b, _, _, _ = cold_start.measure(build, 15)
    for figure, server in ((v, "the course server"), (w, "nginx")):
        rows.append(("cold start: process start to the contents page shown, course from %s (15 runs)"
                     % server, "%.0f ms" % (figure * 1000), "%.0f ms" % (b * 1000), figure / b,
                     "a minimal Qt WebEngine program showing the same page from nginx"))
    m = memory.measure(build, 3)
    for key, base, what in (("shown", "base", "contents page shown 4 s"),
                            ("used", "base_turned", "after each secondary window and one video")):
        for prefix, server in (("", "the course server"), ("web_", "nginx")):
            rows.append(("memory of the process tree (PSS), %s, course from %s (3 runs)"
                         % (what, server), "%.0f MB" % m[prefix + key], "%.0f MB" % m[base],
                         m[prefix + key] / m[base],
                         "the minimal web view showing the same page%s from nginx"
                         % (", turned to it" if base == "base_turned" else "")))
    v, w, b, _, _, _ = page_turn.measure(build, 9)
    for figure, server in ((v, "the course server"), (w, "nginx")):
        rows.append(("page turn: Page Down (X event) to the next page painted, course from %s (9 turns)"
                     % server, "%.0f ms" % figure, "%.0f ms" % b, figure / b,
                     "the minimal web view turning to the same pages by setUrl, from nginx"))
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
        rows.append((what + " (5 repetitions)", search_ms(f), search_ms(s), f / s, baseline))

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

    for name, by in serving.measure(build).items():
        for what, figure, base, ratio in serving.ratios(by):
            rows.append(("course server beside nginx, lighttpd and h2o on the same folder: %s, %s "
                         "(best of 2 rounds)" % (name, what), figure, base, ratio,
                         "the best of the three, the same client (ratio above 1: worse)"))

    print("Machine: %s" % machine())
    print()
    print("| Measure | Median | Baseline median | Ratio | Baseline |")
    print("|---|---|---|---|---|")
    for what, fig, base, ratio, baseline in rows:
        shown = "-" if ratio != ratio else "%.3g" % ratio  # no ratio against a zero baseline
        print("| %s | %s | %s | %s | %s |" % (what, fig, base, shown, baseline))


if __name__ == "__main__":
    main()
