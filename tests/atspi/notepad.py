# notepad to the desktop's screen readers: an AT-SPI client (pyatspi) reads the running notepad's
# text through the Text interface, edits it through the EditableText interface (typed by the
# program as keys, so it is an edit like any other), hears the text's change events, saves it
# with File > Save through that entry's action and finds the edit in the file.
#
#   python3 tests/atspi/notepad.py NOTEPAD      (under tests/atspi/run: a private X server and
#                                               session bus with the accessibility bus)
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

NOTEPAD = sys.argv[1]
SECONDS = 20  # for the program to show itself on the bus, and each answer

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_for(test, what):
    end = time.monotonic() + SECONDS
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        value = test()
        if value:
            return value
        time.sleep(0.02)
    raise SystemExit(f"timed out waiting for {what}; so far: {failures}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "notepad":
            return app
    return None


def find(frame, role, name=None):
    for node in walk(frame):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


changes = []


def on_text(event):
    kind = "insert" if event.type.endswith("insert") else "delete"
    changes.append((kind, event.detail1, event.detail2))


pyatspi.Registry.registerEventListener(on_text, "object:text-changed")

path = os.path.abspath("letter.txt")
with open(path, "wb") as f:
    f.write(b"Dear Sir,\nyours truly\n")
program = subprocess.Popen([NOTEPAD, path])
try:
    app = wait_for(application, "notepad on the accessibility bus")
    frame = wait_for(lambda: app.childCount == 1 and app.getChildAtIndex(0), "its window")
    view = wait_for(lambda: find(frame, "text"), "the text")
    text = view.queryText()
    # the line after the final line end is shown, as the editor shows it
    check(text.getText(0, -1) == "Dear Sir,\nyours truly\n",
          f"the text reads {text.getText(0, -1)!r}")
    check({"editable", "multi line", "focused"} <= {pyatspi.stateToString(s)
                                                    for s in view.getState().getStates()},
          "the text is not editable, multi-line and focused")

    # typed in through the editable text: a word into the second line, the first line's comma out
    editable = view.queryEditableText()
    check(editable.insertText(10, "I am ", 5), "insertText refused")
    wait_for(lambda: text.getText(0, -1) == "Dear Sir,\nI am yours truly\n",
             f"the insertion (the text reads {text.getText(0, -1)!r})")
    check(editable.deleteText(8, 9), "deleteText refused")
    wait_for(lambda: text.getText(0, -1) == "Dear Sir\nI am yours truly\n",
             f"the deletion (the text reads {text.getText(0, -1)!r})")
    wait_for(lambda: len(changes) >= 2, "the text's change events")
    check(changes[:2] == [("insert", 10, 5), ("delete", 8, 1)], f"the text's events: {changes}")
    check(text.caretOffset == 8, f"the caret is at {text.caretOffset} after the deletion")

    # saved through the menu entry's action, as the user would choose it
    save = find(frame, "menu item", "Save")
    save.queryAction().doAction(0)
    def saved():
        with open(path, "rb") as f:
            return f.read() == b"Dear Sir\nI am yours truly\n"
    wait_for(saved, "the file saved with the edits")

    # Quit: nothing is unsaved, so nothing is asked
    find(frame, "menu item", "Quit").queryAction().doAction(0)
finally:
    try:
        status = program.wait(timeout=SECONDS)
        check(status == 0, f"notepad ended with status {status}")
    except subprocess.TimeoutExpired:
        program.kill()
        failures.append("notepad did not end after File > Quit")

for failure in failures:
    print(f"FAIL {failure}")
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
