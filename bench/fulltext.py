#!/usr/bin/env python3
"""The search beside the full-text engine a course author would pick instead, on a real manual.

usage: python3 bench/fulltext.py BUILD_DIR [MANUAL_DIR] [--terms FILE]

Turns the HTML manual Debian packages in MANUAL_DIR (default: Python's documentation,
/usr/share/doc/python3.11/html from python3.11-doc) into a course: every page, its folders
joined into its name with "-", as zr_cbt/zr/NAME.zr. Indexes it with halcyra-index (BUILD_DIR/bin)
and with Xapian's omindex (xapian-omega, its defaults, the pages taken as HTML), three runs each,
and searches both for terms taken as printed from the pages: through the search window's own
search (bench-search-terms, the complete index and, for comparison, files.zr and words.zr alone),
and through Xapian's query parser (python3-xapian) as its search page does, every word required,
English stems, as the author's search page would. Prints a Markdown table.

What a page prints is read by this script on its own (Python's HTML parser, not the indexer's): the
title and the text of the body, less scripts, styles, templates and what is the same on every page
(<nav>, <footer>, blocks marked role="navigation"), in NFC with ’ as '. For each term:

- missed: pages that print the term (its words together, in order, each where a word begins, in
  any letter case) and are not found;
- false hits: pages found that do not hold each of its words where a word begins (the search's
  meaning: a page holding a word that begins with each typed word).

Needs: bash scripts/deps.sh bench (xapian-omega, python3-xapian, python3.11-doc).
"""

import html.parser
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import unicodedata

MANUAL = "/usr/share/doc/python3.11/html"
RUNS = 3

# Terms as the manual prints them: version numbers, standards, names of functions and modules,
# options, format codes, and names of people written with letters beyond Latin-1.
TERMS = [
    "3.11", "PEP 8", "IEEE 754", "What's New", "os.path.join", "re.sub", "Hrončok",
    "Łukasz Langa", "__init__", "U+FFFD", "0x10FFFF", "x86-64", "%(asctime)s", "str.format",
    "f-string", "datetime.timedelta", "asyncio.gather", "sys.argv", "--help", "-m", "UTF-8",
    "__name__", "json.dumps", "subprocess.run", "TypeError", "dict.get", "float('nan')",
    "Tkinter", "async def", "C99", "RFC 2822", "Mersenne Twister", "GIL", "Windows", "Unicode",
]


class PageText(html.parser.HTMLParser):
    """The title and the visible text of a page, as a reader sees it."""

    SKIPPED = {"script", "style", "noscript", "template", "nav", "footer"}
    # Elements that stand apart from the text around them on the screen; inline ones (a span of
    # highlighted code, a link) do not.
    BLOCKS = {"address", "article", "aside", "blockquote", "body", "br", "caption", "dd", "details",
              "div", "dl", "dt", "figcaption", "figure", "h1", "h2", "h3", "h4", "h5", "h6",
              "header", "hr", "li", "main", "ol", "p", "pre", "section", "summary", "table",
              "tbody", "td", "tfoot", "th", "thead", "title", "tr", "ul", "img", "input", "button",
              "option", "select", "textarea"}
    VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
            "source", "track", "wbr"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title, self.text = [], []
        self.skipping = []  # the tags of the skipped elements open
        self.in_title = False

    def handle_starttag(self, tag, attrs):
        if tag in self.VOID:
            if tag in self.BLOCKS and not self.skipping:
                self.text.append(" ")
            return
        if self.skipping:
            self.skipping.append(tag)
            return
        roles = dict(attrs).get("role") or ""
        if tag in self.SKIPPED or roles.split()[:1] == ["navigation"] or "hidden" in dict(attrs):
            self.skipping.append(tag)
        elif tag == "title":
            self.in_title = True
        if tag in self.BLOCKS:
            self.text.append(" ")

    def handle_endtag(self, tag):
        if self.skipping:
            if tag in self.skipping:
                while self.skipping and self.skipping.pop() != tag:
                    pass
            return
        if tag == "title":
            self.in_title = False
        if tag in self.BLOCKS:
            self.text.append(" ")

    def handle_data(self, data):
        if self.in_title:
            self.title.append(data)
        elif not self.skipping:
            self.text.append(data)

    def page(self):
        text = " ".join(self.title) + " " + "".join(self.text)
        text = unicodedata.normalize("NFC", text).replace("\u2019", "'")
        return re.sub(r"\s+", " ", text)


def word_start(piece):
    """Where a word begins with the piece: no letter or digit before it."""
    return r"(?<![^\W_])" + re.escape(piece)


def make_course(manual, course):
    pages = os.path.join(course, "zr_cbt", "zr")
    os.makedirs(pages)
    texts = {}
    for folder, dirs, files in os.walk(manual):
        dirs[:] = sorted(d for d in dirs if not d.startswith("_"))
        for name in sorted(files):
            if not name.endswith(".html"):
                continue
            source = os.path.join(folder, name)
            page = os.path.relpath(source, manual)[:-len(".html")].replace(os.sep, "-") + ".zr"
            shutil.copyfile(source, os.path.join(pages, page))
            reader = PageText()
            with open(source, encoding="utf-8", errors="replace") as f:
                reader.feed(f.read())
            texts[page] = reader.page()
    return pages, texts


def timed(command):
    """Runs a command; its wall time and the peak resident memory of its process, in MB."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    if process.returncode != 0:
        sys.exit("%s failed: %s" % (command[0], errors))
    return elapsed, usage.ru_maxrss / 1024


def folder_size(path):
    if os.path.isfile(path):
        return os.path.getsize(path)
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(path) for f in files)


def halcyra_search(build, data, terms, pair=False):
    command = [os.path.join(build, "bin", "bench-search-terms"), data] + (["--pair"] if pair else [])
    answer = subprocess.run(command, input="\n".join(terms) + "\n", capture_output=True,
                            text=True, check=True).stdout.splitlines()
    results = {}
    for term, line in zip(terms, answer):
        fields = line.split("\t")
        results[term] = (float(fields[0]) / 1000, fields[1:])
    return results


def xapian_search(db_path, terms, repeats=21):
    import xapian
    db = xapian.Database(db_path)
    parser = xapian.QueryParser()
    parser.set_database(db)
    parser.set_stemmer(xapian.Stem("english"))
    parser.set_stemming_strategy(xapian.QueryParser.STEM_SOME)
    parser.set_default_op(xapian.Query.OP_AND)
    results = {}
    for term in terms:
        times = []
        for _ in range(repeats):
            start = time.perf_counter()
            enquire = xapian.Enquire(db)
            enquire.set_query(parser.parse_query(term, xapian.QueryParser.FLAG_DEFAULT))
            matches = enquire.get_mset(0, db.get_doccount())
            found = [m.document.get_data() for m in matches]
            times.append((time.perf_counter() - start) * 1000)
        pages = []
        for data in found:
            url = re.search(rb"^url=(.*)$", data, re.M).group(1).decode()
            pages.append(os.path.basename(url))
        results[term] = (statistics.median(times), pages)
    return results


def judge(texts, term, found):
    pieces = term.replace("\u2019", "'").split()
    together = re.compile(r"\s+".join(word_start(p) for p in pieces), re.I)
    each = [re.compile(word_start(p), re.I) for p in pieces]
    printing = {page for page, text in texts.items() if together.search(text)}
    meaning = {page for page, text in texts.items() if all(e.search(text) for e in each)}
    found = set(found)
    return len(printing), len(printing - found), len(found - meaning), len(found & meaning)


def main():
    try:
        import xapian  # noqa: F401
    except ImportError:
        # Debian's Python has Debian's bindings; another Python on the path may not
        if os.path.exists("/usr/bin/python3") and sys.executable != "/usr/bin/python3":
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if not args:
        sys.exit(__doc__)
    build = os.path.abspath(args[0])
    manual = args[1] if len(args) > 1 else MANUAL
    terms = TERMS
    if "--terms" in sys.argv:
        with open(sys.argv[sys.argv.index("--terms") + 1], encoding="utf-8") as f:
            terms = [line.strip() for line in f if line.strip()]
    work = tempfile.mkdtemp(prefix="halcyra-fulltext-")
    try:
        course = os.path.join(work, "course")
        pages, texts = make_course(manual, course)
        megabytes = folder_size(pages) / 1e6
        index = os.path.join(build, "bin", "halcyra-index")
        ours, theirs = [], []
        for run in range(RUNS):
            data = os.path.join(work, "data")
            shutil.rmtree(data, ignore_errors=True)
            ours.append(timed([index, course, data]))
            db = os.path.join(work, "xapian")
            shutil.rmtree(db, ignore_errors=True)
            theirs.append(timed(["omindex", "--db", db, "--url", "/", "--mime-type", "zr:text/html",
                                 pages]))
        our_size = sum(folder_size(os.path.join(data, f))
                       for f in ("files.zr", "words.zr", "fulltext.db"))
        their_size = folder_size(db)

        complete = halcyra_search(build, data, terms)
        pair = halcyra_search(build, data, terms, pair=True)
        xapian = xapian_search(db, terms)

        print("Manual: %s, %d pages, %.1f MB of HTML; %d terms as printed.\n"
              % (manual, len(texts), megabytes, len(terms)))
        print("| Term | pages printing it | complete index: missed / false hits | "
              "files.zr + words.zr: missed / false | omindex: missed / false hits |")
        print("|---|---|---|---|---|")
        totals = {name: [0, 0, 0, 0] for name in ("complete", "pair", "xapian")}
        for term in terms:
            cells = []
            for name, results in (("complete", complete), ("pair", pair), ("xapian", xapian)):
                printing, missed, false, right = judge(texts, term, results[term][1])
                t = totals[name]
                t[0] += missed
                t[1] += false
                t[2] += right
                t[3] += missed > 0
                cells.append("%d / %d" % (missed, false))
            print("| `%s` | %d | %s |" % (term, printing, " | ".join(cells)))
        print()
        print("| Engine | terms missing pages | pages missed | false hits | right hits | "
              "false / right |")
        print("|---|---|---|---|---|---|")
        for name, label in (("complete", "halcyra-index, complete index"),
                            ("pair", "halcyra-index, files.zr + words.zr"),
                            ("xapian", "omindex (Xapian)")):
            missed, false, right, terms_missing = totals[name]
            print("| %s | %d | %d | %d | %d | %.1f %% |"
                  % (label, terms_missing, missed, false, right, 100 * false / max(right, 1)))
        print()
        ours_time = statistics.median(t for t, _ in ours)
        theirs_time = statistics.median(t for t, _ in theirs)
        print("| | halcyra-index | omindex | ratio |")
        print("|---|---|---|---|")
        print("| indexing time (median of %d) | %.2f s | %.2f s | %.2f |"
              % (RUNS, ours_time, theirs_time, ours_time / theirs_time))
        print("| peak memory | %.0f MB | %.0f MB | %.2f |"
              % (max(m for _, m in ours), max(m for _, m in theirs),
                 max(m for _, m in ours) / max(m for _, m in theirs)))
        print("| index size | %.1f MB | %.1f MB | %.2f |"
              % (our_size / 1e6, their_size / 1e6, our_size / their_size))
        ours_search = [complete[t][0] for t in terms]
        theirs_search = [xapian[t][0] for t in terms]
        print("| search time, median over the terms | %.3f ms | %.3f ms | %.2f |"
              % (statistics.median(ours_search), statistics.median(theirs_search),
                 statistics.median(ours_search) / statistics.median(theirs_search)))
        print("| search time, slowest term | %.3f ms (`%s`) | %.3f ms (`%s`) | |"
              % (max(ours_search), terms[ours_search.index(max(ours_search))],
                 max(theirs_search), terms[theirs_search.index(max(theirs_search))]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
