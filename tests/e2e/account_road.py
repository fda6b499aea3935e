"""The account road: a new customer creates an account, signs in with it, reads "What's New"
from the settings menu and finds the calls in the diagnostics log; then what the server saw."""

import pyatspi

import atspi
from road import check, drive, field, finish, logged_requests, past_onboarding, requests_from

EMAIL = "hamza@qureshitextiles.example"
PASSWORD = "Weave@2026"
FORM = [("Company Name", "Qureshi Textiles"), ("First Name", "Hamza"), ("Last Name", "Qureshi"),
        ("Email", EMAIL), ("Mobile Number", "03214567890"), ("Password", PASSWORD),
        ("Confirm Password", PASSWORD)]


def button(app, name, timeout=20.0):
    return atspi.find(app, name, role=pyatspi.ROLE_PUSH_BUTTON, timeout=timeout)


def steps(app):
    past_onboarding(app)

    # The registration form, filled and sent.
    atspi.press(atspi.find(app, "Create an Account", timeout=40))
    for label, text in FORM:
        atspi.type_into(field(app, label), text)
    atspi.press(atspi.find(app, "I agree with the policies"))
    atspi.press(button(app, "Sign Up"))

    # Back on the sign-in screen: in with the new account.
    atspi.wait_for(lambda: "Your account has been created. Please sign in." in atspi.names(app),
                   "the registration's success message", 30)
    atspi.type_into(field(app, "Email", 30), EMAIL)
    atspi.type_into(field(app, "Password"), PASSWORD)
    atspi.press(button(app, "Sign In"))

    # The settings menu from the hub: "What's New", then the diagnostics log.
    atspi.press(button(app, "Settings", 30))
    atspi.press(button(app, "What's New (v2.0.0)"))
    atspi.wait_for(lambda: "What's New • v2.0.0" in atspi.names(app), "the changelog sheet", 30)
    check("Shift attendance" in atspi.names(app), "the changelog lists the server's releases")
    # The entry under the sheet opens the log; the sheet stays with the menu.
    atspi.press(button(app, "API Diagnostics & Logs"))
    atspi.wait_for(lambda: any(n.startswith("POST • HTTP 200") and n.endswith("/customersapi/register")
                               for n in atspi.names(app)), "the registration's call in the log", 20)
    check(any(n.startswith("Version: v2.0.0  •  Tenant: demo  •  Recorded: ") for n in atspi.names(app)),
          "the log's header names the tenant and the count")


def verify(offset):
    requests = requests_from(offset)
    registers = [r for r in requests if r["path"] == "/customersapi/register" and r["method"] == "POST"]
    check(len(registers) == 1, f"one registration request ({len(registers)})")
    if registers:
        sent = registers[0]
        check("authorization" not in sent["headers"], "the registration carries no token")
        check([k for k, _ in sent["form"]] == ["company_name", "first_name", "last_name", "account_type", "email",
                                               "phone", "password"], "the registration's seven fields in order")
        check(dict(sent["form"]).get("account_type") == "organization", "an organisation's account")
    logins = [r for r in requests if r["path"] == "/customersapi/login" and r["method"] == "POST"]
    check(any(dict(r["form"]).get("email") == EMAIL for r in logins), "the new account signed in")
    changelogs = [r for r in requests if r["path"] == "/customersapi/changelog"]
    check(len(changelogs) == 1 and "authorization" not in changelogs[0]["headers"],
          "the changelog was asked for once, without the token")


offset = logged_requests()
log_path = drive("account", steps)
verify(offset)
finish("account", log_path)
