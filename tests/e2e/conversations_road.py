"""The conversations road: the demo customer signs in and asks the assistant a ready-made
question and a typed one; then what the server saw."""

import atspi
from road import check, drive, field, finish, logged_requests, past_onboarding, requests_from

TYPED_QUESTION = "Which invoices are overdue?"


def steps(app):
    past_onboarding(app)
    atspi.type_into(field(app, "Email", 40), "client@norvex.example")
    atspi.type_into(field(app, "Password"), "Client@2026")
    atspi.press(atspi.find(app, "Sign In"))
    assistant(app)


def assistant(app):
    """A ready-made question, then a typed one, from the hub's assistant card."""
    atspi.press(atspi.find(app, "VYN Brain Chat", timeout=30))
    atspi.press(atspi.find(app, "Today's sales summary"))
    atspi.type_into(field(app, "Ask VYN Copilot anything..."), TYPED_QUESTION)
    atspi.press(atspi.find(app, "Send"))
    atspi.wait_for(lambda: any("overdue" in n and n != TYPED_QUESTION for n in atspi.names(app)),
                   "the assistant's answer on overdue invoices", 30)
    check("VYN is thinking..." not in atspi.names(app), "the thinking row went with the last answer")


def verify(offset):
    requests = requests_from(offset)
    posts = [r for r in requests if r["method"] == "POST"]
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
