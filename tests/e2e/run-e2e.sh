#!/usr/bin/env bash
# The roads end to end: the real program folder under Xvfb, the credential store on
# gnome-keyring in a private D-Bus session, against the local workspace server. Every road
# shares the one server, display and session: the main road first (it starts the program for
# the first time), then every other tests/e2e/*_road.py in name order. Each road starts the
# program itself and reads only the part of the request log that came after its start.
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

roads=("$here/main_road.py")
for road in "$here"/*_road.py; do
  [ "$road" = "$here/main_road.py" ] || roads+=("$road")
done

export NORVEX_E2E_WORK="$work" NORVEX_E2E_PROGRAM="$build/program/norvex-workspace" NORVEX_E2E_PORT="$port"
export NORVEX_SETTINGS_FILE="$work/settings.ini"
"$here/../support/with-session.sh" --display bash -c '
  status=0
  for road in "$@"; do
    echo "== $(basename "$road")"
    /usr/bin/python3 "$road" || status=1
  done
  exit $status' roads "${roads[@]}"
