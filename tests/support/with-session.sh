#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring (the system's
# credential storage) and, with --display, an Xvfb display and the accessibility bus. Nothing
# of the user's own session or keyring is touched: HOME is a temporary folder.
set -euo pipefail
display=0
if [ "${1:-}" = "--display" ]; then display=1; shift; fi

home=$(mktemp -d)
cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

if [ "$display" = 1 ]; then
  # Xvfb picks a free display itself, so runs side by side never race for one number.
  Xvfb -displayfd 3 -screen 0 1440x960x24 -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
  [ -s "$home/display" ] || { echo "with-session: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$home/display")" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi

# Run, not exec: the shell stays to stop its display and remove its home folder at the end.
dbus-run-session -- bash -c '
  set -e
  # A password on standard input creates and unlocks the login keyring without a prompt.
  eval "$(printf "session" | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
  if [ -n "${DISPLAY:-}" ] && [ -x /usr/libexec/at-spi-bus-launcher ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  fi
  exec "$@"
' with-session "$@"
