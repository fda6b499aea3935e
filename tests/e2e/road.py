"""What every road shares: its list of failed checks, and finding an editable field by its
visible name."""

import pyatspi

import atspi

EDITABLE = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    else:
        print("ok:", message, flush=True)


def field(app, name):
    def lookup():
        for node in atspi.find_all(app, name):
            if node.getRole() in EDITABLE:
                return node
        return None
    return atspi.wait_for(lookup, f"the field {name!r}")
