#!/usr/bin/python3
# A screen reader's view of the running game over AT-SPI: it finds the game among the desktop's
# applications, presses New game through the Action interface, reads the page's text and the first
# answer with its description as they are found, presses that answer and reads the next page.
#   read-story.py PID
import os
import sys
import time

import pyatspi

pid = int(sys.argv[1])


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


# Generous, for a sanitizers' build started beside many other tests.
def wait_for(what, find, seconds=90):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        if not os.path.exists("/proc/%d" % pid):
            fail("the game ended before " + what)
        time.sleep(0.2)
    fail("no " + what)


def game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, test):
    try:
        if test(root):
            return root
        for child in root:
            if child is None:
                continue
            hit = find(child, test)
            if hit is not None:
                return hit
    except Exception:
        return None
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def button(app, test):
    return find(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(n) and test(n.name))


app = wait_for("game among the desktop's applications", game)
new_game = wait_for("New game button", lambda: button(app, lambda name: name == "Новая игра"))
print("menu: " + new_game.name)
press(new_game)

first = wait_for("first answer", lambda: button(app, lambda name: name.startswith("1. ")))
print("answer: " + first.name)
print("description: " + first.description)
page = wait_for("page text", lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and showing(n) and n.name == first.description))
print("page: " + page.name)

before = page.name
press(first)
wait_for("next page", lambda: page.name if page.name != before else None)
print("next page: " + page.name)
