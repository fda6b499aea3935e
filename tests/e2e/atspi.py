"""Finding and using the program's widgets through the accessibility tree, the way a person
finds them on screen: by their visible names."""

import time

import pyatspi
from gi.repository import GLib


class Timeout(Exception):
    pass


def wait_for(condition, what, timeout=20.0, step=0.1):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    raise Timeout(f"waited {timeout:.0f} s for {what}")


def application(name, timeout=30.0):
    desktop = pyatspi.Registry.getDesktop(0)

    def lookup():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        return None

    return wait_for(lookup, f"the application {name!r} on the accessibility bus", timeout)


def _walk(node, depth=0):
    if node is None or depth > 60:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from _walk(child, depth + 1)


def _showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find_all(app, name=None, role=None, showing=True):
    found = []
    for node in _walk(app):
        try:
            if name is not None and node.name != name:
                continue
            if role is not None and node.getRole() != role:
                continue
        except Exception:
            continue
        if showing and not _showing(node):
            continue
        found.append(node)
    return found


def find(app, name, role=None, timeout=20.0):
    return wait_for(lambda: (find_all(app, name, role) or [None])[0], f"{name!r} to show", timeout)


def names(app):
    """Every name on screen, for failure messages and content checks."""
    out = []
    for node in _walk(app):
        try:
            if node.name and _showing(node):
                out.append(node.name)
        except Exception:
            pass
    return out


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Click", "Toggle", "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def press_named(app, name, role=None, timeout=20.0):
    """Finds and presses the control named `name`. A screen that rebuilds its controls (the hub
    when its dashboard comes back) can take the one found away before the press: it is found
    again."""
    def attempt():
        node = (find_all(app, name, role) or [None])[0]
        if node is None:
            return False
        try:
            press(node)
        except GLib.GError:
            return False
        return True

    wait_for(attempt, f"{name!r} to press", timeout)


def click(node):
    """A click of the display's pointer in the middle of `node`, as a person's mouse would."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, pyatspi.MOUSE_B1C)
    time.sleep(0.05)


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


def key(name):
    """Presses and releases the key `name` ("Down", "Return") on the focused widget, through
    the accessibility bus's keyboard, as a person's keyboard would."""
    pyatspi.Registry.generateKeyboardEvent(_keysym(name), None, pyatspi.KEY_SYM)
    time.sleep(0.05)


def _keysym(name):
    return {"Down": 0xFF54, "Up": 0xFF52, "Return": 0xFF0D, "space": 0x20, "Tab": 0xFF09}[name]


def focus(node):
    """Gives `node` the keyboard focus. Its window first: without a window manager nothing
    else gives it the focus, and the display's keys go to the focused window. The window is
    never reported "active", so the focused state is not either; the widget has the keyboard
    all the same."""
    window = node
    while window.parent is not None and window.parent.getRole() != pyatspi.ROLE_APPLICATION:
        window = window.parent
    window.queryComponent().grabFocus()
    node.queryComponent().grabFocus()
    time.sleep(0.2)


def labels(node):
    """The names of what labels `node` (its labelled-by relation): what a screen reader reads
    before the control's role and name."""
    out = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            out += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return out


def drop_down(app, question, timeout=20.0):
    """The drop-down that asks `question`: the combo box it labels."""
    def lookup():
        for node in find_all(app, role=pyatspi.ROLE_COMBO_BOX):
            try:
                if question in labels(node):
                    return node
            except Exception:
                continue
        return None
    return wait_for(lookup, f"the drop-down {question!r}", timeout)


def told(combo):
    """What a screen reader says of a drop-down, as (label, choice): a combo box is read as its
    label, its role and its name, which stands for the entry chosen."""
    return " ".join(labels(combo)), combo.name


def told_once(combo, question, choice, timeout=10.0):
    """What a drop-down tells, once it tells `choice` under `question` or the time is up."""
    try:
        wait_for(lambda: told(combo) == (question, choice), f"the drop-down to tell {choice!r}", timeout)
    except Timeout:
        pass
    return told(combo)


def entries(combo):
    """The entries of a drop-down's menu, in their order."""
    return [n.name for n in find_all(combo, role=pyatspi.ROLE_LIST_ITEM, showing=False)]


def choose(combo, item):
    """Picks `item` of a drop-down with the keyboard: the focus on it, then Down or Up from the
    entry it tells as chosen (a closed drop-down changes its entry with each key)."""
    offered = entries(combo)
    if item not in offered:
        raise Timeout(f"{item!r} is not among the entries {offered}")
    current = offered.index(combo.name) if combo.name in offered else -1
    focus(combo)
    steps = offered.index(item) - current
    for _ in range(abs(steps)):
        key("Down" if steps > 0 else "Up")
