#!/usr/bin/env bash
# Sets up the machine, builds the demo and plays it against the local backend:
# the first run signs a new player in anonymously and keeps the ids in the save
# slot; the second run finds them there and reconnects as the same profile.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"${JOBS:-$(nproc)}" --target OrrindaleDemo

work=$(mktemp -d)
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The local backend's development app (see Tools/LocalBackend/README.md).
APP_ID=10001
export ORRINDALE_APP_SECRET=local-main-secret

/usr/bin/python3 Tools/LocalBackend/quarrow_local_backend.py --app "$APP_ID=$ORRINDALE_APP_SECRET" \
  --port-file "$work/ports.json" >/dev/null &
backend_pid=$!
for _ in $(seq 100); do [ -s "$work/ports.json" ] && break; sleep 0.1; done
port=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["dispatcher"])' "$work/ports.json")
url="http://127.0.0.1:$port/dispatcherv2"
echo "Local backend listening at $url"

demo=./build/dev/Source/Orrindale/OrrindaleDemo
for run in 1 2; do
  echo "== Demo run $run"
  "$demo" --server-url "$url" --app-id "$APP_ID" --secret-env ORRINDALE_APP_SECRET --project-dir "$work/project" "$@"
done
