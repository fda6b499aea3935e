"""The back-office road, from the staff user's hub (the main road's program start): clock in
with a note, record an expense in a category chosen and then in one created from the sheet
(the drop-down telling its question and its choice on the accessibility bus each time), raise
a purchase order; each screen shows the new state after its reload, and the server's request
log holds the forms as the client sends them."""

import datetime

import pyatspi

import atspi
from road import check, field

NOTE_FIELD = "Optional shift note (e.g. Counter Shift)..."
EXPENSE_TITLE = "Road test stationery"
EXPENSE_AMOUNT = "1250.75"
CATEGORY_QUESTION = "Select Category"
NEW_CATEGORY = "Packaging"
NEW_CATEGORY_ID = "7"  # the demo server numbers it after its six categories
ONE_ITEM = '[{"title":"General Procurement Item","quantity":1.0,"rate":1000.0}]'


def button(app, name, timeout=20.0):
    return atspi.find(app, name, role=pyatspi.ROLE_PUSH_BUTTON, timeout=timeout)


def shown(app, text):
    """Whether some name on screen contains `text`."""
    return any(text in name for name in atspi.names(app))


def back(app):
    atspi.press(button(app, "Back"))


def steps(app):
    today = datetime.date.today().isoformat()

    # Clock in with a note.
    atspi.press(button(app, "Shift Attendance"))
    atspi.wait_for(lambda: shown(app, "Currently Clocked Out"), "the clocked-out state", 20)
    atspi.type_into(field(app, NOTE_FIELD), "  Counter Shift ")
    atspi.press(button(app, "Clock In Now"))
    atspi.wait_for(lambda: shown(app, "Currently Clocked In"), "the clocked-in state", 20)
    check(shown(app, "Clocked in at: " + today), "the attendance screen shows when the shift began")
    check(shown(app, "Out: In Progress"), "the open shift heads the history")
    back(app)

    # Record an expense.
    atspi.press(button(app, "Operational Expenses"))
    atspi.press(button(app, "Record New Expense"))
    atspi.type_into(field(app, "Expense Title *"), EXPENSE_TITLE)
    atspi.type_into(field(app, "Amount (Rs.) *"), EXPENSE_AMOUNT)
    category = atspi.drop_down(app, CATEGORY_QUESTION)
    told = atspi.told_once(category, CATEGORY_QUESTION, "Rent")
    check(told == (CATEGORY_QUESTION, "Rent"), f"the category drop-down opens on the first category: {told}")
    atspi.choose(category, "Transport")
    told = atspi.told_once(category, CATEGORY_QUESTION, "Transport")
    check(told == (CATEGORY_QUESTION, "Transport"), f"the drop-down tells the category chosen: {told}")
    atspi.press(button(app, "+ New Category"))
    atspi.type_into(field(app, "Category Title *"), NEW_CATEGORY)
    atspi.press(button(app, "Save Category"))
    told = atspi.told_once(category, CATEGORY_QUESTION, NEW_CATEGORY)
    check(told == (CATEGORY_QUESTION, NEW_CATEGORY), f"the drop-down tells the category just created: {told}")
    atspi.press(button(app, "Save Expense"))
    atspi.wait_for(lambda: shown(app, f"{EXPENSE_TITLE}, {today} | {NEW_CATEGORY}"), "the new expense in the list", 20)
    check(shown(app, "Rs. " + EXPENSE_AMOUNT), "the expense list shows the amount as the server keeps it")
    back(app)

    # Raise a purchase order with the sheet's defaults.
    atspi.press(button(app, "Purchase Orders"))
    atspi.press(button(app, "Create PO"))
    atspi.press(button(app, "Create Purchase Order"))
    atspi.wait_for(lambda: shown(app, "PO #13 - Lahore Paper Mills, " + today), "the new purchase order", 20)
    check(shown(app, "Rs. 1000.00"), "the purchase order list shows the server's total")
    back(app)


def verify(requests):
    today = datetime.date.today().isoformat()

    def posts(path):
        return [i for i, r in enumerate(requests)
                if r["path"] == "/customersapi/" + path and r["method"] == "POST"]

    def reloaded(path, after):
        return any(r["path"] == "/customersapi/" + path and r["method"] == "GET" for r in requests[after + 1:])

    clock = posts("attendance/log_time")
    check(len(clock) == 1, "one clock request")
    if clock:
        check(requests[clock[0]].get("form") == [["note", "Counter Shift"]], "the clock request sends the trimmed note")
        check(reloaded("attendance/status", clock[0]), "the attendance status reloads after the clock-in")

    created = posts("expenses/categories")
    check(len(created) == 1 and requests[created[0]].get("form") == [["title", NEW_CATEGORY]],
          "one category created, as typed")
    expense = posts("expenses")
    check(len(expense) == 1, "one expense form")
    if expense:
        check(requests[expense[0]].get("form") == [["title", EXPENSE_TITLE], ["amount", EXPENSE_AMOUNT],
                                                   ["category_id", NEW_CATEGORY_ID], ["expense_date", today],
                                                   ["description", ""]],
              f"the expense form as sent: {requests[expense[0]].get('form')}")
        check(reloaded("expenses", expense[0]) and reloaded("expenses/categories", expense[0]),
              "both expense lists reload after the save")

    order = posts("procurement/purchase_orders")
    check(len(order) == 1, "one purchase order form")
    if order:
        check(requests[order[0]].get("form") == [["supplier_id", "1"], ["po_date", today], ["note", ""],
                                                 ["items", ONE_ITEM]],
              f"the purchase order form as sent: {requests[order[0]].get('form')}")
        check(reloaded("procurement/purchase_orders", order[0]), "the purchase orders reload after the save")
