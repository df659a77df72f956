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
# --secret-env) it plays against that backend instead and starts nothing. The program's arguments
# are checked before anything is started.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: ./scripts/demo.sh [flags of the demo program]

Sets up this Debian machine (scripts/setup.sh: installs the missing packages with apt-get, through
sudo when not run as root), builds the demo program (JOBS=N sets the build's parallel jobs; the
first build takes some minutes) and plays the demo twice with the same save slots: the second run
reconnects as the profiles of the first.

  without --server-url   the script starts the local backend on loopback (Tools/LocalBackend) with
                         a throw-away TLS authority, and gives the program --server-url, --app-id,
                         --secret-env and --ca-file for it; the backend ends with the script, however
                         the script ends, and removes the authority's keys
  without --project-dir  the save slots live in a throw-away project directory, removed at the end
  ORRINDALE_DEMO=PATH    play with that build of the program; nothing is set up or built

The program's own flags follow.

EOF
}

own_backend=1
help=0
for arg in "$@"; do
  case "$arg" in
    --help|-h) help=1 ;;
    --server-url|--server-url=*) own_backend=0 ;;
  esac
done

if [ -n "${ORRINDALE_DEMO:-}" ]; then
  demo=$ORRINDALE_DEMO
else
  demo=./build/dev/Source/Orrindale/OrrindaleDemo
  ./scripts/setup.sh
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j"${JOBS:-$(nproc)}" --target OrrindaleDemo
fi

if [ "$help" = 1 ]; then
  usage
  exec "$demo" --help
fi

# The local backend's development app (see Tools/LocalBackend/README.md).
app_id=10001
export ORRINDALE_APP_SECRET=local-main-secret

# The arguments are checked before a backend starts; the ones the script adds stand in for the
# backend's (the caller's flags come last, so that they win).
checked=(--check-arguments)
if [ "$own_backend" = 1 ]; then
  checked=(--server-url http://127.0.0.1:1/dispatcherv2 --app-id "$app_id" --secret-env ORRINDALE_APP_SECRET "${checked[@]}")
fi
"$demo" "${checked[@]}" "$@" || exit $?

work=$(mktemp -d)
backend_pid=""
backend_in=""
cleanup() {
  # The backend ends when its standard input closes; that is also what happens when the script is
  # killed, since the script alone holds the other end.
  if [ -n "$backend_in" ]; then exec {backend_in}>&-; fi
  if [ -n "$backend_pid" ]; then wait "$backend_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

args=(--project-dir "$work/project")
if [ "$own_backend" = 1 ]; then
  # A throw-away authority and a certificate for 127.0.0.1, for the RTT server's wss listener. Its
  # keys live in the work directory, which the backend removes when it ends.
  tls="$work/tls"
  if ! /usr/bin/python3 Tools/TestAuthority/make_authority.py "$tls" "Orrindale Demo Authority" 2>"$work/openssl.log"; then
    echo "demo.sh: openssl could not make the local backend's certificate:" >&2
    cat "$work/openssl.log" >&2
    exit 1
  fi

  exec {backend_in}> >(exec /usr/bin/python3 Tools/LocalBackend/quarrow_local_backend.py --app "$app_id=$ORRINDALE_APP_SECRET" \
    --tls-cert "$tls/server.pem" --tls-key "$tls/server.key" --port-file "$work/ports.json" \
    --exit-on-stdin-eof --remove-on-exit "$work" >/dev/null 2>"$work/backend.log")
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

for run in 1 2; do
  echo
  echo "== Demo run $run of 2"
  status=0
  # The program does not hold the backend's input open: if the script dies, the backend goes.
  if [ -n "$backend_in" ]; then
    "$demo" "${args[@]}" "$@" {backend_in}>&- || status=$?
  else
    "$demo" "${args[@]}" "$@" || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    if [ -n "$backend_pid" ] && [ -s "$work/backend.log" ]; then
      echo "-- the local backend's log:" >&2
      tail -n 20 "$work/backend.log" >&2
    fi
    exit "$status"
  fi
done
