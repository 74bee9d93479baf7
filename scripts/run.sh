#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIOR_TESTS=OFF -DPELLIOR_BENCH=OFF >/dev/null
cmake --build "$build" --target pellior
exec "$build/src/app/pellior" "$@"
