#!/usr/bin/env bash
# Builds and runs every test: the Debug build, the demo against the local backend
# over each relay transport, the release build (its reflection registry check and
# one run of its demo), the AddressSanitizer + UndefinedBehaviorSanitizer build,
# and the fuzz build (its registry check and a short run of every fuzz target).
set -euo pipefail
cd "$(dirname "$0")/.."

# One run of the release build's demo program against a local backend of its own. The backend
# reads its standard input from a pipe that this shell holds open and stops when the pipe closes,
# so it ends with the run, or with the script however the script ends.
release_demo() {
  local work port status=0
  work=$(mktemp -d)
  if ! /usr/bin/python3 Tools/TestAuthority/make_authority.py "$work/tls" "Orrindale Release Demo Authority" 2>"$work/openssl.log"; then
    cat "$work/openssl.log" >&2
    rm -rf "$work"
    return 1
  fi
  mkfifo "$work/backend.stdin"
  /usr/bin/python3 Tools/LocalBackend/quarrow_local_backend.py --app 10001=local-main-secret \
    --tls-cert "$work/tls/server.pem" --tls-key "$work/tls/server.key" --port-file "$work/ports.json" \
    --exit-on-stdin-eof <"$work/backend.stdin" >/dev/null 2>"$work/backend.log" &
  local backend=$!
  exec {hold}>"$work/backend.stdin"
  for _ in $(seq 100); do
    [ -s "$work/ports.json" ] && break
    kill -0 "$backend" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$work/ports.json" ]; then
    port=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["dispatcher"])' "$work/ports.json")
    ORRINDALE_APP_SECRET=local-main-secret timeout 120 ./build/release/Source/Orrindale/OrrindaleDemo \
      --project-dir "$work/project" --server-url "http://127.0.0.1:$port/dispatcherv2" --app-id 10001 \
      --secret-env ORRINDALE_APP_SECRET --ca-file "$work/tls/ca.pem" || status=$?
  else
    echo "the local backend did not start" >&2
    status=1
  fi
  exec {hold}>&-
  kill "$backend" 2>/dev/null || true
  wait "$backend" || true
  if [ "$status" -ne 0 ]; then
    echo "-- the local backend's log:" >&2
    tail -n 20 "$work/backend.log" >&2
  fi
  rm -rf "$work"
  return "$status"
}

./scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-15}

echo "== Debug build and tests"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$JOBS"
ctest --preset dev -j"$JOBS"

echo "== The demo as the README's first command runs it, over each relay transport"
for transport in udp tcp websocket; do
  echo "-- relay over $transport"
  timeout 180 ./scripts/demo.sh --transport "$transport"
done

echo "== Release build: the reflection registry check and one run of the demo"
cmake --preset release >/dev/null
cmake --build --preset release -j"$JOBS"
./build/release/ReflectionRegistryCheck
release_demo

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j"$JOBS"

echo "== Fuzz targets (${FUZZ_SECONDS}s each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$JOBS"
./build/fuzz/ReflectionRegistryCheck
mapfile -t fuzzers < <(find build/fuzz -type f -executable -name '*Fuzz*' -not -path '*/CMakeFiles/*' | sort)
for f in "${fuzzers[@]}"; do
  name=$(basename "$f")
  echo "-- $name"
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  # Checked-in seeds live in <module>/Fuzz/corpus/<name>/, a dictionary in <module>/Fuzz/<name>.dict.
  args=("$corpus")
  while IFS= read -r seeds; do args+=("$seeds"); done < <(find Engine Plugins Source -type d -path "*/Fuzz/corpus/$name" 2>/dev/null)
  dict=$(find Engine Plugins Source -type f -path "*/Fuzz/$name.dict" 2>/dev/null | head -n 1)
  if [ -n "$dict" ]; then args=(-dict="$dict" "${args[@]}"); fi
  "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -timeout=10 "${args[@]}" 2>&1 | tail -n 2
done
echo "== all tests passed"
