#!/usr/bin/env python3
"""Builds the demo course: pages in every class variant, trigger and placeholder pages, videos,
narrations and pictures under <out>/zr_cbt/zr/. Its files.zr and words.zr are made from the pages
by halcyra-index, as a course author's would be.

The output depends only on this script and course_text.py, so two runs give the same files."""

import argparse
import html
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

from course_text import CLASS_SCREENS, COURSE_TITLE, MODULES
import media

LETTERS = "abcdefghijk"
PAGES_PER_MODULE = 7  # 0001 module start, 0002 objectives start, 0003..0007 content pages


def mm(n):
    return "%02d" % n


def page(module, number):
    return "zr%s%04d.zr" % (mm(module), number)


STYLE = """
body { font-family: 'DejaVu Sans', Verdana, sans-serif; margin: 0; color: #1d2b3a;
       background: #f4f6f8; font-size: %(font)dpx; }
nav { background: #1f4e79; padding: 6px 16px; }
nav a { color: #fff; margin-right: 22px; text-decoration: none; font-weight: bold; }
nav a:hover { text-decoration: underline; }
main { max-width: %(width)dpx; margin: 0 auto; padding: 18px 28px 40px; background: #fff;
       min-height: 70vh; }
h1 { color: #1f4e79; font-size: 1.6em; margin: 0.4em 0; }
h2 { color: #1f4e79; font-size: 1.2em; }
.module { color: #6b7c8f; text-transform: uppercase; letter-spacing: 0.08em; font-size: 0.8em; }
.media a, .actions a { display: inline-block; margin: 8px 14px 8px 0; padding: 6px 12px;
       border-radius: 4px; background: #e8f0f8; color: #1f4e79; text-decoration: none; }
ul.modules { columns: %(columns)d; }
ul.modules li { margin: 6px 0; }
.icon { width: 1.1em; height: 1.1em; vertical-align: -0.2em; margin-right: 0.4em; }
footer { color: #8a99a8; font-size: 0.75em; margin-top: 32px; border-top: 1px solid #dde3e9;
         padding-top: 8px; }
"""


# The buttons' small pictures, drawn here rather than taken from a font: a font without the
# character would show an empty box.
def icon(paths):
    return ("<svg class='icon' viewBox='0 0 16 16' aria-hidden='true' fill='none' "
            "stroke='currentColor' stroke-width='1.4' stroke-linejoin='round'>%s</svg>" % paths)


LISTEN = icon("<path d='M2 6h3l4-3v10l-4-3H2z' fill='currentColor'/>"
              "<path d='M11 5.5a3.5 3.5 0 0 1 0 5M12.8 3.6a6.2 6.2 0 0 1 0 8.8'/>")
WATCH = icon("<rect x='1.5' y='3' width='13' height='10' rx='1'/>"
             "<path d='M6.5 5.8v4.4L10.5 8z' fill='currentColor'/>")
FIGURE = icon("<rect x='1.5' y='2.5' width='13' height='11' rx='1'/>"
              "<path d='M2.5 12l4-4.5 3 3 2-2 2.5 3.5'/><circle cx='11' cy='5.5' r='1.2'/>")
LAB = icon("<path d='M6 1.5h4M6.8 1.5v4.8L2.5 13.2a1 1 0 0 0 .9 1.3h9.2a1 1 0 0 0 .9-1.3"
           "L9.2 6.3V1.5'/><path d='M4.3 10.5h7.4'/>")


def style_for(letter):
    w, h = CLASS_SCREENS[letter]
    return STYLE % {"font": max(13, round(h / 56)), "width": int(w * 0.82),
                    "columns": 1 if w < 1300 else 2 if w < 2200 else 3}


# What the ordinary pages share besides their inline layout, as real course pages load them: a
# style sheet and a script of the course's own (every page load asks the server for them too).
COURSE_CSS = """
figure.diagram { margin: 18px 0 6px; }
figure.diagram img { display: block; border: 1px solid #dde3e9; opacity: 0.6;
       transition: opacity 0.2s; }
figure.diagram img.shown { opacity: 1; }
figure.diagram figcaption { color: #6b7c8f; font-size: 0.8em; margin-top: 4px; }
footer img.badge { width: 16px; height: 16px; vertical-align: -3px; margin-right: 6px; }
"""
COURSE_JS = """// Shows each figure at full strength once its picture has arrived.
document.addEventListener("DOMContentLoaded", function () {
  document.querySelectorAll("figure.diagram img").forEach(function (img) {
    function shown() { img.classList.add("shown"); }
    if (img.complete) shown(); else img.addEventListener("load", shown);
  });
});
"""


def document(title, letter, nav, body, indexed=True, extra_head="", footer_mark=""):
    """A course page: three navigation links first (Section, Previous, Next), then the body. A page
    that is not indexed keeps its title in files.zr but gives no words to words.zr."""
    links = "".join('<a href="%s">%s</a>' % (href, label) for label, href in nav)
    w, h = CLASS_SCREENS[letter] if letter else CLASS_SCREENS["a"]
    layout = ("Layout %s &middot; %d &times; %d" % (letter, w, h)) if letter else "All layouts"
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">%s"
            "<meta name=\"screen-class\" content=\"%s\"><title>%s</title><style>%s</style>%s"
            "</head>\n<body><nav>%s</nav><main>%s<footer>%sHalcyra &middot; %s &middot; %s</footer>"
            "</main></body></html>\n") % (
                "" if indexed else "<meta name=\"robots\" content=\"noindex\">", letter or "",
                html.escape(title), style_for(letter or "a"), extra_head, links, body, footer_mark,
                html.escape(COURSE_TITLE), layout)


def nav_links(section, previous, following):
    return [("Section", section), ("&laquo; Previous", previous), ("Next &raquo;", following)]


def next_after(module, number):
    if number < PAGES_PER_MODULE:
        return page(module, number + 1)
    return page(module + 1, 1) if module < len(MODULES) else "zra.zr"


def previous_before(module, number):
    if number > 1:
        return page(module, number - 1)
    return page(module - 1, PAGES_PER_MODULE) if module > 1 else "zra.zr"


def write(path, text, encoding="utf-8"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding=encoding, newline="") as f:
        f.write(text)


def module_list(letter):
    items = "".join('<li>Module %d &ndash; <a href="%s">%s</a> (<a href="%s">objectives</a>)</li>'
                    % (i, page(i, 1), html.escape(m[0]), page(i, 2))
                    for i, m in enumerate(MODULES, 1))
    return '<ul class="modules">%s</ul>' % items


def contents_page(letter):
    body = ("<div class='module'>%s</div><h1>Contents</h1>"
            "<p>Choose a module to begin, or watch the <a href='title.zr'>introduction video</a>. "
            "Press <b>Contents</b> again for the alphabetical topic list.</p>%s"
            % (html.escape(COURSE_TITLE), module_list(letter)))
    return document("Contents", letter,
                    nav_links(page(1, 1), page(len(MODULES), PAGES_PER_MODULE), page(1, 1)), body,
                    indexed=False)


def alt_contents_page(letter):
    topics = sorted((p[0], page(i, n))
                    for i, m in enumerate(MODULES, 1)
                    for n, p in enumerate(m[3], 3))
    items = "".join('<li><a href="%s">%s</a></li>' % (href, html.escape(t)) for t, href in topics)
    body = ("<div class='module'>%s</div><h1>Topics A to Z</h1>"
            "<p class='actions'><a href='title.zr'>Introduction video</a>"
            "<a href='%s'>Start the course</a><a href='zra.zr'>Back to the contents</a></p>"
            "<ul class='modules'>%s</ul>" % (html.escape(COURSE_TITLE), page(1, 1), items))
    # Links 0 to 2 are the navigation, 3 and 4 the first two actions, and link 5 leads back to the
    # contents page (the viewer points it at the contents page of the screen's class).
    return document("Topics A to Z", letter, nav_links("zra.zr", "zra.zr", "zra.zr"), body,
                    indexed=False)


def start_page(module, number):
    title, intro = MODULES[module - 1][0], MODULES[module - 1][1]
    body = ("<div class='module' data-noindex>Module %d</div><h1>%s</h1><p>%s</p>"
            % (module, html.escape(title if number == 1 else title + ": objectives"),
               html.escape(intro)))
    section = page(module, 3)
    return document("Module %d: %s" % (module, title if number == 1 else "objectives"), None,
                    nav_links(section, previous_before(module, number), next_after(module, number)),
                    body)


def module_page(module, letter):
    title, intro, _, pages = MODULES[module - 1]
    sections = "".join('<li><a href="%s">%s</a></li>' % (page(module, n), html.escape(p[0]))
                       for n, p in enumerate(pages, 3))
    body = ("<div class='module'>Module %d</div><h1>%s</h1><p>%s</p>"
            "<p class='media'><a href='v%sintro.zr'>%sListen to the introduction</a>"
            "<a href='fig%s01.zr'>%sWatch the overview video</a></p>"
            "<h2>Sections</h2><ol>%s</ol>"
            % (module, html.escape(title), html.escape(intro), mm(module), LISTEN, mm(module),
               WATCH, sections))
    return document("Module %d: %s" % (module, title), letter,
                    nav_links(page(module, 3), previous_before(module, 1), page(module, 2)), body)


def objectives_page(module, letter):
    title, _, objectives, _ = MODULES[module - 1]
    items = "".join("<li>%s</li>" % html.escape(o) for o in objectives)
    practice = ""
    if module in PRACTICE_TESTS:
        practice = "<p class='actions'>%s</p>" % run_link("/PRAC=" + PRACTICE_TESTS[module],
                                                           "Take the practice test")
    body = ("<div class='module'>Module %d</div><h1>Objectives</h1>"
            "<p>When you have completed <i>%s</i> you will be able to:</p><ul>%s</ul>%s"
            % (module, html.escape(title), items, practice))
    return document("Module %d objectives" % module, letter,
                    nav_links(page(module, 1), page(module, 1), page(module, 3)), body)


# Exercises in the companion simulators, by module: the command line a link asks for.
EXERCISES = {3: ("lab03.ckt", "Build the circuit in the circuit simulator"),
             4: ("coil04.cir", "Explore the coil in the 3-D laboratory"),
             7: ("motor07.ckt", "Wire the motor starter in the circuit simulator"),
             9: ("reversing09.ckt", "Build the reversing circuit in the circuit simulator"),
             12: ("conveyor12.lad", "Program the conveyor in the PLC simulator")}
PRACTICE_TESTS = {1: "01", 2: "02", 7: "07"}


def run_link(command_line, label):
    """A link that asks the viewer for something a page cannot do: it starts the program again
    with this command line."""
    return "<a href='halcyra-run:%s'>%s</a>" % (urllib.parse.quote(command_line, safe="/=."), label)


def content_page(module, number):
    ptitle, paragraphs = MODULES[module - 1][3][number - 3]
    text = "".join("<p>%s</p>" % html.escape(p) for p in paragraphs)
    extra = ""
    if number == 3:
        extra = ("<p class='media' data-noindex><a href='fig%s01.zr'>%sWatch the video</a>"
                 "<a href='v%sintro.zr'>%sListen</a>%s</p>"
                 % (mm(module), WATCH, mm(module), LISTEN,
                    run_link("/POPJPG=c%s/pic1.png /W=400 /H=300" % mm(module),
                             FIGURE + "Show the figure")))
    if number == 4 and module in EXERCISES:
        command, label = EXERCISES[module]
        extra = "<p class='actions' data-noindex>%s</p>" % run_link(
            command, LAB + "Laboratory project: " + label)
    # The page's own figure, below everything a reader or a test may click.
    figure = ("<figure class='diagram'><img src='c%s/d%s%02d.png' width='320' height='180' "
              "alt='Figure %d.%d'><figcaption data-noindex>Figure %d.%d</figcaption></figure>"
              % (mm(module), mm(module), number, module, number, module, number))
    body = ("<div class='module' data-noindex>Module %d &middot; %s</div><h1>%s</h1>%s%s%s"
            % (module, html.escape(MODULES[module - 1][0]), html.escape(ptitle), text, extra,
               figure))
    return document(ptitle, None,
                    nav_links(page(module, 1), previous_before(module, number),
                              next_after(module, number)), body,
                    extra_head="<link rel='stylesheet' href='course.css'>"
                               "<script src='course.js' defer></script>",
                    footer_mark="<img class='badge' src='badge.png' alt=''>")


def trigger_page(title):
    return ("<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>%s</title></head>"
            "<body></body></html>\n" % html.escape(title))


def placeholder_page(title):
    return ("<!DOCTYPE html>\n<html><head><meta charset='utf-8'><title>%s</title></head>"
            "<body style='background:#c0c0c0;font-family:sans-serif;color:#555'>"
            "<p style='margin:40px'>%s</p></body></html>\n" % (title, title))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True, help="folder that receives zr_cbt/zr/")
    ap.add_argument("--no-media", action="store_true", help="pages only (quick checks)")
    args = ap.parse_args()

    root = os.path.join(args.out, "zr_cbt", "zr")
    if os.path.isdir(root):
        shutil.rmtree(root)
    for letter in LETTERS:
        write(os.path.join(root, "zr%s.zr" % letter), contents_page(letter))
        write(os.path.join(root, "zrcr%s.zr" % letter), alt_contents_page(letter))
    for i in range(1, len(MODULES) + 1):
        write(os.path.join(root, page(i, 1)), start_page(i, 1))
        write(os.path.join(root, page(i, 2)), start_page(i, 2))
        for n in range(3, PAGES_PER_MODULE + 1):
            write(os.path.join(root, page(i, n)), content_page(i, n))
        for letter in LETTERS:
            write(os.path.join(root, "mod%s%s.zr" % (mm(i), letter)), module_page(i, letter))
            write(os.path.join(root, "obj%s%s.zr" % (mm(i), letter)), objectives_page(i, letter))
        write(os.path.join(root, "fig%s01.zr" % mm(i)), trigger_page("Video"))
        write(os.path.join(root, "v%sintro.zr" % mm(i)), trigger_page("Narration"))
    write(os.path.join(root, "title.zr"), trigger_page("Introduction"))
    write(os.path.join(root, "search.zr"), placeholder_page("Search"))
    write(os.path.join(root, "index.zr"), placeholder_page("Index"))
    write(os.path.join(root, "hist.zr"), placeholder_page("History"))
    write(os.path.join(root, "course.css"), COURSE_CSS)
    write(os.path.join(root, "course.js"), COURSE_JS)

    if not args.no_media:
        with tempfile.TemporaryDirectory() as tmp:
            media.build_all(root, MODULES, COURSE_TITLE, tmp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
