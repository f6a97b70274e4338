#!/usr/bin/python3
"""A note as a screen reader meets it, through AT-SPI: typed into the note panel of a page in one
run of the viewer (keys through the X server), the viewer quit with Alt+Q, and in the next run the
same page opened: the panel is there by its name, "Note on this page", and its text is the note as
typed, line end and Cyrillic included. Prints each finding; exits 1 when one is wrong.

usage: notes_reader_check.py VIEWER LOG     (DISPLAY and the session's AT-SPI bus set)
"""

import subprocess
import sys
import time

import pyatspi

NOTE = "Bring the meter\nзакон Ома"
failures = []


def check(ok, what):
    print("%s %s" % ("ok  " if ok else "FAIL", what))
    if not ok:
        failures.append(what)


def until(find, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object gone while it is asked
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def viewer_app(process):
    """The viewer's application on the bus: that of the process given, not one that has ended."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Halcyra" and app.get_process_id() == process.pid:
            return app
    return None


def nodes(acc):
    """Every object below, the web page's own content left out."""
    found = []
    try:
        for child in acc:
            if child is None:
                continue
            found.append(child)
            if child.name != "Course page":
                found.extend(nodes(child))
    except Exception:
        pass
    return found


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)


def on_module_page(app):
    """The contents page's next page, the first module's, once its caption says so. The key goes
    once the window is active with its buttons on show."""
    if not until(lambda: [a for a in app if a is not None and
                          a.getState().contains(pyatspi.STATE_ACTIVE)], 30.0):
        return None
    until(lambda: [a for a in nodes(app) if a.getRoleName() == "push button" and showing(a)], 30.0)
    key("Next")
    return until(lambda: [a for a in app if a is not None and a.name == "Halcyra - Module 1"])


def note_panel(app):
    found = [a for a in nodes(app) if a.name == "Note on this page" and showing(a)]
    return found[0] if found else None


def note_text(panel):
    for acc in [panel] + nodes(panel):
        if acc.getRoleName() == "text":
            text = acc.queryText()
            return text.getText(0, text.characterCount)
    return None


def start(viewer, log):
    return subprocess.Popen([viewer], stdout=log, stderr=subprocess.STDOUT)


def end(process):
    if process.poll() is None:
        process.kill()
        process.wait()


def main(viewer, log_path):
    with open(log_path, "ab") as log:
        first = start(viewer, log)
        try:
            app = until(lambda: viewer_app(first), 30.0)
            check(app is not None, "the viewer is on the accessibility bus")
            if app is None:
                return 1
            check(on_module_page(app) is not None, "Page Down: the module's page")
            key("alt+o")
            typing = until(lambda: [a for a in nodes(app) if a.name == "Note" and
                                    a.getState().contains(pyatspi.STATE_FOCUSED)], 10.0)
            check(typing is not None, "Alt+O: the focus in the note's box")
            first_line, second_line = NOTE.split("\n")
            subprocess.run(["xdotool", "type", "--delay", "40", first_line], check=True)
            key("Return")
            subprocess.run(["xdotool", "type", "--delay", "80", second_line], check=True)
            panel = until(lambda: (lambda p: p if p is not None and note_text(p) == NOTE else None)
                          (note_panel(app)), 10.0)
            check(panel is not None, "the note typed is the box's text")
            key("Escape")
            check(until(lambda: note_panel(app) is None, 5.0) is not None,
                  "Escape: the panel closed")
            key("alt+q")
            yes = until(lambda: [a for a in nodes(app) if a.getRoleName() == "push button" and
                                 a.name.replace("&", "") == "Yes" and showing(a)], 10.0)
            check(yes is not None, "Alt+Q: the quit question")
            if yes:
                yes[0].queryAction().doAction(0)
            try:
                first.wait(15)
            except subprocess.TimeoutExpired:
                pass
            check(first.poll() is not None, "Yes: the viewer ended")
        finally:
            end(first)

        second = start(viewer, log)
        try:
            app = until(lambda: viewer_app(second), 30.0)
            check(app is not None, "the viewer started again")
            if app is None:
                return 1
            check(on_module_page(app) is not None, "Page Down: the module's page again")
            panel = until(lambda: note_panel(app), 10.0)
            check(panel is not None, "the page's note panel is there by its name")
            text = note_text(panel) if panel is not None else None
            check(text == NOTE, "its text is the note as typed (%r)" % (text,))
        finally:
            end(second)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
