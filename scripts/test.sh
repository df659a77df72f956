#!/usr/bin/env bash
# Builds and runs every test: the Debug build, the demo against the local backend
# over each relay transport, the release build (its reflection registry check and
# one run of its demo), the AddressSanitizer + UndefinedBehaviorSanitizer build,
# and the fuzz build (its registry check and a short run of every fuzz target).
set -euo pipefail
cd "$(dirname "$0")/.."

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
echo "-- the release build's demo over udp"
ORRINDALE_DEMO=./build/release/Source/Orrindale/OrrindaleDemo timeout 180 ./scripts/demo.sh --transport udp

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
