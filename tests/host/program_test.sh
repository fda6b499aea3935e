#!/usr/bin/env bash
# The real program under Xvfb: a program folder with the host, the engine and the plug-ins, and
# the test application as data/app.so.
#
#   program_test.sh <program folder> <test application library> <x11_probe>
set -euo pipefail

program_dir=$1
test_app=$2
probe=$3
title="NORVEX Workspace"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Every step is bounded by the clock, not by a number of tries: on a loaded machine one look
# through the probe can take seconds, and a step that hangs must fail with its own message and
# the program's output well inside the test's time-out, not be cut off by it.
probe() { timeout 10 "$probe" "$@"; }

fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/*.err; do [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}

# A display of our own, on a number the server picks.
started=$SECONDS
Xvfb -displayfd 3 -screen 0 3200x2000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until [ -s "$work/display" ] || [ $SECONDS -ge $((started + 20)) ]; do sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb
# No desktop session: the registry file is the only source of the theme.
unset DBUS_SESSION_BUS_ADDRESS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# make_program <folder> [with-data]
make_program() {
  mkdir -p "$1"
  cp "$program_dir/norvex-workspace" "$program_dir"/lib*.so "$1/"
  if [ "${2:-}" = with-data ]; then
    mkdir -p "$1/data/assets"
    cp "$test_app" "$1/data/app.so"
  fi
}

# write_registry <light-theme data or empty>
write_registry() {
  export NORVEX_USER_REGISTRY="$work/user.reg"
  {
    echo "Windows Registry Editor Version 5.00"
    echo
    echo '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize]'
    if [ -n "$1" ]; then echo "\"AppsUseLightTheme\"=$1"; fi
  } >"$NORVEX_USER_REGISTRY"
}

# wait_for_state <expected prefix> : polls the window's state for up to 30 s
wait_for_state() {
  local state= until=$((SECONDS + 30))
  while [ $SECONDS -lt $until ]; do
    state=$(probe state "$title") || true
    [[ "$state" == "$1"* ]] && { echo "$state"; return 0; }
    sleep 0.1
  done
  fail "window state '$state', expected '$1'"
}

# close_and_expect <exit code>
close_and_expect() {
  probe close "$title" || fail "no window to close"
  local until=$((SECONDS + 30))
  while [ $SECONDS -lt $until ]; do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "the program kept running after its window was closed"
  local code=0
  wait "$program_pid" || code=$?
  program_pid=
  [ "$code" = "$1" ] || fail "exit code $code after closing, expected $1"
}

# With the data folder missing, no window and exit code 1.
make_program "$work/no-data"
code=0
timeout 30 "$work/no-data/norvex-workspace" 2>"$work/no-data.err" || code=$?
[ "$code" != 124 ] || fail "the program without the data folder did not end within 30 s"
[ "$code" = 1 ] || fail "exit code $code without the data folder, expected 1"
grep -q "Failed to create view controller." "$work/no-data.err" || fail "no view-controller failure on stderr"
[ "$(probe state "$title")" = absent ] || fail "a window was left behind"
echo "ok: missing data folder ends with exit code 1"

make_program "$work/program" with-data

# At 150 % with the dark theme: (15, 15), 1920 by 1080, a dark title bar, and the two entry
# arguments, one with a blank, unchanged.
write_registry "dword:00000000"
QT_SCALE_FACTOR=1.5 NORVEX_TEST_ARGUMENTS_FILE="$work/arguments.json" \
  "$work/program/norvex-workspace" first "second argument" 2>"$work/dark.err" &
program_pid=$!
state=$(wait_for_state viewable)
[ "$state" = "viewable x=15 y=15 width=1920 height=1080 variant=dark" ] || fail "at 150 %: $state"
[ "$(cat "$work/arguments.json")" = '["first","second argument"]' ] || fail "entry arguments $(cat "$work/arguments.json")"
close_and_expect 0
echo "ok: 150 %, dark title bar, entry arguments, exit code 0 on close"

# At 100 % with the light theme.
write_registry "dword:00000001"
"$work/program/norvex-workspace" 2>"$work/light.err" &
program_pid=$!
state=$(wait_for_state viewable)
[ "$state" = "viewable x=10 y=10 width=1280 height=720 variant=light" ] || fail "at 100 %: $state"
close_and_expect 0
echo "ok: 100 %, light title bar"

# Without the value the title bar is left to the system.
write_registry ""
"$work/program/norvex-workspace" 2>"$work/unset.err" &
program_pid=$!
state=$(wait_for_state viewable)
[ "$state" = "viewable x=10 y=10 width=1280 height=720 variant=none" ] || fail "without the value: $state"
close_and_expect 0
echo "ok: no theme value, title bar unchanged"

# An application that has not drawn its first frame keeps the window hidden; it still closes.
NORVEX_TEST_DEFER_ROOT=1 "$work/program/norvex-workspace" 2>"$work/deferred.err" &
program_pid=$!
wait_for_state hidden >/dev/null
sleep 1
[ "$(probe state "$title")" = hidden ] || fail "window shown before the first frame"
close_and_expect 0
echo "ok: hidden until the first frame"
