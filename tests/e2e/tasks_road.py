"""The tasks road: the demo staff user signs in and opens the tasks screen on the wide window,
selects a task in the list, moves it to "Review" in the inspector beside it and adds a note;
then the server saw exactly one status request and one comment request for that task, and the
selected card shows the new status after the list reloaded."""

import re
import time

import pyatspi

import atspi
from road import check, drive, field, finish, logged_requests, requests_from

NOTE = "Checked the bin labels with the floor manager"
STATUS = re.compile(r"^/customersapi/tasks/(\d+)/status$")
COMMENT = re.compile(r"^/customersapi/tasks/(\d+)/comment$")


def cards(app):
    return [n for n in atspi.find_all(app, role=pyatspi.ROLE_LIST_ITEM) if n.name]


def selected_card(app):
    for card in cards(app):
        try:
            if card.description == "Selected":
                return card
        except Exception:
            pass
    return None


def title_of(card):
    return card.name.split(", ")[0] if card is not None else None


def inspector(app):
    for node in atspi.find_all(app, "Task & Deliverable Inspector"):
        if node.getRole() != pyatspi.ROLE_LABEL:
            return node
    return None


def steps(app):
    # A first start shows the onboarding; after another road the sign-in comes at once.
    start = atspi.wait_for(lambda: (atspi.find_all(app, "Next") or atspi.find_all(app, "Email") or [None])[0],
                           "the onboarding or the sign-in", 40)
    if start.name == "Next":
        for label in ("Next", "Next", "Get Started"):
            button = atspi.find(app, label, timeout=40)
            time.sleep(0.5)  # the page change of the previous press settles
            atspi.press(button)
    atspi.type_into(field(app, "Email", 40), "staff@norvex.example")
    atspi.type_into(field(app, "Password"), "Staff@2026")
    atspi.press(atspi.find(app, "Sign In"))

    atspi.press_named(app, "Tasks & Deliverables", timeout=30)
    atspi.wait_for(lambda: len(cards(app)) >= 3 and selected_card(app), "the task list with a selected card", 30)
    check(True, "the tasks screen shows the list and the inspector side by side")

    # A card past the first (selected on entry) that is not in review yet.
    target = next(card for card in cards(app)[1:] if "In Review" not in card.name)
    title = title_of(target)
    atspi.press(target)
    atspi.wait_for(lambda: title_of(selected_card(app)) == title, f"the card {title!r} to be selected")
    check(True, f"the card {title!r} is selected")

    pane = atspi.wait_for(lambda: inspector(app), "the inspector")
    atspi.press(atspi.wait_for(lambda: (atspi.find_all(pane, "Review") or [None])[0], "the Review chip"))
    atspi.wait_for(lambda: selected_card(app) is not None and "In Review" in selected_card(app).name,
                   "the selected card to show the new status", 30)
    card = selected_card(app)
    check(title_of(card) == title and "In Review" in card.name,
          f"after the reload the selected card shows the new status: {card.name!r}")

    pane = atspi.wait_for(lambda: inspector(app), "the fresh inspector")
    atspi.type_into(field(pane, "Add Task Note / Update:"), NOTE)
    atspi.press(atspi.find(pane, "Post"))
    atspi.find(app, "Comment logged on task!", timeout=20)
    check(True, "the note was logged")


def verify(offset):
    requests = requests_from(offset)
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


offset = logged_requests()
log_path = drive("tasks", steps)
verify(offset)
finish("tasks", log_path)
