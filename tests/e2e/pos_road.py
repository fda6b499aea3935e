"""The counter's road: the demo cashier signs in, opens the counter from the hub, searches,
adds two products (one by the add button its card shows the accessibility tree, one by the
keyboard), raises one quantity with the keyboard, completes the sale with F4 and sees the
receipt; then the server's log must hold exactly one sale, with the lines and the amount the
screen showed."""

import json
import re
import time

import pyatspi

import atspi
from road import check, drive, field, finish, logged_requests, past_onboarding, requests_from

LINE = re.compile(r"^(?P<title>.*), quantity (?P<quantity>\d+), (?P<total>.*)$")
RETURN, TAB, F4, KP_ADD = 0xFF0D, 0xFF09, 0xFFC1, 0xFFAB

shown = {}


def key(keysym):
    """Presses a key of the display's keyboard: it goes to the focused widget."""
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def focus(node):
    """Gives `node` the keyboard focus; the call returns once the program has moved it. The
    window first, so that the display's keys reach the program at all (there is no window
    manager to give it the focus)."""
    window = node
    while window.parent is not None and window.parent.getRole() != pyatspi.ROLE_APPLICATION:
        window = window.parent
    window.queryComponent().grabFocus()
    node.queryComponent().grabFocus()


def rows(list_node):
    out = []
    for i in range(list_node.childCount):
        child = list_node.getChildAtIndex(i)
        if child is not None and child.name:
            out.append(child)
    return out


def select(row):
    """Makes `row` its list's current row, as a screen reader's user does: its toggle action
    selects it, and the current row follows the selection."""
    if not row.getState().contains(pyatspi.STATE_SELECTED):
        atspi.press(row)
    atspi.wait_for(lambda: row.getState().contains(pyatspi.STATE_SELECTED), f"{row.name!r} selected", 10)


def steps(app):
    past_onboarding(app)
    atspi.type_into(field(app, "Email", 40), "cashier@norvex.example")
    atspi.type_into(field(app, "Password"), "Cashier@2026")
    atspi.press(atspi.find(app, "Sign In"))

    # The cashier's hub offers the counter.
    atspi.press_named(app, "POS Counter Terminal", timeout=30)

    # Search as a scanner does: the text, then Enter.
    search = field(app, "Scan Barcode or Search Products...")
    atspi.type_into(search, "tea")
    focus(search)
    key(RETURN)
    products = atspi.find(app, "Products", role=pyatspi.ROLE_LIST)
    atspi.wait_for(lambda: rows(products) and all("tea" in r.name.lower() for r in rows(products)),
                   "the tea products", 20)
    found = rows(products)
    check(len(found) >= 2, f"the search found {len(found)} tea products")

    # Two products into the cart. The first by the add button its card shows a screen reader,
    # "Add <title> to cart"; the second by the keyboard: Tab past the clear button into the
    # list, the product chosen, then Enter.
    title = found[0].name.split(", ")[0]
    add = atspi.wait_for(lambda: (atspi.find_all(found[0], f"Add {title} to cart", pyatspi.ROLE_PUSH_BUTTON)
                                  or [None])[0], f"the add button of {title!r}", 10)
    atspi.press(add)
    cart = atspi.wait_for(lambda: (atspi.find_all(app, "Cart", pyatspi.ROLE_LIST) or [None])[0], "the cart", 10)
    atspi.wait_for(lambda: len(rows(cart)) == 1, "1 cart line", 10)
    key(TAB)
    key(TAB)
    select(found[1])
    key(RETURN)
    atspi.wait_for(lambda: len(rows(cart)) == 2, "2 cart lines", 10)

    # One more of the second line: Tab on into the cart, the line chosen, its plus key.
    key(TAB)
    select(rows(cart)[1])
    key(KP_ADD)
    atspi.wait_for(lambda: ", quantity 2, " in rows(cart)[1].name, "the raised quantity", 10)
    shown["lines"] = [LINE.match(r.name).groupdict() for r in rows(cart)]
    total = next(n for n in atspi.names(app) if n.startswith("Total Payable: "))
    shown["total"] = total[len("Total Payable: "):]
    print("cart:", shown, flush=True)

    # F4 completes the sale; the receipt follows.
    key(F4)
    atspi.find(app, "Sale Completed!", timeout=20)
    names = atspi.names(app)
    shown["invoice"] = next((n for n in names if n.startswith("Invoice ")), "")
    # The amount stands right after its caption.
    shown["charged"] = names[names.index("Total Charged:") + 1] if "Total Charged:" in names else ""
    check(shown["invoice"].startswith("Invoice INV-POS-"), f"the receipt names the invoice ({shown['invoice']})")
    check(any(n.startswith("USIN: ") for n in names), "the receipt carries the FBR fiscal number")
    atspi.press(atspi.find(app, "New Sale"))
    atspi.wait_for(lambda: "Sale Completed!" not in atspi.names(app), "the receipt to close", 10)


def amount(text):
    return round(float(text.replace("Rs.", "").replace(",", "").strip()), 2)


def verify(offset):
    if "invoice" not in shown:
        return
    sales = [r for r in requests_from(offset) if r["path"] == "/customersapi/pos/checkout"]
    check(len(sales) == 1, f"exactly one sale reached the server ({len(sales)})")
    if not sales:
        return
    form = dict(sales[0]["form"])
    check(sales[0]["method"] == "POST", "the sale was posted")
    items = json.loads(form.get("items", "[]"))
    sent = [(i["title"], int(i["quantity"]), round(i["quantity"] * i["rate"], 2)) for i in items]
    expected = [(l["title"], int(l["quantity"]), amount(l["total"])) for l in shown["lines"]]
    check(sent == expected, f"the sale's lines are the cart's: {sent} == {expected}")
    check(amount(form.get("amount_paid", "0")) == amount(shown["total"]),
          f"amount_paid {form.get('amount_paid')} is the total shown, {shown['total']}")
    check(form.get("cash_tendered") == form.get("amount_paid"), "the cash tendered is the amount paid")
    check(form.get("payment_method") == "cash" and form.get("client_id") == "1", "a cash sale to the counter's party")
    check(amount(shown["charged"]) == amount(shown["total"]), f"the receipt charged {shown['charged']}")


offset = logged_requests()
log_path = drive("pos", steps)
verify(offset)
finish("counter's", log_path)
