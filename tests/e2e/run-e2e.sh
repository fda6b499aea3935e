#!/usr/bin/env bash
# The roads end to end: the real program folder under Xvfb, the credential store on
# gnome-keyring in a private D-Bus session, against the local workspace server.
#   run-e2e.sh <build folder>
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill ${server:-} 2>/dev/null || true; rm -rf "$work"' EXIT

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$build/bin/norvex-devserver" --port "$port" --log "$work/requests.jsonl" > "$work/devserver.out" 2>&1 &
server=$!
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done

# A settings file of the test's own, pointing at the local server and its tenant.
cat > "$work/settings.ini" <<INI
[text]
domain_url_key=http://127.0.0.1:$port
tenant_slug_key=demo
INI

export NORVEX_E2E_WORK="$work" NORVEX_E2E_PROGRAM="$build/program/norvex-workspace"
export NORVEX_SETTINGS_FILE="$work/settings.ini"
# The roads run one after the other in one session (display, D-Bus, keyring) against one
# server; each reads the part of the request log written while it drove.
roads=(main_road.py conversations_road.py pos_road.py tasks_road.py account_road.py)
export NORVEX_E2E_ROADS="${roads[*]}" NORVEX_E2E_HERE="$here"
"$here/../support/with-session.sh" --display bash -c '
  status=0
  for road in $NORVEX_E2E_ROADS; do
    echo "== $road"
    /usr/bin/python3 "$NORVEX_E2E_HERE/$road" || status=1
  done
  exit $status'
