#!/usr/bin/env bash
# Sets up the machine, builds the demo program and plays the demo: two players, each with its own
# wrapper and save slot, sign in, meet in a lobby and play a relay session (see
# `OrrindaleDemo --help`). The demo runs twice with the same save slots: the first run signs the
# players in anew, the second finds their ids in the slots and reconnects as the same profiles.
#
#   ./scripts/demo.sh [--transport udp|tcp|websocket] [other flags of the program]
#
# Without --server-url the script starts the local backend on loopback, with a throw-away TLS
# authority for its RTT server, and points the demo at it. With --server-url (and --app-id and
# --secret-env) it plays against that backend instead and starts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=./build/dev/Source/Orrindale/OrrindaleDemo
own_backend=1
for arg in "$@"; do
  case "$arg" in
    --help|-h) own_backend=help ;;
    --server-url|--server-url=*) [ "$own_backend" = help ] || own_backend=0 ;;
  esac
done

./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"${JOBS:-$(nproc)}" --target OrrindaleDemo

if [ "$own_backend" = help ]; then exec "$demo" --help; fi

work=$(mktemp -d)
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

args=(--project-dir "$work/project")
if [ "$own_backend" = 1 ]; then
  # The local backend's development app (see Tools/LocalBackend/README.md).
  app_id=10001
  export ORRINDALE_APP_SECRET=local-main-secret

  # A throw-away authority and a certificate for 127.0.0.1, for the RTT server's wss listener.
  tls="$work/tls"
  if ! /usr/bin/python3 Tools/TestAuthority/make_authority.py "$tls" "Orrindale Demo Authority" 2>"$work/openssl.log"; then
    echo "demo.sh: openssl could not make the local backend's certificate:" >&2
    cat "$work/openssl.log" >&2
    exit 1
  fi

  /usr/bin/python3 Tools/LocalBackend/quarrow_local_backend.py --app "$app_id=$ORRINDALE_APP_SECRET" \
    --tls-cert "$tls/server.pem" --tls-key "$tls/server.key" --port-file "$work/ports.json" \
    >/dev/null 2>"$work/backend.log" &
  backend_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/ports.json" ] && break
    kill -0 "$backend_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/ports.json" ]; then
    echo "demo.sh: the local backend did not start:" >&2
    cat "$work/backend.log" >&2
    exit 1
  fi
  port=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["dispatcher"])' "$work/ports.json")
  args+=(--server-url "http://127.0.0.1:$port/dispatcherv2" --app-id "$app_id" --secret-env ORRINDALE_APP_SECRET
         --ca-file "$tls/ca.pem")
  echo "Local backend listening at http://127.0.0.1:$port/dispatcherv2"
fi

# The caller's flags come last, so that they win (a --project-dir of one's own, say).
for run in 1 2; do
  echo
  echo "== Demo run $run of 2"
  status=0
  "$demo" "${args[@]}" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    if [ -n "$backend_pid" ] && [ -s "$work/backend.log" ]; then
      echo "-- the local backend's log:" >&2
      tail -n 20 "$work/backend.log" >&2
    fi
    exit "$status"
  fi
done
