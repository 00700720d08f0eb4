#!/usr/bin/python3
# A screen reader's view of the running game over AT-SPI: it finds the game among the desktop's
# applications, presses New game through the Action interface, reads the page's text and the first
# answer with its description as they are found, presses that answer and hears the focus reach the
# next page's first answer, described by that page and its reward. Then the keys a player presses
# (xdotool, on the game's window) open the backpack and walk it, and each slot the focus reaches
# is read.
#   read-story.py PID
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

pid = int(sys.argv[1])
focused = []


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def heard(event):
    try:
        if event.detail1 == 1 and event.source.get_process_id() == pid:
            focused.append(event.source)
    except Exception:
        pass


# An application learns which events are listened to as it joins the bus, and then from the
# registry's news of each listener: one registered while it joined may go unnoticed, so the
# listener is registered once the game is there.
def listen_to_focus():
    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")


# Generous, for a sanitizers' build started beside many other tests.
def wait_for(what, find, seconds=90):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        found = find()
        if found is not None:
            return found
        if not os.path.exists("/proc/%d" % pid):
            fail("the game ended before " + what)
        time.sleep(0.1)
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


# The next object the focus reaches after Act that passes Test, as a screen reader hears it arrive.
def focus_reaches(what, act, test):
    del focused[:]
    act()

    def arrived():
        for node in focused:
            try:
                if test(node):
                    return node
            except Exception:
                pass
        return None

    return wait_for(what, arrived)


# The reward's amount is drawn at random.
def without_amounts(text):
    return re.sub(r"(Золото[ ,+]+)\d+", r"\1N", text)


# The game's window takes the keyboard, as a window manager would give it, so that the focus
# inside it is told and the keys reach it.
def take_keyboard():
    def focused_window():
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                 capture_output=True, text=True).stdout.split()
        if windows and subprocess.run(["xdotool", "windowfocus", "--sync", windows[-1]],
                                      capture_output=True).returncode == 0:
            return windows[-1]
        return None

    wait_for("window of the game that takes the keyboard", focused_window)
    # The focus inside a window is told only once the window is active.
    wait_for("the game's window active", lambda: find(
        app, lambda n: n.getRole() == pyatspi.ROLE_FRAME
        and n.getState().contains(pyatspi.STATE_ACTIVE)))


def key(name):
    def press_key():
        take_keyboard()
        subprocess.run(["xdotool", "key", name], check=True)

    return press_key


app = wait_for("game among the desktop's applications", game)
listen_to_focus()
take_keyboard()
new_game = wait_for("New game button", lambda: button(app, lambda name: name == "Новая игра"))
print("menu: " + new_game.name)
press(new_game)

first = wait_for("first answer", lambda: button(app, lambda name: name.startswith("1. ")))
print("answer: " + first.name)
print("description: " + first.description)
page = wait_for("page text", lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and showing(n) and n.name == first.description))
print("page: " + page.name)

before = page.name
# The focus reaches the first answer again, as a new object, so that the new page is read.
answer = focus_reaches("focus on the next page's answer", lambda: press(first),
                       lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.startswith("1. ")
                       and n.description != before)
print("next page: " + page.name)
# Orca reads nothing when the focus reaches the object that had it.
if answer.path == first.path:
    fail("the focus stayed on the same object, which a screen reader does not read again")
print("focus: " + answer.name)
print("description: " + without_amounts(answer.description))

slot = focus_reaches("focus on a slot of the backpack", key("Tab"),
                     lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM)
print("backpack: %s, slot %d of %d: %s" % (slot.parent.name, slot.getIndexInParent() + 1,
                                            slot.parent.childCount, without_amounts(slot.name)))
slot = focus_reaches("focus on the next slot", key("Right"),
                     lambda n: n.getRole() == pyatspi.ROLE_LIST_ITEM)
print("backpack: slot %d: %s" % (slot.getIndexInParent() + 1, slot.name))
