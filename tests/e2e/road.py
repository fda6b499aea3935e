"""What every road shares: its checks, finding fields by their visible names, and one start of
the real program that the road drives and that is stopped whatever happens."""

import json
import os
import subprocess
import sys
import time

import pyatspi

import atspi

WORK = os.environ["NORVEX_E2E_WORK"]
PROGRAM = os.environ["NORVEX_E2E_PROGRAM"]
LOG = os.path.join(WORK, "requests.jsonl")
SETTINGS_FILE = os.environ["NORVEX_SETTINGS_FILE"]

EDITABLE = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    else:
        print("ok:", message, flush=True)


def field(app, name, timeout=20.0):
    def lookup():
        for node in atspi.find_all(app, name):
            if node.getRole() in EDITABLE:
                return node
        return None
    return atspi.wait_for(lookup, f"the field {name!r}", timeout)


def past_onboarding(app):
    """A first start shows the onboarding (Next, Next, Get Started); after another road the
    sign-in comes at once. Either way the sign-in screen is next."""
    start = atspi.wait_for(lambda: (atspi.find_all(app, "Next") or atspi.find_all(app, "Email") or [None])[0],
                           "the onboarding or the sign-in", 40)
    if start.name == "Next":
        for label in ("Next", "Next", "Get Started"):
            button = atspi.find(app, label, timeout=40)
            time.sleep(0.5)  # the page change of the previous press settles
            atspi.press(button)


def logged_requests():
    """How many requests the server has logged so far: a road reads only what comes after."""
    return sum(1 for _ in open(LOG)) if os.path.exists(LOG) else 0


def requests_from(offset):
    with open(LOG) as f:
        return [json.loads(line) for line in f.readlines()[offset:]]


def drive(name, steps):
    """Starts the program, runs steps(app) and stops the program; a wait that runs out is a
    failure that shows what was on screen."""
    log_path = os.path.join(WORK, f"{name}.log")
    log = open(log_path, "w")
    program = subprocess.Popen([PROGRAM], stdout=log, stderr=subprocess.STDOUT, cwd=WORK)
    app = None
    try:
        app = atspi.application("norvex-workspace")
        steps(app)
    except atspi.Timeout as e:
        failures.append(str(e))
        print("FAIL:", e, flush=True)
        try:
            print("on screen:", sorted(set(atspi.names(app)))[:80], flush=True)
        except Exception:
            pass
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
        log.close()
    return log_path


def finish(name, log_path):
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        print(open(log_path).read()[-4000:])
        sys.exit(1)
    print(f"the {name} road holds", flush=True)
