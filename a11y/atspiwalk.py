"""What a screen reader finds on the accessibility bus in the running program.

    atspiwalk.py PID WINDOW_TITLE... [--dialog WINDOW MENU ITEM TITLE]...

Waits for the application with process id PID and for each named top-level window, then checks
every control a user can reach in them: each one has a name that can be spoken (not empty, not
symbols alone). In each window that has a display (a label carrying a description) it clicks the
"7" and "8" keys with the mouse (xdotool, at the extents the bus reports) and checks that the
display announces its new text as its name. A dialog named with --dialog is opened from its
window's menu by mouse, checked the same way and closed with its Cancel button. Exit status 0 when
all holds, 1 otherwise.
"""

import argparse
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# Roles of the controls a user works; each needs a name.
INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
}
# Their rows and cells are content, not controls.
CONTAINERS_OF_CONTENT = {pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE}
MENUS = {pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM,
         pyatspi.ROLE_SEPARATOR}

failures = []


def fail(message):
    failures.append(message)
    print("  ! " + message)


def note(message):
    print("  - " + message)


def wait_until(seconds, probe):
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find_window(app, title):
    for window in app:
        if window is not None and window.name == title:
            return window
    return None


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) or states.contains(pyatspi.STATE_VISIBLE)


def walk(node, path, out, in_menu=False):
    """Every node a user can reach: hidden controls are left out, closed menus are not."""
    out.append((node, path))
    if node.getRole() in CONTAINERS_OF_CONTENT:
        return
    for index, child in enumerate(node):
        if child is None:
            continue
        role = child.getRole()
        menu_part = role in MENUS and (in_menu or node.getRole() == pyatspi.ROLE_MENU_BAR)
        if not menu_part and not showing(child):
            continue
        step = child.name or "%s#%d" % (child.getRoleName(), index)
        walk(child, path + "/" + step, out, in_menu or menu_part)


def speakable(name):
    return any(c.isalnum() for c in name)


def check_names(title, nodes):
    before = len(failures)
    buttons = 0
    for node, path in nodes:
        role = node.getRole()
        if role not in INTERACTIVE:
            continue
        buttons += role == pyatspi.ROLE_PUSH_BUTTON
        name = node.name or ""
        if not name.strip():
            fail("%s: %s (%s) has no name" % (title, path, node.getRoleName()))
        elif not speakable(name):
            fail("%s: %s (%s) is named by its symbol %r" % (title, path, node.getRoleName(), name))
        elif "&" in name:
            fail("%s: %s would be read with its mnemonic: %r" % (title, path, name))
    if len(failures) == before:
        note("%s: every control named, %d push buttons among them" % (title, buttons))


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def raise_window(title):
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title, "windowraise"],
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def click(node):
    x, y = centre(node)
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)


class NameChanges:
    """Collects the accessible-name changes the bus announces."""

    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self.record, "object:property-change:accessible-name")

    def record(self, event):
        self.seen.append((event.source, event.source.name))

    def wait_for(self, node, name, seconds=3.0):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            if any(source == node and value == name for source, value in self.seen):
                return True
            time.sleep(0.02)
        return False


def check_display(title, nodes, changes):
    """A calculator (a window with the keys 7 and 8) shows what is typed on a described label."""
    keys = {node.name: node for node, _ in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    if "7" not in keys or "8" not in keys:
        return
    described = [node for node, _ in nodes
                 if node.getRole() == pyatspi.ROLE_LABEL and (node.description or "").strip()]
    raise_window(title)
    for digit in "78":
        click(keys[digit])
    # The calculators show an entry as typed, the drag-and-drop one with its decimal point.
    typed = ("78", "78.")
    displays = wait_until(3, lambda: [node for node in described if node.name in typed])
    if len(displays) != 1:
        fail("%s: after typing 78, no single described label shows it (labels: %s)"
             % (title, ", ".join(repr(node.name) for node in described) or "none"))
        return
    display = displays[0]
    note("%s: display %r says what it is: %r" % (title, display.name, display.description))
    if not changes.wait_for(display, display.name):
        fail("%s: the display did not announce its new text %r" % (title, display.name))
    else:
        note("%s: display announced %r" % (title, display.name))


def find_named(nodes, name, roles):
    for node, _ in nodes:
        if node.name == name and node.getRole() in roles:
            return node
    return None


def open_from_menu(app, title, menu, item, dialog_title):
    """Opens a dialog as a user would: a click on the menu's title, then on the item."""
    window = find_window(app, title)
    if window is None:
        fail("window %r is not on the accessibility bus" % title)
        return None
    nodes = []
    walk(window, title, nodes)
    menu_title = find_named(nodes, menu, MENUS)
    entry = find_named(nodes, item, MENUS)
    if menu_title is None or entry is None:
        fail("%s: no menu item %s > %s" % (title, menu, item))
        return None
    raise_window(title)
    click(menu_title)
    if not wait_until(3, lambda: entry.getState().contains(pyatspi.STATE_SHOWING)):
        fail("%s: the menu %s did not open" % (title, menu))
        return None
    click(entry)
    dialog = wait_until(5, lambda: find_window(app, dialog_title))
    if dialog is None:
        fail("%s > %s did not open %r" % (menu, item, dialog_title))
    return dialog


def check_window(window, title, changes):
    if not (window.name or "").strip():
        fail("a window has no name")
    # A screen reader announces a window it switches to by this role and its name.
    if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW):
        fail("window %r has the role %s, not that of a window" % (title, window.getRoleName()))
    nodes = []
    walk(window, title, nodes)
    check_names(title, nodes)
    check_display(title, nodes, changes)
    return nodes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pid", type=int)
    parser.add_argument("titles", nargs="*")
    parser.add_argument("--dialog", nargs=4, action="append", default=[],
                        metavar=("WINDOW", "MENU", "ITEM", "TITLE"),
                        help="a dialog opened from a window's menu, checked, then cancelled")
    arguments = parser.parse_args()
    app = wait_until(10, lambda: find_application(arguments.pid))
    if app is None:
        print("FAIL: the program never appeared on the accessibility bus")
        return 1
    changes = NameChanges()
    for title in arguments.titles:
        window = wait_until(5, lambda: find_window(app, title))
        if window is None:
            fail("window %r is not on the accessibility bus" % title)
            continue
        check_window(window, title, changes)
    for title, menu, item, dialog_title in arguments.dialog:
        dialog = open_from_menu(app, title, menu, item, dialog_title)
        if dialog is None:
            continue
        nodes = check_window(dialog, dialog_title, changes)
        cancel = find_named(nodes, "Cancel", {pyatspi.ROLE_PUSH_BUTTON})
        if cancel is None:
            fail("%s: no Cancel button" % dialog_title)
            continue
        click(cancel)
        if not wait_until(3, lambda: find_window(app, dialog_title) is None
                          or not showing(find_window(app, dialog_title))):
            fail("%s: Cancel did not close it" % dialog_title)
    if failures:
        print("FAIL: %d problem(s)" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
