"""The tasks road, after the main road's hub: the tasks screen on the wide window, a task
selected in the list, moved to "Review" in the inspector beside it and given a note; then the
server saw exactly one status request and one comment request for that task, and the selected
card shows the new status after the list reloaded."""

import json
import re

import pyatspi

import atspi

NOTE = "Checked the bin labels with the floor manager"
STATUS = re.compile(r"^/customersapi/tasks/(\d+)/status$")
COMMENT = re.compile(r"^/customersapi/tasks/(\d+)/comment$")
_seen = {}


def _cards(app):
    return [n for n in atspi.find_all(app, role=pyatspi.ROLE_LIST_ITEM) if n.name]


def _selected_card(app):
    for card in _cards(app):
        try:
            if card.description == "Selected":
                return card
        except Exception:
            pass
    return None


def _inspector(app):
    for node in atspi.find_all(app, "Task & Deliverable Inspector"):
        if node.getRole() != pyatspi.ROLE_LABEL:
            return node
    return None


def drive(app, check):
    atspi.press(atspi.find(app, "Tasks & Deliverables", timeout=20))
    atspi.wait_for(lambda: len(_cards(app)) >= 3 and _selected_card(app), "the task list with a selected card", 30)
    check(True, "the tasks screen shows the list and the inspector side by side")

    # A card past the first (selected on entry) that is not in review yet.
    target = next(card for card in _cards(app)[1:] if "In Review" not in card.name)
    title = target.name.split(", ")[0]
    atspi.press(target)
    atspi.wait_for(lambda: (_selected_card(app) is not None and _selected_card(app).name.split(", ")[0] == title),
                   f"the card {title!r} to be selected")
    check(True, f"the card {title!r} is selected")

    inspector = atspi.wait_for(lambda: _inspector(app), "the inspector")
    review = atspi.wait_for(lambda: (atspi.find_all(inspector, "Review") or [None])[0], "the Review chip")
    atspi.press(review)
    atspi.wait_for(lambda: (_selected_card(app) is not None and "In Review" in _selected_card(app).name),
                   "the selected card to show the new status", 30)
    card = _selected_card(app)
    check(card.name.split(", ")[0] == title and "In Review" in card.name,
          f"after the reload the selected card shows the new status: {card.name!r}")

    inspector = atspi.wait_for(lambda: _inspector(app), "the fresh inspector")
    note = atspi.wait_for(lambda: next((n for n in atspi.find_all(inspector, "Add Task Note / Update:")
                                        if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)), None),
                          "the note field")
    atspi.type_into(note, NOTE)
    atspi.press(atspi.find(inspector, "Post"))
    atspi.find(app, "Comment logged on task!", timeout=20)
    check(True, "the note was logged")
    _seen["title"] = title


def verify(requests, check):
    status = [r for r in requests if r["method"] == "POST" and STATUS.match(r["path"])]
    check(len(status) == 1, f"exactly one status request ({len(status)})")
    if not status:
        return
    task = STATUS.match(status[0]["path"]).group(1)
    check(status[0]["form"] == [["status_id", "3"]], f"the status request moves task {task} to Review")
    comments = [r for r in requests if r["method"] == "POST" and COMMENT.match(r["path"])]
    check(len(comments) == 1 and COMMENT.match(comments[0]["path"]).group(1) == task,
          f"exactly one comment request, for task {task}")
    if comments:
        check(comments[0]["form"] == [["description", NOTE]], "the comment carries the note")
    after = requests[requests.index(status[0]) + 1:]
    check(any(r["method"] == "GET" and r["path"] == "/customersapi/tasks" for r in after),
          "the list was loaded again after the status change")
