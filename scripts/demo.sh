#!/usr/bin/env bash
# Sets up the machine, builds the demo and plays it against the local backend.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j"${JOBS:-$(nproc)}" --target OrrindaleDemo
exec ./build/dev/Source/Orrindale/OrrindaleDemo "$@"
