#!/usr/bin/python3
"""What a screen reader finds in the running viewer, through AT-SPI: the names, roles and
descriptions of the toolbar and the help screen, and where the focus is after each key (sent
through the X server). Prints each finding; exits 1 when one is wrong.

usage: screen_reader_check.py      (the viewer running on DISPLAY, on the session's AT-SPI bus)
"""

import subprocess
import sys
import time

import pyatspi

TOOLBAR = ["Contents", "Print", "Search", "Back", "Previous page", "Next page", "History",
           "Calculator", "Help", "Section"]
failures = []


def check(ok, what):
    print("%s %s" % ("ok  " if ok else "FAIL", what))
    if not ok:
        failures.append(what)


def until(find, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    return None


def viewer_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Halcyra":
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
    except Exception:  # an object gone while it is walked
        pass
    return found


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def focused(app):
    for acc in nodes(app):
        if acc.getState().contains(pyatspi.STATE_FOCUSED) and showing(acc):
            return acc
    return None


def focus_named(app, name):
    """The focused object once it is the one named; else what has the focus, in the finding."""
    found = until(lambda: (lambda f: f if f is not None and f.name == name else None)(focused(app)),
                  10.0)
    if found is None:
        f = focused(app)
        print("     the focus is on %s" % ((f.getRoleName(), f.name) if f is not None else "nothing",))
    return found


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)


def main():
    app = until(viewer_app, 30.0)
    check(app is not None, "the viewer is on the accessibility bus")
    if app is None:
        return 1
    until(lambda: [a for a in nodes(app) if a.getRoleName() == "push button" and showing(a)])

    buttons = {a.name: a for a in nodes(app) if a.getRoleName() == "push button" and showing(a)}
    for name in TOOLBAR:
        b = buttons.get(name)
        check(b is not None and len(b.description) > 10,
              "toolbar button %r with a description (%r)" % (name, b.description if b else None))
    check("<<" not in buttons and ">>" not in buttons, "no button is spoken as its symbols")

    help_screen = [a for a in nodes(app) if a.name == "Help" and a.getRoleName() == "label"]
    check(help_screen and "Next page of the section" in help_screen[0].description,
          "the help screen's words are its description")

    key("ctrl+f")
    check(focus_named(app, "Words to find") is not None, "Ctrl+F: the focus in the find box")
    key("Escape")
    check(until(lambda: not [a for a in nodes(app) if a.name == "Words to find" and showing(a)],
                5.0) is not None, "Escape: the find bar gone")

    key("alt+s")
    check(focus_named(app, "Search for") is not None,
          "Alt+S: the search window, the focus in its box")
    order = []
    for _ in range(3):
        key("Tab")
        time.sleep(0.4)
        f = focused(app)
        order.append((f.getRoleName(), f.name) if f is not None else None)
    print("     Tab from the search box: %s" % order)
    check(all(o is not None and o[1] for o in order), "Tab reaches only named controls")
    check(any(o is not None and o[0] in ("list", "table", "tree", "list box") for o in order),
          "Tab reaches the list of pages found")

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
