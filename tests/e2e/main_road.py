"""The main road: splash, onboarding, sign-in as the demo staff user, the hub with that user's
modules; then what the server saw and what the stores hold. The back-office road goes on from
the staff user's hub in the same program start."""

import configparser
import json
import subprocess
import time

import atspi
import backoffice_road
from road import check, drive, field, finish, LOG, SETTINGS_FILE as SETTINGS

# What the staff user's hub offers, and what it must not (the user has no point of sale).
STAFF_CARDS = ["Project Portfolios", "Tasks & Deliverables", "Support Tickets", "Invoices & Billing",
               "Legal Contracts", "Shift Attendance", "VYN Brain Chat"]
NOT_STAFF = ["POS Counter Terminal"]


def steps(app):
    # Onboarding, on a first start: Next, Next, Get Started.
    for label in ("Next", "Next", "Get Started"):
        button = atspi.find(app, label, timeout=40)
        time.sleep(0.5)  # the page change of the previous press settles
        atspi.press(button)
    check(True, "onboarding passed with Next, Next, Get Started")

    # Sign in as the demo staff user.
    atspi.type_into(field(app, "Email"), "staff@norvex.example")
    atspi.type_into(field(app, "Password"), "Staff@2026")
    atspi.press(atspi.find(app, "Sign In"))

    # The hub, drawn with the staff user's modules.
    atspi.wait_for(lambda: all(n in atspi.names(app) for n in STAFF_CARDS[:2]), "the hub's module cards", 30)
    shown = set(atspi.names(app))
    for card in STAFF_CARDS:
        check(card in shown, f"the hub offers {card!r}")
    for card in NOT_STAFF:
        check(card not in shown, f"the hub does not offer {card!r}")

    backoffice_road.steps(app)


def stored_token():
    out = subprocess.run(["secret-tool", "search", "--all", "user", "access_token"],
                         capture_output=True, text=True)
    for line in (out.stdout + out.stderr).splitlines():
        if line.startswith("secret = "):
            return line[len("secret = "):]
    return None


def verify():
    requests = [json.loads(line) for line in open(LOG)]
    logins = [i for i, r in enumerate(requests) if r["path"] == "/customersapi/login" and r["method"] == "POST"]
    check(len(logins) == 1, "one sign-in request")
    if not logins:
        return
    login = requests[logins[0]]
    check("authorization" not in login["headers"], "the sign-in request carries no token")
    after = requests[logins[0] + 1:]
    check(any(r["path"] == "/customersapi/dashboard" for r in after), "the hub loaded the dashboard")
    tokens = set()
    for r in after:
        auth = r["headers"].get("authorization", "")
        check(auth.startswith("Bearer ") and len(auth) > 7, f"{r['method']} {r['path']} carried Authorization")
        check(r["headers"].get("x-tenant-slug") == "demo", f"{r['method']} {r['path']} carried X-Tenant-Slug")
        tokens.add(auth[len("Bearer "):])
    check(len(tokens) == 1, "every request after sign-in carried the same token")
    token = next(iter(tokens), "")

    keyring = stored_token()
    check(keyring == token, "the token is in the system's credential storage")
    text = open(SETTINGS, encoding="utf-8").read()
    check(token and token not in text, "the token is nowhere in the settings file")

    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini.read(SETTINGS, encoding="utf-8")
    texts = ini["text"] if ini.has_section("text") else {}
    bools = ini["bool"] if ini.has_section("bool") else {}
    lists = ini["list"] if ini.has_section("list") else {}
    check(texts.get("user_type_key") == "staff", "the settings hold the user type")
    check(texts.get("user_role_key") == "Project Manager", "the settings hold the role")
    check(texts.get("user_id") == "7", "the settings hold the user id")
    check(texts.get("tenant_slug_key") == "demo", "the settings hold the tenant")
    check(bools.get("onboardKey") == "true", "the settings remember the finished onboarding")
    check(bools.get("remember%20me") == "false", "remember me as the box was left")
    raw = lists.get("allowed_modules_key", "[]")
    if raw.startswith('"') and raw.endswith('"'):
        raw = raw[1:-1].replace('\\"', '"')
    modules = json.loads(raw)
    check("projects" in modules and "pos" not in modules, f"the settings hold the staff user's modules {modules}")

    backoffice_road.verify(requests)


log_path = drive("program", steps)
verify()
finish("main", log_path)
