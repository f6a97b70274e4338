#!/usr/bin/python3
"""What Orca says of the running viewer as a blind trainee uses it: keys sent through the X server,
the phrases Orca spoke read from its debug file. The course's page titles and link texts come from
the demo course's own files; the pages the viewer showed from its log. Prints each finding; exits
1 when one is wrong.

usage: orca_check.py     (HALCYRA_ORCA_LOG: Orca's debug file; HALCYRA_VIEWER_LOG: the viewer's log;
                          HALCYRA_COURSE: the demo course; the viewer starting on DISPLAY)
"""

import html
import html.parser
import os
import re
import subprocess
import sys
import time

ORCA_LOG = os.environ["HALCYRA_ORCA_LOG"]
VIEWER_LOG = os.environ["HALCYRA_VIEWER_LOG"]
PAGES = os.path.join(os.environ["HALCYRA_COURSE"], "zr_cbt", "zr")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\})?\s*$")
FOUND = re.compile(r"Found: +(\d+) (page|word)s?\b")
failures = []


def check(ok, what):
    print("%s %s" % ("ok  " if ok else "FAIL", what))
    if not ok:
        failures.append(what)
    return ok


def log_lines():
    with open(ORCA_LOG, encoding="utf-8", errors="replace") as log:
        return log.read().splitlines()


class Speech:
    """What Orca says, and where it takes the focus to be, from now on."""

    def __init__(self):
        self.start = len(log_lines())

    def phrases(self):
        return [m.group(1) for m in map(SPOKEN.search, log_lines()[self.start:]) if m]

    def until(self, wanted, timeout=20.0):
        """The first phrase said since that `wanted` accepts, waiting for it; else None."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for phrase in self.phrases():
                if wanted(phrase):
                    return phrase
            time.sleep(0.1)
        print("     Orca said: %r" % self.phrases())
        return None

    def until_focus(self, role, name, timeout=20.0):
        """Waits until Orca takes the focus to be on the object named; True once it does."""
        wanted = "locusOfFocus: [%s | %s]" % (role, name)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if any(wanted in line for line in log_lines()[self.start:]):
                return True
            time.sleep(0.1)
        print("     Orca did not take the focus to be on %s %r" % (role, name))
        return False


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def completed_pages():
    with open(VIEWER_LOG, encoding="utf-8", errors="replace") as log:
        return re.findall(r"halcyra\.viewer\.pageload: completed (\S+)", log.read())


class Page(html.parser.HTMLParser):
    """A course page's title and its links' texts, in document order."""

    def __init__(self, name):
        super().__init__()
        self.title, self.links, self._in = "", [], None
        with open(os.path.join(PAGES, name), encoding="utf-8") as f:
            self.feed(f.read())

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "a"):
            self._in = tag
            if tag == "a":
                self.links.append("")

    def handle_endtag(self, tag):
        if tag == self._in:
            self._in = None

    def handle_data(self, data):
        if self._in == "title":
            self.title += data
        elif self._in == "a":
            self.links[-1] += data


def next_page_prepared(timeout=20.0):
    """Waits until the viewer has prepared the page after the one it completed last."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        with open(VIEWER_LOG, encoding="utf-8", errors="replace") as log:
            steps = re.findall(r"halcyra\.viewer\.(?:pageload: completed|nextpage: prepared) ",
                               log.read())
        if steps and steps[-1].endswith("prepared "):
            return
        time.sleep(0.1)
    print("     the viewer prepared no next page")


def title_of(page):
    return html.unescape(Page(page).title).strip()


def page_announced(speech, what):
    """The page the viewer completed last, once Orca has said its title as a document's."""
    said = speech.until(lambda p: p.endswith("document web."))
    page = completed_pages()[-1] if completed_pages() else None
    title = title_of(page) if page else None
    check(said is not None and said == "%s document web." % title,
          "%s: the page's title is spoken (%r, the page %s is %r)" % (what, said, page, title))
    return said


def link_on_tab(index, text):
    speech = Speech()
    key("Tab")
    said = speech.until(lambda p: p.endswith(" link."))
    return check(said is not None and re.fullmatch(re.escape(text) + r"( visited)? link\.", said),
                 "Tab %d: the contents page's link %r is spoken (%r)" % (index, text, said))


def count_spoken(speech, thing, what):
    said = speech.until(lambda p: FOUND.search(p) is not None)
    found = FOUND.search(said) if said else None
    check(found is not None and found.group(2) == thing,
          "%s: the count is spoken (%r)" % (what, said))
    return int(found.group(1)) if found else None


def line_on_focus(speech, what):
    """What a list says as it takes the focus: its size, and then the line the focus is on."""
    said = speech.until(lambda p: re.fullmatch(r"List with \d+ items?\.", p) is not None)
    size = int(re.search(r"\d+", said).group()) if said else None
    line = None
    end = time.monotonic() + 5.0
    while said and line is None and time.monotonic() < end:
        phrases = speech.phrases()
        if said in phrases[:-1]:
            # Orca ends a phrase with a full stop where the text has none of its own.
            line = phrases[phrases.index(said) + 1].strip().rstrip(".")
        time.sleep(0.1)
    check(line is not None, "%s: a line is read as the list takes the focus (%r)" % (what, line))
    return size, line


def main():
    speech = Speech()
    end = time.monotonic() + 60.0
    while not completed_pages() and time.monotonic() < end:
        time.sleep(0.1)
    if not check(completed_pages(), "the viewer shows its first page"):
        return 1
    # The first page, announced as it comes: the keys are in it.
    page_announced(speech, "the start")
    contents = Page(completed_pages()[0])
    for i, text in enumerate(contents.links[:4]):
        link_on_tab(i + 1, html.unescape(text).strip())

    # Page Down, each time with the next page prepared in the background: from the contents page
    # to a module's start page, which leads on to the module's page of the screen-size class;
    # from there to the objectives' start page, and on to the objectives' page; from there to a
    # page of the text.
    for turn in ("Page Down", "Page Down again", "Page Down a third time"):
        next_page_prepared()
        speech = Speech()
        key("Next")
        page_announced(speech, turn)

    speech = Speech()
    key("alt+b")
    page_announced(speech, "Back")

    # With the keys in the find bar, >> (Alt+full stop) turns the page and leaves them there: the
    # page's title is announced, the document does not take the focus.
    speech = Speech()
    key("ctrl+f")
    speech.until_focus("text", "Words to find")
    next_page_prepared()
    speech = Speech()
    key("alt+period")
    said = speech.until(lambda p: p.startswith("notification "))
    title = title_of(completed_pages()[-1])
    check(said == "notification %s." % title,
          "the keys in the find bar, >>: the title is announced (%r, the page is %r)" % (said, title))
    check(not [p for p in speech.phrases() if p.endswith("document web.")],
          "the keys in the find bar, >>: they stay there (%r)" % speech.phrases())
    key("Escape")

    # The search window: its answer spoken, its first result read on Tab into the list, and the
    # page chosen announced once the viewer is back.
    speech = Speech()
    key("alt+s")
    speech.until(lambda p: p.startswith("Search for"))
    speech = Speech()
    typed("voltage")
    key("Return")
    count = count_spoken(speech, "page", "a search")
    speech = Speech()
    key("Tab", "Tab")
    size, line = line_on_focus(speech, "the search results")
    check(count is not None and size == count,
          "the count spoken is the list's size (%r, %r)" % (count, size))
    speech = Speech()
    key("Return")
    page_announced(speech, "a search result, back in the viewer")
    check(line == title_of(completed_pages()[-1]),
          "the line read first is the one the focus is on (%r)" % line)

    # The keyword index: its count spoken as the list narrows.
    speech = Speech()
    key("alt+s")
    speech.until(lambda p: p.startswith("Search for"))
    speech = Speech()
    key("alt+i")
    speech.until(lambda p: p.startswith("Word begins with"))
    speech = Speech()
    typed("vo")
    count_spoken(speech, "word", "the keyword index")

    # The history: its list takes the focus as the window shows, on its first line, the oldest.
    speech = Speech()
    key("alt+t")
    _, line = line_on_focus(speech, "the history")
    check(line == title_of(completed_pages()[0]),
          "the history's first line is the first page seen (%r)" % line)

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
