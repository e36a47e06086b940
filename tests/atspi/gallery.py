# The gallery to the desktop's screen readers: an AT-SPI client (pyatspi) reads the running
# gallery's tree from the accessibility bus and checks every gadget's role, name and states
# against a table, presses OK through its action and reads the program's line, and moves the
# focus with Tab (the real key, through the X server) and receives the focus events.
#
#   python3 tests/atspi/gallery.py GALLERY      (under tests/atspi/run: a private X server and
#                                               session bus with the accessibility bus)
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

GALLERY = sys.argv[1]
SECONDS = 20  # for the program to show itself on the bus, and each answer

# (role, name, states it must have, states it must not have), in the tree's order, depth first
EXPECTED = [
    ("frame", "Bevel gallery", {"enabled", "showing"}, set()),
    ("menu bar", "", {"enabled", "horizontal"}, set()),
    ("menu", "File", {"enabled", "expandable"}, {"expanded"}),
    ("menu item", "About", {"enabled"}, set()),
    ("menu item", "Quit", {"enabled"}, set()),
    ("menu", "View", {"enabled"}, set()),
    ("menu item", "Disable the buttons", {"enabled"}, set()),
    ("menu item", "Enable the buttons", {"enabled"}, set()),
    ("menu item", "Standard look", {"enabled"}, set()),
    ("menu item", "Dark look", {"enabled"}, set()),
    ("menu item", "High contrast look", {"enabled"}, set()),
    ("panel", "Buttons", {"enabled", "showing"}, set()),
    ("push button", "OK", {"enabled", "focusable", "is default"}, {"focused"}),
    ("push button", "Cancel", {"enabled", "focusable"}, {"is default"}),
    ("push button", "Ask...", {"enabled", "focusable"}, set()),
    ("push button", "Left", {"enabled"}, {"focusable"}),
    ("push button", "Right", {"enabled"}, set()),
    ("push button", "Up", {"enabled"}, set()),
    ("push button", "Down", {"enabled"}, set()),
    ("label", "hold to repeat", {"showing"}, set()),
    ("panel", "Choices", {"enabled"}, set()),
    ("check box", "Sound", {"checkable", "checked", "focusable"}, set()),
    ("check box", "Music", {"checkable", "focusable"}, {"checked"}),
    ("separator", "", {"vertical"}, set()),
    ("grouping", "Size", {"focusable"}, set()),
    ("radio button", "Small", {"checkable"}, {"checked"}),
    ("radio button", "Medium", {"checkable", "checked"}, set()),
    ("radio button", "Large", {"checkable"}, {"checked"}),
    ("panel", "Values", {"enabled"}, set()),
    ("label", "Volume", set(), set()),
    ("slider", "Volume", {"focusable", "horizontal"}, set()),
    ("progress bar", "Level", {"horizontal"}, set()),
    ("label", "Count", set(), set()),
    ("spin button", "Count", {"focusable"}, set()),
    ("panel", "Lists", set(), set()),
    ("list", "Fruits", {"focusable"}, set()),
]
FRUITS = ["Apple", "Banana", "Cherry", "Damson", "Elderberry", "Fig", "Grape", "Hazelnut", "Kiwi",
          "Lemon", "Mango", "Nectarine", "Orange", "Pear", "Quince", "Raspberry", "Strawberry",
          "Tangerine"]
EXPECTED += [("list item", fruit, {"selectable"}, {"selected"}) for fruit in FRUITS]
EXPECTED += [("list", "Colours", set(), {"focusable"})]
EXPECTED += [("list item", colour, {"selectable", "showing"}, set())
             for colour in ["Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"]]
EXPECTED += [
    ("label", "Zoom", set(), set()),
    ("scroll bar", "Zoom", {"horizontal"}, set()),
    ("label", "Hue", set(), set()),
    ("scroll bar", "Hue", {"horizontal"}, set()),
    ("panel", "Text", set(), set()),
    ("label", "Name", set(), set()),
    ("entry", "Name", {"editable", "focusable", "single line"}, {"multi line"}),
    ("text", "Notes", {"editable", "focusable", "multi line"}, set()),
    ("label", "Hello: Cze\u015b\u0107, \u041f\u0440\u0438\u0432\u0435\u0442, "
     "\u0393\u03b5\u03b9\u03ac, \u4f60\u597d, \uc548\ub155", set(), set()),
    ("entry", "Cities", {"editable", "focusable", "single line"}, {"multi line"}),
    ("separator", "", {"horizontal"}, set()),
    ("label", "Try every gadget: what it reports shows here.", set(), set()),
    ("label", "Tab and Shift+Tab move the focus; Enter clicks OK; File > Quit asks first.",
     set(), set()),
]
# the second page, hidden until it is turned to
HIDDEN = {"showing", "enabled"}
EXPECTED += [
    ("panel", "Table", set(), HIDDEN),
    ("table", "Fruit", {"focusable"}, HIDDEN),
    ("table row", "", set(), HIDDEN),
    ("column header", "Name", set(), HIDDEN),
    ("column header", "Colour", set(), HIDDEN),
    ("column header", "Weight", set(), HIDDEN),
    ("panel", "Tree", set(), HIDDEN),
    ("tree", "Kinds", {"focusable"}, HIDDEN),
    ("panel", "Tabs", set(), HIDDEN),
    ("page tab list", "Settings", {"focusable"}, HIDDEN),
    ("page tab", "General", {"selectable", "selected"}, HIDDEN),
    ("page tab", "Network", {"selectable"}, HIDDEN | {"selected"}),
    ("panel", "General", set(), HIDDEN),
    ("check box", "Sound", {"checkable", "checked", "focusable"}, HIDDEN),
    ("panel", "Choices", set(), HIDDEN),
    ("label", "Kind", set(), HIDDEN),
    ("combo box", "Kind", {"focusable", "expandable"}, HIDDEN | {"expanded"}),
    ("list item", "Berries", {"selectable", "selected"}, HIDDEN),
    ("list item", "Citrus", {"selectable"}, HIDDEN),
    ("list item", "Stone fruit", {"selectable"}, HIDDEN),
    ("label", "Count", set(), HIDDEN),
    ("combo box", "Count", {"focusable", "editable", "expandable"}, HIDDEN),
]
EXPECTED += [("list item", n, {"selectable"}, HIDDEN) for n in ["1", "6", "12", "24"]]
EXPECTED += [
    ("toggle button", "Ripe only", {"checkable", "focusable"}, HIDDEN | {"checked"}),
    ("menu", "", set(), HIDDEN),
    ("menu item", "Copy name", set(), HIDDEN),
    ("menu item", "Peel", set(), HIDDEN),
    ("separator", "", set(), HIDDEN),
    ("menu item", "Plant a seed", set(), HIDDEN),
    ("tool tip", "Which kind of fruit", set(), HIDDEN),
    ("tool tip", "Type a number or pick one", set(), HIDDEN),
    ("tool tip", "Show only the ripe fruit", set(), HIDDEN),
    ("label", "A right press on the table opens its menu.", set(), HIDDEN),
    ("label", "Ctrl+Page Up and Ctrl+Page Down turn the pages.", set(), HIDDEN),
]

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_for(test, what):
    end = time.monotonic() + SECONDS
    while time.monotonic() < end:
        # the events of the bus come in through GLib's main loop
        while GLib.MainContext.default().iteration(False):
            pass
        value = test()
        if value:
            return value
        time.sleep(0.02)
    raise SystemExit(f"timed out waiting for {what}; so far: {failures}")


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "gallery":
            return app
    return None


focus_events = []


def on_focus(event):
    if event.detail1 == 1:
        focus_events.append(event.source.name)


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

program = subprocess.Popen([GALLERY], stdout=subprocess.PIPE, text=True)
try:
    app = wait_for(application, "the gallery on the accessibility bus")
    frame = wait_for(lambda: app.childCount == 1 and app.getChildAtIndex(0), "its window")

    # the tree: every node's role, name and states, in order
    nodes = wait_for(lambda: (lambda n: len(n) == len(EXPECTED) and n)(list(walk(frame))),
                     f"{len(EXPECTED)} nodes")
    for node, (role, name, must, mustNot) in zip(nodes, EXPECTED):
        got = states(node)
        where = f"{role} {name!r}"
        check(node.getRoleName() == role, f"{where}: its role is {node.getRoleName()!r}")
        check(node.name == name, f"{where}: it is called {node.name!r}")
        check(must <= got, f"{where}: states {sorted(got)} lack {sorted(must - got)}")
        check(not (mustNot & got), f"{where}: states {sorted(got)} have {sorted(mustNot & got)}")

    # values and text through their interfaces
    volume = next(n for n in nodes if n.getRoleName() == "slider")
    value = volume.queryValue()
    check((value.currentValue, value.minimumValue, value.maximumValue) == (40, 0, 100),
          f"the volume reads {value.currentValue} of {value.minimumValue}..{value.maximumValue}")
    name = next(n for n in nodes if n.getRoleName() == "entry")
    text = name.queryText()
    check(text.getText(0, -1) == "Bevel" and text.caretOffset == 5,
          f"the name field reads {text.getText(0, -1)!r} with the caret at {text.caretOffset}")

    # OK pressed through its action: the program writes what a click writes
    ok = next(n for n in nodes if n.name == "OK")
    action = ok.queryAction()
    check([action.getName(i) for i in range(action.nActions)] == ["press"],
          f"OK's actions are {[action.getName(i) for i in range(action.nActions)]}")
    action.doAction(0)
    line = program.stdout.readline().strip()
    check(line == 'push button "OK": clicked', f"after OK's press the gallery wrote {line!r}")

    # the press gave OK the focus, as a click does; then Tab through the X server moves it on,
    # and the bus says so
    wait_for(lambda: "OK" in focus_events, "OK's focus event")
    focus_events.clear()
    for _ in range(3):
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Tab"], check=True)
        time.sleep(0.1)
    wait_for(lambda: len(focus_events) >= 3, "three focus events")
    check(focus_events[:3] == ["Cancel", "Ask...", "Sound"],
          f"the focus events name {focus_events}")
    sound = next(n for n in walk(frame) if n.name == "Sound" and n.getRoleName() == "check box")
    check("focused" in states(sound), f"Sound's states {sorted(states(sound))} after the Tabs")

    # a screen reader moves the focus itself, and activates an entry of a list
    music = next(n for n in walk(frame) if n.name == "Music")
    check(music.queryComponent().grabFocus(), "Music did not take the focus")
    # its state and its event come by two ways of the bus: waited for both
    wait_for(lambda: "focused" in states(music) and focus_events[-1:] == ["Music"],
             f"Music's focus and its event (the events so far: {focus_events})")
    banana = next(n for n in walk(frame) if n.name == "Banana")
    banana.queryAction().doAction(0)
    line = program.stdout.readline().strip()
    check(line == 'scrolled list "Fruits": 2 Banana', f"after Banana's activation: {line!r}")
    x, y, width, height = banana.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    check(height == 16 and width > 0, f"Banana's box is {width} x {height}")

    # File > Quit by its shortcut, answered Yes with Enter: the program ends as ever
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+q"], check=True)
    wait_for(lambda: any(n.getRoleName() == "dialog" for n in walk(frame)), "the Quit dialog")
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Return"], check=True)
finally:
    try:
        status = program.wait(timeout=SECONDS)
        check(status == 0, f"the gallery ended with status {status}")
    except subprocess.TimeoutExpired:
        program.kill()
        failures.append("the gallery did not end after File > Quit")

for failure in failures:
    print(f"FAIL {failure}")
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
