"""The conversations road: the demo customer signs in, opens a support ticket and replies to
it, opens a new ticket, and asks the assistant a ready-made question and a typed one; then what
the server saw."""

import time

import pyatspi

import atspi
from road import check, drive, field, finish, logged_requests, past_onboarding, requests_from

TYPED_QUESTION = "Which invoices are overdue?"
REPLY = "Restarted the printer twice, it is still offline."
NEW_TITLE = "Barcode scanner does not pair"
NEW_DESCRIPTION = "It beeps but sends nothing to the counter since this morning."
NEW_TYPE = ("Hardware", "3")


def steps(app):
    past_onboarding(app)
    atspi.type_into(field(app, "Email", 40), "client@norvex.example")
    atspi.type_into(field(app, "Password"), "Client@2026")
    atspi.press(atspi.find(app, "Sign In"))
    tickets(app)
    assistant(app)


def ticket_list(app):
    lists = [n for n in atspi.find_all(app, role=pyatspi.ROLE_LIST) if n.childCount > 0]
    return lists[0] if lists else None


def tickets(app):
    """A reply to a ticket opened from the list, then a new ticket; back to the hub."""
    atspi.press_named(app, "Support Tickets", timeout=30)
    cards = atspi.wait_for(lambda: ticket_list(app), "the ticket cards", 30)
    # A click on the first card opens it.
    first = next(c for c in (cards.getChildAtIndex(i) for i in range(cards.childCount)) if c is not None and c.name)
    atspi.click(first)
    atspi.find(app, "Ticket Comments", timeout=20)
    atspi.press(atspi.find(app, "Reply"))
    atspi.type_into(field(app, "Message"), REPLY)
    atspi.press(atspi.find(app, "Submit"))
    atspi.wait_for(lambda: REPLY in atspi.names(app) and not atspi.find_all(app, "Add Ticket Comment"),
                   "the reply in the reloaded conversation", 30)
    atspi.press(atspi.find(app, "Back"))

    atspi.press(atspi.find(app, "Create New Ticket", timeout=20))
    atspi.type_into(field(app, "Title"), NEW_TITLE)
    combo = atspi.drop_down(app, "Select Ticket Type")
    # The drop-down opened by a click, the entry clicked in its menu; it then tells the choice.
    atspi.click(combo)
    entry = atspi.wait_for(lambda: (atspi.find_all(combo, NEW_TYPE[0], pyatspi.ROLE_LIST_ITEM) or [None])[0],
                           "the ticket types' menu", 10)
    atspi.click(entry)
    told = atspi.told_once(combo, "Select Ticket Type", NEW_TYPE[0])
    check(told == ("Select Ticket Type", NEW_TYPE[0]), f"the ticket type drop-down tells the type clicked: {told}")
    atspi.type_into(field(app, "Description"), NEW_DESCRIPTION)
    atspi.press(atspi.find(app, "Submit"))
    atspi.wait_for(lambda: any(n.startswith(NEW_TITLE + ", ") for n in atspi.names(app)),
                   "the new ticket's card in the list", 30)
    atspi.press(atspi.find(app, "Back"))


def bubbles(app):
    """The bubbles of the conversation: the greeting, then each question and answer."""
    for node in atspi.find_all(app, role=pyatspi.ROLE_LIST):
        first = node.getChildAtIndex(0) if node.childCount > 0 else None
        if first is not None and (first.name or "").startswith("Hello!"):
            return node.childCount
    return 0


def assistant(app):
    """A ready-made question, then a typed one, from the hub's assistant card."""
    atspi.press_named(app, "VYN Brain Chat", timeout=30)
    atspi.press(atspi.find(app, "Today's sales summary"))
    # A press on the bus clicks a moment later, and the chip's question clears the field when it
    # goes: the question is typed once the chip's is on its way (or answered), as a person sees it.
    atspi.wait_for(lambda: "VYN is thinking..." in atspi.names(app) or bubbles(app) >= 3,
                   "the chip's question in the conversation", 30)
    atspi.type_into(field(app, "Ask VYN Copilot anything..."), TYPED_QUESTION)
    atspi.press(atspi.find(app, "Send"))
    atspi.wait_for(lambda: any("overdue" in n and n != TYPED_QUESTION for n in atspi.names(app)),
                   "the assistant's answer on overdue invoices", 30)
    check("VYN is thinking..." not in atspi.names(app), "the thinking row went with the last answer")


def verify(offset):
    requests = requests_from(offset)
    posts = [r for r in requests if r["method"] == "POST"]
    replies = [r for r in posts if r["path"].startswith("/customersapi/tickets/") and r["path"].endswith("/comment")]
    check(len(replies) == 1, f"one reply request ({len(replies)})")
    if replies:
        check(dict(replies[0]["form"]).get("description") == REPLY, "the reply's text as typed")
    created = [r for r in posts if r["path"] == "/customersapi/tickets"]
    check(len(created) == 1, f"one create request ({len(created)})")
    if created:
        form = dict(created[0]["form"])
        check((form.get("title"), form.get("ticket_type_id"), form.get("description")) ==
              (NEW_TITLE, NEW_TYPE[1], NEW_DESCRIPTION), f"the new ticket as typed and chosen ({form})")
    chats = [r for r in posts if r["path"] == "/customersapi/vyn/chat"]
    check(len(chats) == 2, f"two chat requests ({len(chats)})")
    if len(chats) == 2:
        first, second = (dict(c["form"]) for c in chats)
        check(first.get("prompt") == "Today's sales summary" and first.get("thread_id") == "0",
              "the chip's question opened a new thread")
        # The demo server numbers its threads from 1.
        check(second.get("prompt") == TYPED_QUESTION and second.get("thread_id") == "1",
              "the typed question joined the thread the server gave")
        check(all([k for k, _ in c["form"]] == ["prompt", "thread_id", "context_type"] for c in chats),
              "the chat fields in order")


offset = logged_requests()
log_path = drive("conversations", steps)
verify(offset)
finish("conversations", log_path)
